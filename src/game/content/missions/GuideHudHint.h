#pragma once

#include "base/RunState.h"

namespace vorlane {

/// Points the guide's arrow at the auto-play or auto-advance button when an early quest cannot go on without it.
class GuideHudHint {
public:
    /// How long the auto-advance pointer stays away after the hero dies, in real seconds.
    static constexpr double DEAD_GRACE = 45.0;

    static void Tick();

private:
    /// Gives the arrow back to the quest's own place.
    static void Restore();

    static inline int _mine = 0;
    static inline int _mineGuide = 0;
    static inline double _deadUntil = 0;
    static inline const bool kKept = RunState::Keep(_mine, _mineGuide, _deadUntil);
};

}  // namespace vorlane
