/*
 * Drives the daily routine as nested coroutines. Supervise polls once a second and enters
 * MainLoop, which walks the work list and passes each due item to Step; Step has Execute advance
 * the item's body by hand, so that a stop, a suspension or the player's input takes effect between
 * frames. Run and Stop act from outside by changing static flags that these loops notice later.
 * Failures and minimum intervals both delay an item through its retryAt, while WatchEdges can
 * bring a scan forward when work newly appears.
 */
#include "game/modes/automation/AiDailyMode.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "base/Format.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "game/app/title/TouchManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/automation/AiTapper.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

double Now() {
    return Time::RealSinceStart();
}

/// 60 s after the first failure, 300 s after the second, 900 s after every later one.
double BackOff(int failures) {
    return failures <= 1 ? 60 : failures == 2 ? 300 : 900;
}

}  // namespace

// Also true between two steps, since Running is set only while a step is under way.
bool AiDailyMode::Waiting() {
    return Enabled && (!Running || (_inst && _inst->Suspended()));
}

// ---- Switching ----

void AiDailyMode::Ensure() {
    if (_inst) return;
    const Ref<Node> holder = Node::Create(NODE_NAME);
    holder->KeepAcrossScenes();
    const Ref<AiDailyMode> runner = holder->Add<AiDailyMode>();
    _inst = runner;
    runner->_tapper = holder->Add<AiTapper>();
    runner->BuildWork();
    // The stored choice is taken up again here, so a mode left on resumes by itself; a preference
    // never written counts as off.
    Enabled = Preferences::GetInt(ENABLED_PREF, 0) == 1;
    runner->Start(runner->Supervise());
    Notify();
}

void AiDailyMode::Run() {
    Ensure();
    // After a Stop, Running stays true until the step has wound down, and a Run in that time is
    // ignored.
    if (Enabled || Running) return;
    if (!IsNormal()) {
        Toast(UiText::Get("UI_AI_MODE_NOT_NORMAL", "일반 사냥 중에만 AI 모드를 시작할 수 있습니다.",
                          "AI mode can only start during normal hunting."));
        return;
    }
    _cancel = false;
    Remember(true);
}

void AiDailyMode::Stop() {
    if (!Enabled && !Running) return;
    Remember(false);
    _cancel = true;
    if (_inst && _inst->_tapper) _inst->_tapper->Hide();
    // Remember has raised the event already, but before _cancel was set; listeners that read
    // Stopping() need this second one.
    Notify();
}

void AiDailyMode::Remember(bool enabled) {
    Enabled = enabled;
    Preferences::SetInt(ENABLED_PREF, enabled ? 1 : 0);
    Preferences::Flush();
    Notify();
}

// A listener's exception ends here, because Notify is also called from inside the routines and
// would otherwise unwind them.
void AiDailyMode::Notify() {
    try {
        StateChanged.Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] a listener of its state failed: {0}", error.what());
    }
}

void AiDailyMode::Toast(std::string_view message) {
    try {
        if (UISystem::Instance) UISystem::Instance->SetMsg(message);
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] no toast: {0}", error.what());
    }
}

void AiDailyMode::OnDestroy() {
    // Only the current runner may reset the shared state; any other instance leaves it alone.
    if (_inst != this) return;
    if (_tapper) _tapper->Hide();
    Running = false;
    // The flag alone is cleared. The preference keeps its value, so the next Ensure restores the
    // mode.
    Enabled = false;
    _cancel = false;
    CurrentStep.clear();
    _inst = nullptr;
    Notify();
}

void AiDailyMode::OnAppPause(bool paused) {
    // Pause and focus are kept apart because either one suspends the mode. Nothing resumes the
    // tapper here: Execute does so once neither holds.
    _paused = paused;
    if (paused && _tapper) _tapper->Suspend();
}

void AiDailyMode::OnAppFocus(bool focused) {
    _unfocused = !focused;
    if (!focused && _tapper) _tapper->Suspend();
}

bool AiDailyMode::SleepOnly() const {
    return !_paused && !_unfocused && UiManager::Instance && UiManager::Instance->IsSleepMode;
}

