#pragma once

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class UIPopup;

/// Restarts the stage when the hero has lain dead too long behind popups that are listed as open but not on screen. A
/// popup that is fading in counts as on screen.
class DeathStallWatchdog {
public:
    /// In real seconds.
    static constexpr double LIMIT = 25;

    /// The session calls it every frame.
    static void Tick();
    /// The alpha with which a popup is displayed.
    static float Alpha(Ref<UIPopup> popup);

private:
    static constexpr double kNotCounting = -1;

    static bool IsOnScreen(Ref<UIPopup> popup);
    static void Recover();

    static inline double _deadSince = kNotCounting;
    static inline const bool kRunKept = RunState::Keep(_deadSince);
};

}  // namespace vorlane
