#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/RunState.h"

namespace vorlane {

/// The passives of costumes, which work while the costume is owned, worn or not: the ice dragon's owner heals a
/// little on its hits, and the treasure goblin comes back sooner.
class CostumeSpecialEffects {
public:
    static constexpr int ICE_DRAGON_DARIRU = 810313;
    static constexpr float DRAIN_INTERVAL = 5.0F;  ///< Game seconds.
    /// Of the maximum health. A double, so that a hundredth of a round number is that number: 0.01F would make 99
    /// of 10,000.
    static constexpr double DRAIN_RATIO = 0.01;
    static constexpr float GOBLIN_MUL = 0.85F;

    /// Whether the ice dragon costume is obtained; looked up at most once a real second.
    static bool OwnsIce();
    static float GoblinTimerMul();
    /// Each hit of the hero, with its damage after mitigation.
    static void OnPlayerDealt(std::int64_t damage);

    /// The costume's special effects in words.
    static std::vector<std::string> Lines(int costumeKey);

private:
    // Clocks in double seconds, which keep their precision over days of idling.
    static inline double _nextDrain = 0;    ///< Game time.
    static inline double _ownCheckAt = -1;  ///< Real time.
    static inline bool _ownsIce = false;
    static inline const bool kRunKept = RunState::Keep(_nextDrain, _ownCheckAt, _ownsIce);
};

}  // namespace vorlane
