#pragma once

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class PlayerControl;

/// How far the party's healing stretches its effective health, for the combat power. PowerV2 tunes it.
class PowerHeal {
public:
    static constexpr double kDefaultHits = 1;
    static constexpr double kDefaultCap = 0.75;
    static constexpr double kMaxCap = 0.95;

    static constinit inline bool On = false;
    static constinit inline double Hits = kDefaultHits;  ///< A factor on the damage taken.
    static constinit inline double Cap = kDefaultCap;    ///< The largest share of it that healing may cover.
    static inline const bool kKept = RunState::Keep(On, Hits, Cap);

    /// The factor on the effective health `ehp`; at least 1.
    static double TeamMul(Ref<PlayerControl> pc, double hp, double ehp);
    static double HealPerSec(Ref<PlayerControl> pc);
};

}  // namespace vorlane
