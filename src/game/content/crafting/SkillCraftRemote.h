#pragma once

#include "arcade/TuningShapes.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

namespace Tables {
struct ProductionItem;
}

/// The remote switch and grade limit of skill crafting, which is closed until the first value arrives.
class SkillCraftRemote {
public:
    static constexpr bool DEFAULT_OPEN = SkillCraftTuning::DEFAULT_OPEN;
    static constexpr int DEFAULT_MAX_GRADE = SkillCraftTuning::DEFAULT_MAX_GRADE;
    static constexpr int MIN_GRADE = SkillCraftTuning::MIN_GRADE;
    static constexpr int MAX_GRADE = SkillCraftTuning::MAX_GRADE;

    /// Follows "config/skillCraft".
    static void Boot();
    /// An absent value takes its default; a malformed node changes nothing.
    static void Apply(const Json& node);

    static bool Open() { return open; }
    /// The highest grade that can be crafted.
    static int MaxGrade() { return maxGrade; }
    /// Rises with every change, for the panel to watch.
    static int Version() { return version; }

    /// The grade that a skill recipe makes; 0 when it names none.
    static int ResultGradeOf(const Tables::ProductionItem* recipe);

    /// Whether a recipe may be shown and crafted. Only skill recipes can be refused, and null.
    static bool Allows(const Tables::ProductionItem* recipe);

private:
    static constinit inline bool open = DEFAULT_OPEN;
    static constinit inline int maxGrade = DEFAULT_MAX_GRADE;
    static constinit inline int version = 0;
    static inline const bool kKept = RunState::Keep(open, maxGrade, version);
};

}  // namespace vorlane