bool AiDailyMode::Suspended() const {
    return _paused || _unfocused || (UiManager::Instance && UiManager::Instance->IsSleepMode);
}

// ---- The work list ----

void AiDailyMode::AddWork(std::string name, std::function<bool()> pending, std::function<Routine()> run, bool battle,
                          double minInterval, bool edgeWake) {
    Work item;
    item.name = std::move(name);
    item.pending = std::move(pending);
    item.run = std::move(run);
    item.battle = battle;
    item.minInterval = minInterval;
    item.edgeWake = edgeWake;
    _work.push_back(std::move(item));
}

// A test that throws reads as no work and delays the item. The count is shared with failed steps,
// so a failed step followed by a failed test waits 300 s; a later test that succeeds does not
// reset it, Outcome does.
bool AiDailyMode::HasWork(Work& item) {
    try {
        return item.pending();
    } catch (const std::exception& error) {
        ++item.failures;
        item.retryAt = Now() + BackOff(item.failures);
        Debug::LogWarning("[AiMode] the test of {0} failed: {1}", item.name, error.what());
        return false;
    }
}

bool AiDailyMode::Undone(Work& item) {
    if (!item.left) return HasWork(item);
    try {
        return item.left();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] the outcome of {0} could not be judged: {1}", item.name, error.what());
        // Counted as undone, so that Outcome delays the item instead of clearing its failures.
        return true;
    }
}

bool AiDailyMode::AnyWorkPending() {
    const double now = Now();
    for (Work& item : _work) {
        if (now >= item.retryAt && HasWork(item)) return true;
    }
    return false;
}

bool AiDailyMode::WatchEdges() {
    const double now = Now();
    if (now < _edgeAt || _work.empty()) return false;
    const auto began = std::chrono::steady_clock::now();
    _edgeAt = now + 1;
    const int count = static_cast<int>(_work.size());
    // Rounded up, so that every item is tested within EDGE_WATCH_SECONDS: 25 items give (25 + 9) /
    // 10 = 3 a second, and a full round takes 9 seconds.
    const int share = (count + EDGE_WATCH_SECONDS - 1) / EDGE_WATCH_SECONDS;
    bool edge = false;
    for (int i = 0; i < share; ++i) {
        Work& item = _work[static_cast<std::size_t>(_edgeCursor)];
        _edgeCursor = (_edgeCursor + 1) % count;
        // An item waiting after a failure is skipped, but one held back by minInterval alone is
        // still tested, so that new work can end its wait early.
        if (item.failures >= 1 && now < item.retryAt) continue;
        const bool pending = HasWork(item);
        // Only the change from not pending to pending counts; work that simply stays pending
        // raises no further edge.
        if (pending && !item.wasPending && item.edgeWake) {
            item.retryAt = 0;
            edge = true;
        }
        item.wasPending = pending;
    }
    const float spent = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
    EdgeWatchMaxMs = std::max(EdgeWatchMaxMs, spent);
    return edge;
}

void AiDailyMode::Outcome(Work& item) {
    const double now = Now();
    if (!_stepFailed && !Undone(item)) {
        // HasWork also returns false when the test threw, and has then just moved retryAt past
        // now. Clearing it here would lose that delay.
        if (now >= item.retryAt) {
            item.failures = 0;
            item.retryAt = 0;
        }
    } else {
        // A failed body has said why; a body that ended leaving its work is named here.
        if (!_stepFailed) LogLine(Concat(item.name, ": 끝난 뒤에도 남은 일"));
        const int before = item.failures;
        item.failures = before + 1;
        item.retryAt = now + (before == 0 ? 60 : before == 1 ? 300 : 900);
    }
    // The longer wait wins: with an interval of 600 s, a first failure waits 600 s rather than 60,
    // a third one 900 s.
    if (item.minInterval > 0) item.retryAt = std::max(item.retryAt, now + item.minInterval);
}

void AiDailyMode::LogLine(std::string line) {
    _log.push_back(std::move(line));
}

// ---- Sleep ----

void AiDailyMode::KeepAwake() {
    if (const Ref<TouchManager> touch = TouchManager::Existing()) touch->ResetIdle();
}

