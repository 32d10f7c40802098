#pragma once

#include <string>

#include "arcade/TuningShapes.h"
#include "base/Event.h"

namespace vorlane {

class Json;

namespace Tables {
struct BM;
}

/// The remote switchboard from which the mythic grades 8 and 9 are released. Closed until its first value arrives.
class MythicOpenConfig {
public:
    /// Grades up to this one are always open.
    static constexpr int BASE_MAX_GRADE = MythicOpenTuning::BASE_MAX_GRADE;
    /// Where the shop lists the mythic products.
    static constexpr int PACKAGE_SIDE_TAB = 1;
    static constexpr int TAB = 7;

    /// Follows "config/mythicOpen".
    static void Boot();
    /// An absent or bad value takes its own, closed default.
    static void Apply(const Json& node);
    /// Raised for the first value, and whenever a later one differs.
    static Event<>& Changed();
    static bool Loaded();

    /// The highest grade open to players: 7, 8 or 9.
    static int MaxGrade();
    /// Whether the mythic products are on sale; those of grade 8 have their own switch.
    static bool Shop();
    static bool ShopT8();
    /// Whether the enchant panel offers picks above grade 7.
    static bool EnchantPick();

    /// Whether a crafting chance is set for results of this grade.
    /// @param percent receives it.
    static bool TryCraftRate(int grade, float& percent);

    /// Whether this is a mythic product that is not on sale. False for null.
    static bool IsHiddenBM(const Tables::BM* product);

    /// The message for a grade that is still closed.
    static std::string LockedMsg();
};

}  // namespace vorlane
