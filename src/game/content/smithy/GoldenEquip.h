#pragma once

#include <vector>

#include "base/RunState.h"
#include "game/foundation/records/ItemEnums.h"

namespace vorlane {

class Json;

namespace Tables {
struct Item;
}

/// The small, remotely tuned chance that an equipment summon gives a golden item.
class GoldenEquip {
public:
    static constexpr int GRADE = 11;
    static constexpr double DEFAULT_RATE = 0.00001;

    static constinit inline bool Enabled = false;
    /// The chance per draw, 0 to 1.
    static constinit inline double Rate = DEFAULT_RATE;
    static inline const bool kKept = RunState::Keep(Enabled, Rate);

    /// Follows "config/golden".
    static void Boot();
    /// An absent node switches golden draws off; a malformed one changes nothing.
    static void Apply(const Json& node);

    /// Whether this draw turns golden.
    static bool Roll();

    /// The golden items that a summon can give, in table order. Listed once for each summon type.
    static const std::vector<const Tables::Item*>& Candidates(SUMMON_TYPE_RENEWAL summonType);

    /// The key of a random candidate; 0 when there is none.
    static int PickKey(SUMMON_TYPE_RENEWAL summonType);
};

}  // namespace vorlane