void AiDailyMode::WakeForWork() {
    try {
        if (UiManager::Instance) UiManager::Instance->OnClickSleepModeOff();
        // Set only after the call has returned, so a failed wake does not ask for a return to
        // sleep.
        _wokeFromSleep = true;
        KeepAwake();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] could not wake the game: {0}", error.what());
    }
}

void AiDailyMode::BackToSleep() {
    // The steps keep the game awake while they run, but their taps are not the player's: once he has been away for
    // longer than the delay that he chose, the game sleeps as soon as the work is done, as though the mode had woken
    // it, and it wakes again only for more work.
    const Ref<TouchManager> touch = TouchManager::Existing();
    const bool heldAwake = touch && touch->SleepsAfter(Now() - AiTapper::LastUserInputAt);
    if (!_wokeFromSleep && !heldAwake) return;
    // Dropped even if the checks below refuse to sleep; later calls then depend on heldAwake
    // alone.
    _wokeFromSleep = false;
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        if (ui && !ui->IsSleepMode && IsNormal() && Now() - AiTapper::LastUserInputAt >= INPUT_QUIET_SECONDS &&
            ui->PopupList.empty()) {
            ui->OnClickSleepModeOn();
        }
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] could not put the game back to sleep: {0}", error.what());
    }
}

// ---- Routines ----

Routine AiDailyMode::Supervise() {
    for (;;) {
        co_await RealSeconds(1);
        // Also over the sleep screen: a player who switches the mode on and puts the game to sleep at once leaves
        // it the work, which the main loop wakes the game for.
        if (GameReady() && (!Suspended() || SleepOnly()) && Enabled) {
            // A Stop made while no main loop was running leaves this set, and MainLoop would end
            // at once.
            _cancel = false;
            co_await MainLoop();
        }
    }
}

Routine AiDailyMode::MainLoop() {
    double scanAt = 0;
    _log.clear();
    while (Enabled && !_cancel) {
        if (!GameReady() || Suspended()) {
            WaitReason = Suspended() ? "백그라운드·절전" : "로딩";
            if (SleepOnly() && GameReady()) {
                // Over the sleep screen the list is still tested, but nothing runs until the game
                // has been woken.
                if (WatchEdges()) scanAt = 0;
                if (Now() >= scanAt) {
                    scanAt = Now() + POLL_SECONDS;
                    if (Now() - AiTapper::LastUserInputAt >= INPUT_QUIET_SECONDS && AnyWorkPending()) WakeForWork();
                }
            }
            co_await RealSeconds(1);
            continue;
        }
        // New work cuts the pause between two scans short.
        if (Now() < scanAt && WatchEdges()) scanAt = 0;
        if (Now() < scanAt) {
            co_await RealSeconds(1);
            continue;
        }
        // scanAt is left as it is, so the scan starts within about a second of the screen becoming
        // calm.
        if (!SafeToStart()) {
            co_await RealSeconds(1);
            continue;
        }

        for (std::size_t i = 0; i < _work.size(); ++i) {
            // Asked again before each item, because a step takes time in which the mode, the
            // screen or the player may have changed.
            if (!Enabled || _cancel || !SafeToStart()) break;
            Work& item = _work[i];
            if (Now() < item.retryAt || !HasWork(item)) continue;
            _stepFailed = false;
            // When the player takes over, or Step returns before it begins, _ownsWindows is false
            // afterwards and the item is not judged, so it gains no failure and no delay.
            co_await Step(item.name, item.run(), item.battle);
            // The list is fixed once made, so the item is still where it was.
            if (_ownsWindows && !_cancel) Outcome(_work[i]);
            _ownsWindows = false;
            if (_log.size() > LOG_LINES) _log.erase(_log.begin(), _log.end() - LOG_LINES);
        }
        // Counted from the end of the pass, so a long pass is still followed by the full pause.
        scanAt = Now() + POLL_SECONDS;
        WaitReason = "노티 확인";
        Notify();
        BackToSleep();
    }

    BackToSleep();
    if (_ownsWindows && !UserInterrupted()) CloseResults();
    _ownsWindows = false;
    if (_tapper) _tapper->Hide();
    Running = false;
    _cancel = false;
    CurrentStep.clear();
    Notify();
}

