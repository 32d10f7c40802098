/*
 * Keeps the game in step with a small floating window that it can only observe by polling. Boot
 * creates one persistent component, whose OnFrame checks twice a second whether the window opened
 * or closed and once a second whether automatic entry should be armed. Remote switches, the
 * player's choice and blocking reasons all end in EvaluateSoon, which makes that second check due
 * at once. While the window shows, time stamps from ServerClock mark the span as play, and an app
 * pause suspends them until the clock has been synchronized again.
 */
#include "game/app/services/PipBridge.h"

#include <set>
#include "arcade/TuningShapes.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/NoticeWebView.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/SmallWindow.h"
#include "widgets/Panel.h"

namespace vorlane {

namespace {

// Constant initialization gives this its value before kKept passes it to RunState during dynamic
// initialization.
constinit PipTuning switches;
const bool kKept = RunState::Keep(switches);

std::set<std::string>& Blocks() {
    static std::set<std::string> reasons;
    // A reason that a run left standing, such as a loading screen cut off, must not block the next.
    static const bool kForgotten = RunState::OnNewRun([] { reasons.clear(); });
    (void)kForgotten;
    return reasons;
}

bool IsAdRunning() {
    const Ref<AdMobManager> ads = AdMobManager::Instance;
    return ads && (ads->isShowAd || ads->IsWatchingAd);
}

bool IsOnStageField() {
    if (Utility::nowScene != SCENE::INGAME) return false;
    if (!NetworkManager::IsGameDataReady()) return false;
    return GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL;
}

void HideBanner() {
    if (AdMobManager::Instance) AdMobManager::Instance->HideBottomBanner();
}

}  // namespace

void PipBridge::Boot() {
    if (_inst) return;
    // The instance must exist before Follow, because OnChanged ends in EvaluateSoon, which does
    // nothing without it.
    _inst = Scene::AddPersistent<PipBridge>("PipBridge");
    App::SetDrawIntervalRule(DrawInterval);
    App::SetRestRule(RestSeconds);
    RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void PipBridge::OnChanged(const Json& node) {
    // The console checks an edit by the same reader.
    switches = ReadPip(node);
    // That interval marks the sleep screen.
    if (switches.renderInterval == SLEEP_INTERVAL) switches.renderInterval = PipTuning::kDefaultInterval;
    EvaluateSoon();
}

int PipBridge::DrawInterval() {
    // This value is fixed on entry, so a remote change made while the window shows waits for the
    // next entry.
    if (InPip()) return _inst->_appliedInterval;
    return BattleState::IsAsleep() ? SLEEP_INTERVAL : 1;
}

double PipBridge::RestSeconds() {
    return InPip() || !_sleepRest ? 0 : _sleepRest();
}

bool PipBridge::UserAuto() {
    return Preferences::GetInt(PREF_AUTO) == 1;
}

void PipBridge::SetUserAuto(bool on) {
    Preferences::SetInt(PREF_AUTO, on ? 1 : 0);
    Preferences::Flush();
    // Switching off disarms right here, since the player may go home before another frame runs.
    // Switching on can wait for the next check.
    EvaluateSoon(!on);
}

// Leaves out the system level and whether the window already shows, so RequestEnter and
// EvaluateAutoEnter test those themselves.
bool PipBridge::CanPipNow() {
    if (!switches.enabled || !Blocks().empty() || !IsOnStageField()) return false;
    if (IsAdRunning() || NoticeWebView::IsOpen()) return false;
    if (UIMiniGameHub::Instance && UIMiniGameHub::Instance->IsOpen()) return false;
    return !InfiniteTower::Active() && !CrystalManager::IsCrystalBattle();
}

bool PipBridge::ButtonVisible() {
    return _inst && switches.enabled && Device::ApiLevel() >= SDK_PIP && SmallWindow::IsSupported();
}

// Reasons form a set and are not counted: adding one twice and removing it once lifts it, while
// other reasons stay. A call that changes nothing triggers no evaluation.
void PipBridge::SetBlocked(std::string_view reason, bool on) {
    if (reason.empty()) return;
    const bool changed = on ? Blocks().emplace(reason).second : Blocks().erase(std::string(reason)) > 0;
    if (changed) EvaluateSoon(on);
}

void PipBridge::Recheck() {
    EvaluateSoon(!CanPipNow());
}

// Does not set _inPip. PollWindow notices the open window later and runs OnEnter then.
bool PipBridge::RequestEnter() {
    return _inst && Device::ApiLevel() >= SDK_PIP && !InPip() && CanPipNow() && SmallWindow::Enter();
}

void PipBridge::EvaluateSoon(bool disarmNow) {
    if (!_inst) return;
    _inst->_nextGate = 0;
    if (disarmNow && _inst->_lastParamsAuto) _inst->ApplyParams(false);
}

void PipBridge::OnFrame() {
    if (Device::ApiLevel() < SDK_PIP) return;

    const double now = Time::Unscaled();
    if (now >= _nextPoll) {
        _nextPoll = now + POLL_SEC;
        PollWindow();
    }
    // A setting that the device refused is sent again on the next frame instead of after GATE_SEC.
    // Polling comes first, so this check already sees a window that has just opened or closed.
    if (now >= _nextGate || _forceResend) {
        _nextGate = now + GATE_SEC;
        EvaluateAutoEnter();
    }
    if (_inPip) KeepSmallWindowUp();
}

void PipBridge::PollWindow() {
    if (SmallWindow::IsActive() != _inPip) {
        _inPip = !_inPip;
        _inPip ? OnEnter() : OnExit();
        EvaluateSoon();
    }
    // These stamps are what OnExit settles with, so at closing the mark lies about one poll
    // behind.
    if (_inPip && !_resumeGuard) StampAlive();
}

void PipBridge::EvaluateAutoEnter() {
    const bool wanted = Device::ApiLevel() >= SDK_AUTO && switches.autoEnter && UserAuto() && !_inPip && CanPipNow();
    if (_forceResend || wanted != _lastParamsAuto) ApplyParams(wanted);
}

void PipBridge::ApplyParams(bool autoEnter) {
    _lastParamsAuto = autoEnter;
    // The wanted state is recorded even when refused, so this flag alone brings the retry. A
    // device without support is not asked again.
    _forceResend = !SmallWindow::SetAutoEnter(autoEnter) && SmallWindow::IsSupported();
}

void PipBridge::OnEnter() {
    StampAlive();
    _appliedInterval = switches.renderInterval;
    if (switches.hideUi) HideUiCameras(true);
    HideBanner();
    if (switches.mute) {
        // The sound may already have been paused, so OnExit restores this state instead of simply
        // unpausing. It stays empty when mute is off, and OnExit then leaves the sound alone.
        _savedAudioPause = Audio::IsPaused();
        Audio::SetPaused(true);
    }
    _sleepSeenInPip = BattleState::IsAsleep();

    _nextSettle = Time::Unscaled() + SETTLE_SEC;
    if (_resumeGuard) return;
    SettleRest();
    NetworkManager::Instance()->RenewalGoods();
}

void PipBridge::OnExit() {
    HideUiCameras(false);
    if (BattleState::IsAsleep() && AdMobManager::Instance) AdMobManager::Instance->ShowBottomBanner();
    if (const auto wasPaused = std::exchange(_savedAudioPause, std::nullopt)) Audio::SetPaused(*wasPaused);
    if (!_resumeGuard) SettleRest();
}

void PipBridge::KeepSmallWindowUp() {
    // The sleep screen brings its own banner.
    if (BattleState::IsAsleep() && !_sleepSeenInPip) HideBanner();
    _sleepSeenInPip = BattleState::IsAsleep();

    if (_resumeGuard || Time::Unscaled() < _nextSettle) return;
    _nextSettle = Time::Unscaled() + SETTLE_SEC;
    if (StampAlive()) SettleRest();
}

void PipBridge::HideUiCameras(bool hide) {
    // Remembering the roots lets the later call enable exactly those disabled here. Each is tested
    // because it may have gone in between.
    if (hide) _hiddenCams = UiRoot::All();
    for (const Ref<UiRoot>& root : _hiddenCams) {
        if (root) root->SetEnabled(!hide);
    }
    if (!hide) _hiddenCams.clear();
}

bool PipBridge::StampAlive() {
    if (!ServerClock::Trusted()) return false;
    _lastAliveLocal = ServerClock::LocalNow();
    return true;
}

void PipBridge::SettleRest() const {
    if (_lastAliveLocal) ServerClock::MarkRestSettled(*_lastAliveLocal);
}

void PipBridge::OnAppPause(bool paused) {
    if (paused) {
        // Settles up to the last moment of play before the guard goes up. A second pause under the
        // guard must not stamp, or the absence not yet counted would pass for play.
        if (_inPip && !_resumeGuard && StampAlive()) SettleRest();
        _resumeGuard = true;
    } else if (_resumeGuard) {
        ServerClock::AfterResumeSync(Bind([this] { Start(ReleaseGuard()); }));
    }
}

Routine PipBridge::ReleaseGuard() {
    // The account counts the absence first.
    co_await NextFrame();
    co_await NextFrame();
    _resumeGuard = false;
    // The previous stamp dates from before the pause, so closing the window now would otherwise
    // settle with it.
    if (_inPip) StampAlive();
    _nextSettle = Time::Unscaled() + SETTLE_SEC;
}

}  // namespace vorlane
