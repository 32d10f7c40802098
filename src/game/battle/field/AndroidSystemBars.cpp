/*
 * Asks Android for a full screen in bursts, one at the start and one whenever the app regains
 * focus or resumes. A burst makes four requests: at once, and about 0.5, 1.5 and 4 seconds later,
 * since its pauses add up. Each request is handed to the UI thread, the one on which Android lets
 * views be changed.
 */
#include "game/battle/field/AndroidSystemBars.h"

#include "engine/Scene.h"
#include "game/foundation/util/Debug.h"
#include "platform/Device.h"
#include "platform/SystemBars.h"

namespace vorlane {

void AndroidSystemBars::Install() {
    if (SystemBars::Current() && !_inst) _inst = Scene::AddPersistent<AndroidSystemBars>("AndroidSystemBars");
}

void AndroidSystemBars::OnAppFocus(bool focused) {
    if (focused && IsActiveAndEnabled()) Start(HideSoon());
}

Routine AndroidSystemBars::HideSoon() {
    Hide();
    for (const float pause : {0.5F, 1.0F, 2.5F}) {
        co_await RealSeconds(pause);
        Hide();
    }
}

void AndroidSystemBars::Hide() {
    constexpr int kFirstLevelWithInsets = 30;
    constexpr int kImmersive = SYSTEM_UI_FLAG_LOW_PROFILE | SYSTEM_UI_FLAG_HIDE_NAVIGATION | SYSTEM_UI_FLAG_FULLSCREEN |
                               SYSTEM_UI_FLAG_LAYOUT_STABLE | SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION |
                               SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | SYSTEM_UI_FLAG_IMMERSIVE_STICKY;
    const std::shared_ptr<SystemBars> bars = SystemBars::Current();
    if (!bars) return;

    // A request that fails is left to the next of its burst. Nothing may escape the system's own thread, which has
    // nobody to catch it.
    const auto request = [bars, level = Device::ApiLevel()] {
        try {
            bars->SetSystemUiVisibility(kImmersive);
            // The flags above are sent at every level; the calls below are made only from level 30
            // on.
            if (level < kFirstLevelWithInsets) return;
            bars->SetDecorFitsSystemWindows(false);
            bars->SetSystemBarsBehavior(BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            bars->Hide(SystemBars::kStatusBars | SystemBars::kNavigationBars);
        } catch (const std::exception& error) {
            VORLANE_LOG_WARNING("[SystemBars] {0}", error.what());
        }
    };
    // This catches a failure to hand the request over, while the handler inside the request
    // catches what goes wrong when it runs.
    try {
        bars->RunOnUiThread(request);
    } catch (const std::exception& error) {
        VORLANE_LOG_WARNING("[SystemBars] {0}", error.what());
    }
}

}  // namespace vorlane
