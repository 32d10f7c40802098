#pragma once

#include "base/RunState.h"
#include "engine/Routine.h"

namespace vorlane {

/// The guide's mission on the HUD: the banner that slides in to announce each newly started quest.
class GuideMissionHud {
public:
    static constexpr float HOLD_SEC = 3.0f;
    static constexpr float WAIT_RESULT_MAX = 6.0f;

    /// Announces the current quest, once the reward's result has gone; a newer announcement replaces it.
    static void AnnounceStart();
    static void HideAtLoad();

private:
    static Routine Announce(int generation);

    static inline RoutineHandle _co;
    static inline int _gen = 0;
    static inline const bool kKept = RunState::Keep(_gen);
};

}  // namespace vorlane
