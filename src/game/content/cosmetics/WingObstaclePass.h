#pragma once

#include <vector>

#include "base/RunState.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class Collider;
class ObjectControl;

/// Takes the hero over obstacles: heading straight for its target on wings that allow it, and through them for a
/// while whenever it gets no closer. Only the player's hero takes part; for any other actor each answer is false.
/// Times are game seconds.
class WingObstaclePass {
public:
    static constexpr float STALL_SEC = 0.8F;
    static constexpr float STALL_DIST = 0.05F;
    static constexpr float HOVER_FALLBACK_SEC = 2.0F;
    static constexpr float RESCAN_SEC = 3.0F;
    static constexpr float NOPROG_SEC = 6.0F;
    static constexpr float NOPROG_GAIN = 0.5F;
    static constexpr float BYPASS_SEC = 3.0F;

    static bool IsPlayer(Ref<ObjectControl> ctl);
    /// True once when the moving hero has stayed on one spot for STALL_SEC.
    static bool Stalled(Ref<ObjectControl> ctl);
    /// Whether the hero passes through obstacles now for having got no closer to its target.
    static bool NoProgressBypass(Ref<ObjectControl> ctl, Ref<ObjectControl> target, float dist);
    /// Lets the hero's colliders through the obstacles while `hover` holds, and stops that otherwise.
    static void Apply(Ref<ObjectControl> ctl, bool hover);
    /// Whether the hero heads straight for its target on its wings, which a stall suspends for a while.
    static bool UseHover(Ref<ObjectControl> ctl);
    /// The same, for a hero whose wings are known to allow passing (`winged`) or not.
    static bool UseHover(Ref<ObjectControl> ctl, bool winged);
    /// Blocks every pair that was let through again.
    static void Restore();

private:
    static void Scan(Ref<ObjectControl> ctl);

    static inline std::vector<Ref<Collider>> _player;
    static inline std::vector<Ref<Collider>> _obstacles;
    static inline bool _on = false;
    static inline double _nextScan = 0;
    static inline Vec3 _stallPos;
    static inline double _stallSince = -1;
    static inline double _fallbackUntil = 0;
    static inline Ref<ObjectControl> _progTarget;
    static inline float _bestDist = -1;
    static inline double _bestSince = 0;
    static inline double _bypassUntil = 0;
    static inline const bool kRunKept =
        RunState::Keep(_player, _obstacles, _on, _nextScan, _stallPos, _stallSince, _fallbackUntil, _progTarget,
                       _bestDist, _bestSince, _bypassUntil);
};

}  // namespace vorlane