Routine AiDailyMode::Step(std::string name, Routine body, bool battle) {
    if (_cancel || !IsNormal()) co_return;
    Running = true;
    CurrentStep = name;
    _screen = nullptr;
    _ownsWindows = true;
    _battleStep = battle;
    _ownedWindows.clear();
    _observed.clear();
    Notify();
    KeepAwake();
    _inputVersion = AiTapper::InputVersion;
    _before.clear();
    if (UiManager::Instance) {
        // Walks a copy of the list, so a change to the live one cannot upset the loop.
        for (const Ref<UIPopup>& popup : std::vector(UiManager::Instance->PopupList)) {
            if (popup && !AutoPopup(popup)) _before.push_back(popup);
        }
    }

    co_await Execute(std::move(body));
    // The closing runs under Execute too, so the player can break it off like the body. A battle
    // step that has not returned to normal hunting skips it.
    if (!_cancel && !(battle && !IsNormal())) co_await Execute(CloseWindows(false));

    // Execute does nothing once _cancel is set, so after a stop the results are closed here, frame
    // by frame, until nothing is in flight and hunting is normal again, for BATTLE_MAX seconds at
    // most.
    if (_cancel) {
        const double deadline = Now() + BATTLE_MAX;
        while (_ownsWindows && !UserInterrupted() && Now() < deadline) {
            CloseResults();
            if (!WorkInFlight() && IsNormal()) break;
            co_await NextFrame();
        }
    }

    if (_tapper) _tapper->Hide();
    co_await RealSeconds(STEP_GAP);
    Running = false;
    CurrentStep.clear();
    Notify();
}

Routine AiDailyMode::Execute(Routine body) {
    while (!_cancel) {
        // The body is not advanced while suspended and carries on later from where it stood.
        if (Suspended()) {
            if (_tapper) _tapper->Suspend();
            co_await NextFrame();
            continue;
        }
        // Every 128 frames is about every 2 s at 60 frames a second.
        if (Time::FrameCount() % 128 == 0) KeepAwake();
        if (UserInterrupted()) {
            // Tells Step and MainLoop that the screen is the player's again: no results are closed
            // and no outcome is recorded.
            _ownsWindows = false;
            break;
        }
        if (_tapper) _tapper->Resume();
        bool more = false;
        try {
            more = body.Step();
        } catch (const std::exception& error) {
            _stepFailed = true;
            Debug::LogWarning("[AiMode] {0}: {1}", CurrentStep, error.what());
            // The run log says why the step failed, beside what the other steps did.
            LogLine(Concat(CurrentStep, ": ", error.what()));
            break;
        }
        if (!more) break;
        // A wait of the body is waited here frame by frame, so that the player's input ends the step at once.
        const Wait wait = body.CurrentWait();
        // A timed wait lasts at least one frame, even for zero seconds. A condition is tested
        // before the first frame and has no time limit here, so the body must bring its own.
        if (wait.kind == Wait::Kind::RealTime || wait.kind == Wait::Kind::GameTime) {
            const bool real = wait.kind == Wait::Kind::RealTime;
            const double until = (real ? Time::Unscaled() : Time::Now()) + wait.seconds;
            do {
                co_await NextFrame();
            } while (!_cancel && !UserInterrupted() && (real ? Time::Unscaled() : Time::Now()) < until);
        } else if (wait.kind == Wait::Kind::Condition) {
            while (!_cancel && !UserInterrupted() && !wait.condition()) co_await NextFrame();
        } else {
            co_await Wait(wait);
        }
    }
    // Dropping the body runs the clean-up of every routine it nests: the finger hides, preferences are restored.
    body = Routine();
}

}  // namespace vorlane

namespace vorlane {

// An option never written counts as on, unlike the mode's own switch.
bool AiModeOptions::Read(const char* key) {
    return Preferences::GetInt(key, 1) == 1;
}

void AiModeOptions::Write(const char* key, bool on) {
    Preferences::SetInt(key, on ? 1 : 0);
    Preferences::Flush();
}

}  // namespace vorlane
