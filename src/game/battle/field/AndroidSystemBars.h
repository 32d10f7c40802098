#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Keeps a phone's status and navigation bars hidden. The system brings them back at moments of its own, so each
/// request is repeated over a few seconds.
class AndroidSystemBars : public Component {
public:
    static constexpr int SYSTEM_UI_FLAG_LOW_PROFILE = 1;
    static constexpr int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
    static constexpr int SYSTEM_UI_FLAG_FULLSCREEN = 4;
    static constexpr int SYSTEM_UI_FLAG_LAYOUT_STABLE = 256;
    static constexpr int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 512;
    static constexpr int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 1024;
    static constexpr int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 4096;
    static constexpr int BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE = 2;

    /// Does nothing on a system without such bars.
    static void Install();
    static void Hide();

private:
    void OnStart() override { Start(HideSoon()); }
    void OnAppFocus(bool focused) override;
    void OnAppPause(bool paused) override { OnAppFocus(!paused); }

    Routine HideSoon();

    static inline Ref<AndroidSystemBars> _inst;
};

}  // namespace vorlane
