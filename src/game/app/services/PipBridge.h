#pragma once

#include <optional>
#include <string_view>
#include <vector>
#include "base/DateTime.h"
#include "engine/Component.h"

namespace vorlane {

class Json;
class UiRoot;

/// Lets the battle go on in a small floating window: without the interface, silent, and drawn less often.
/// Time spent there is play, so it moves the mark from which rest is counted.
class PipBridge : public Component {
public:
    static constexpr const char* FB_PATH = "config/pip";
    static constexpr const char* PREF_AUTO = "Local_PipAuto";
    /// The lowest system levels with a small window, and with entering it by going home.
    static constexpr int SDK_PIP = 26;
    static constexpr int SDK_AUTO = 31;
    /// The sleep screen's draw interval.
    static constexpr int SLEEP_INTERVAL = 3;
    static constexpr float POLL_SEC = 0.5f;
    static constexpr float GATE_SEC = 1;
    static constexpr float SETTLE_SEC = 60;

    /// Makes DrawInterval the app's draw interval.
    static void Boot();
    /// The frames drawn, worked out at each frame: the small window's interval while it shows, the sleep screen's
    /// while it sleeps, else every frame at the cap.
    static int DrawInterval();
    /// How long a window may rest between drawn frames: while the sleep screen shows, until its next change that a
    /// time foretells; never in the small window, whose battle moves in every frame.
    static double RestSeconds();
    /// The sleep screen's own rule for RestSeconds, which it gives as it starts: the time to its next foretold change,
    /// or 0 while it does not show.
    static void SetSleepRest(double (*rest)()) { _sleepRest = rest; }
    /// Takes the remote switches. Without the node the feature is off.
    static void OnChanged(const Json& node);

    /// Whether the player wants going home to enter the small window.
    static bool UserAuto();
    static void SetUserAuto(bool on);

    static bool InPip() { return _inst && _inst->_inPip; }
    static bool CanPipNow();
    /// Whether the settings offer the feature.
    static bool ButtonVisible();

    /// Adds or removes a reason not to enter the small window.
    static void SetBlocked(std::string_view reason, bool on);
    /// For when something has begun that CanPipNow asks about: disarms the automatic entry at once.
    static void Recheck();
    static bool RequestEnter();

private:
    static inline double (*_sleepRest)() = nullptr;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

    static void EvaluateSoon(bool disarmNow = false);
    void PollWindow();
    void EvaluateAutoEnter();
    void ApplyParams(bool autoEnter);

    void OnEnter();
    void OnExit();
    void KeepSmallWindowUp();
    void HideUiCameras(bool hide);

    /// Notes that the game is running now. False without a trusted time.
    bool StampAlive();
    void SettleRest() const;
    Routine ReleaseGuard();

    static constinit inline Ref<PipBridge> _inst;

    bool _inPip = false;
    double _nextPoll = 0;
    double _nextGate = 0;
    double _nextSettle = 0;
    bool _lastParamsAuto = false;
    bool _forceResend = false;             ///< The device did not take the last parameters.
    int _appliedInterval = 1;              ///< The remote interval that the small window took as it opened.
    std::optional<bool> _savedAudioPause;  ///< Set while this bridge keeps the sound paused.
    bool _sleepSeenInPip = false;
    bool _resumeGuard = false;  ///< From a pause until the clock has been checked again: that span is real rest.
    std::optional<DateTime> _lastAliveLocal;
    std::vector<Ref<UiRoot>> _hiddenCams;
};

}  // namespace vorlane
