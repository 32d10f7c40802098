#include "game/foundation/clock/ServerClock.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "game/foundation/clock/ClockProber.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

/// What the readings rest on. All of it is guarded by `lock`, but for the flags.
struct ClockState {
    std::mutex lock;
    Stopwatch stopwatch;
    bool trusted = false;
    std::int64_t anchorServerMs = 0;
    std::int64_t anchorStopwatchMs = 0;
    std::int64_t offsetMs = 0;
    /// The highest time ever trusted on this device; 0 for none.
    std::int64_t lastTrustedMs = 0;
    /// The game was in the background, where the stopwatch may stand still, and has not been anchored since.
    bool resumeUnconfirmed = false;
    std::int64_t restSettledMs = 0;
    /// Moves with every change of what a reading rests on, but the clocks themselves.
    std::atomic<std::uint64_t> revision = 0;

    std::atomic<bool> booted = false;
    /// The thread that booted the clock, which alone reads preferences; none before.
    std::atomic<std::thread::id> mainThread;
    std::atomic<bool> probeRequested = false;
    std::atomic<bool> lastProbeFailed = false;

    std::int64_t AnchorEstimate() const { return anchorServerMs + stopwatch.ElapsedMs() - anchorStopwatchMs; }
};

/// The main thread's last reading, and what it was read on. Under a virtual clock a reading is kept until that clock
/// or the state moves, and so is the same as one read again; under the real clocks it is kept for the rest of its
/// frame, since the frame's rules ask for the frame's time, while the game is in the foreground.
struct KeptReading {
    bool valid = false;
    bool virtualTime = false;
    std::uint64_t clockRevision = 0;
    std::uint64_t stateRevision = 0;
    std::uint64_t pauseChanges = 0;
    int frame = 0;
    bool trusted = false;
    /// Whether the reading asked for a probe, as reading it again would.
    bool askedProbe = false;
    std::int64_t value = 0;
};

KeptReading& Kept() {
    static KeptReading kept;
    return kept;
}

const bool kKeptForgotten = RunState::OnNewRun([] { Kept() = {}; });

bool OnMainThread(const ClockState& state) {
    return state.mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

/// Never destroyed: the account's timer thread may read it while the process ends.
ClockState& State() {
    static auto* const state = new ClockState;
    return *state;
}

std::int64_t LoadMs(const char* key) {
    return ParseInt64(Preferences::GetString(key)).value_or(0);
}

void StoreMs(const char* key, std::int64_t milliseconds) {
    Preferences::SetString(key, std::to_string(milliseconds));
}

DateTime ToLocal(std::int64_t utcMs) {
    return DateTime::FromUnixMs(utcMs).ToLocalTime();
}

std::int64_t UntrustedNow(const ClockState& state, std::int64_t deviceMs) {
    if (state.lastTrustedMs <= 0) return deviceMs;
    const std::int64_t allowance = ServerClock::OFFLINE_ALLOWANCE_MS + state.stopwatch.ElapsedMs();
    return std::min(deviceMs, SaturatingAdd(state.lastTrustedMs, allowance));
}

/// @param askedProbe is set where the reading asks for a probe.
std::int64_t TrustedNow(ClockState& state, std::int64_t deviceMs, bool& askedProbe) {
    const std::int64_t byAnchor = state.AnchorEstimate();
    const std::int64_t byDevice = deviceMs + state.offsetMs;
    if (std::abs(byDevice - byAnchor) <= ServerClock::SLACK_MS) return byAnchor;

    // A device that is ahead may simply have slept. It is believed, within bounds, only while nobody can tell.
    state.probeRequested = true;
    askedProbe = true;
    const bool inDoubt = state.lastProbeFailed || state.resumeUnconfirmed;
    if (byDevice > byAnchor && inDoubt) return std::min(byDevice, byAnchor + ServerClock::OFFLINE_ALLOWANCE_MS);
    return byAnchor;
}

}  // namespace

// ---- Readings ----

std::int64_t ServerClock::Snapshot(bool& trusted) {
    EnsureBooted();
    ClockState& state = State();
    if (!OnMainThread(state)) {
        const std::int64_t deviceMs = DeviceUtcMs();
        const std::scoped_lock guard(state.lock);
        trusted = state.trusted;
        bool askedProbe = false;
        return trusted ? TrustedNow(state, deviceMs, askedProbe) : UntrustedNow(state, deviceMs);
    }

    // The clock's revision is read before the clock, so a reading that races a change of it is not kept as newer.
    const std::uint64_t clockRevision = Clock::Revision();
    const bool virtualTime = Clock::IsVirtual();
    const std::uint64_t stateRevision = state.revision.load(std::memory_order_acquire);
    const int frame = Time::FrameCount();
    const std::uint64_t pauseChanges = App::PauseChanges();
    KeptReading& kept = Kept();
    if (kept.valid && kept.clockRevision == clockRevision && kept.stateRevision == stateRevision &&
        kept.virtualTime == virtualTime &&
        (virtualTime || (kept.frame == frame && kept.pauseChanges == pauseChanges))) {
        if (kept.askedProbe) state.probeRequested = true;
        trusted = kept.trusted;
        return kept.value;
    }

    const std::int64_t deviceMs = DeviceUtcMs();
    const std::scoped_lock guard(state.lock);
    trusted = state.trusted;
    bool asked = false;
    const std::int64_t value = trusted ? TrustedNow(state, deviceMs, asked) : UntrustedNow(state, deviceMs);
    // A reading made before the first frame or in the background is not kept under the real clocks.
    const bool keep = virtualTime || (frame > 0 && !App::IsPaused());
    kept = {.valid = keep && state.revision.load(std::memory_order_acquire) == stateRevision,
            .virtualTime = virtualTime,
            .clockRevision = clockRevision,
            .stateRevision = stateRevision,
            .pauseChanges = pauseChanges,
            .frame = frame,
            .trusted = trusted,
            .askedProbe = asked,
            .value = value};
    return value;
}

std::int64_t ServerClock::UtcNowMs() {
    bool trusted = false;
    return Snapshot(trusted);
}

DateTime ServerClock::UtcNow() {
    return DateTime::FromUnixMs(UtcNowMs());
}

DateTime ServerClock::LocalNow() {
    return ToLocal(UtcNowMs());
}

std::string ServerClock::Today() {
    return LocalNow().ToString("yyyyMMdd");
}

bool ServerClock::Trusted() {
    const std::scoped_lock guard(State().lock);
    return State().trusted;
}

std::int64_t ServerClock::DeviceOffsetMs() {
    const std::scoped_lock guard(State().lock);
    return State().offsetMs;
}

std::int64_t ServerClock::DeviceUtcMs() {
    return Clock::UnixMs();
}

Event<>& ServerClock::Synced() {
    static Event<> event;
    return event;
}

Event<>& ServerClock::Probed() {
    static Event<> event;
    return event;
}

// ---- Control ----

void ServerClock::Boot() {
    State().mainThread = std::this_thread::get_id();
    EnsureBooted();
    ClockProber::EnsureInstance();
}

void ServerClock::EnsureBooted() {
    ClockState& state = State();
    if (state.booted) return;
    // The account's timer thread makes do with what is in memory until the main thread has loaded the marks.
    const std::thread::id mainThread = state.mainThread;
    if (mainThread != std::thread::id() && mainThread != std::this_thread::get_id()) return;

    const std::int64_t lastTrusted = LoadMs(PREF_LAST_TRUSTED);
    const std::int64_t restSettled = LoadMs(PREF_REST_SETTLED);
    const std::scoped_lock guard(state.lock);
    state.lastTrustedMs = std::max(state.lastTrustedMs, lastTrusted);
    state.restSettledMs = std::max(state.restSettledMs, restSettled);
    ++state.revision;
    state.booted = true;
}

void ServerClock::RequestProbe() {
    State().probeRequested = true;
}

void ServerClock::AfterResumeSync(std::function<void()> callback) {
    if (!callback) return;
    if (ClockProber::Instance) {
        ClockProber::Instance->SyncThen(std::move(callback));
    } else {
        callback();
    }
}

void ServerClock::Anchor(std::int64_t serverUtcMs, std::string_view source) {
    EnsureBooted();
    ClockState& state = State();
    bool jumped = false;
    {
        const std::scoped_lock guard(state.lock);
        jumped = !state.trusted || std::abs(serverUtcMs - state.AnchorEstimate()) > SLACK_MS;
        state.trusted = true;
        state.anchorServerMs = serverUtcMs;
        state.anchorStopwatchMs = state.stopwatch.ElapsedMs();
        state.offsetMs = serverUtcMs - DeviceUtcMs();
        state.lastTrustedMs = std::max(state.lastTrustedMs, serverUtcMs);
        state.resumeUnconfirmed = false;
        ++state.revision;
    }
    if (!jumped) return;

    Log::Verbose("[ServerClock] anchored by {0}, {1} ms from the device", source, DeviceOffsetMs());
    if (ClockProber::Instance) ClockProber::Instance->AnnounceSync();
}

void ServerClock::Persist(bool flush) {
    ClockState& state = State();
    std::unique_lock guard(state.lock);
    if (!state.trusted) return;

    // Never the device's word: a time stored from a clock set ahead would make every true answer look stale.
    const std::int64_t now = state.AnchorEstimate();
    guard.unlock();
    StoreMs(PREF_LAST_TRUSTED, now);
    if (flush) Preferences::Flush();
}

void ServerClock::Forget() {
    ClockState& state = State();
    {
        const std::scoped_lock guard(state.lock);
        state.stopwatch.Restart();
        state.trusted = false;
        state.anchorServerMs = 0;
        state.anchorStopwatchMs = 0;
        state.offsetMs = 0;
        state.lastTrustedMs = 0;
        state.resumeUnconfirmed = false;
        state.restSettledMs = 0;
        ++state.revision;
    }
    state.booted = false;
    state.mainThread = std::thread::id();
    state.probeRequested = false;
    state.lastProbeFailed = false;
    Synced().Clear();
    Probed().Clear();
}

// ---- For the prober ----

void ServerClock::MarkResumed() {
    const std::scoped_lock guard(State().lock);
    State().resumeUnconfirmed = true;
    ++State().revision;
}

std::int64_t ServerClock::LastTrustedMs() {
    const std::scoped_lock guard(State().lock);
    return State().lastTrustedMs;
}

bool ServerClock::TakeProbeRequest() {
    return State().probeRequested.exchange(false);
}

bool ServerClock::LastProbeFailed() {
    return State().lastProbeFailed;
}

void ServerClock::SetLastProbeFailed(bool failed) {
    if (State().lastProbeFailed.exchange(failed) != failed) ++State().revision;
}

// ---- The rest mark ----

DateTime ServerClock::RestStart(DateTime quitLocal) {
    EnsureBooted();
    const std::scoped_lock guard(State().lock);
    return State().restSettledMs <= 0 ? quitLocal : std::max(quitLocal, ToLocal(State().restSettledMs));
}

void ServerClock::MarkRestSettled(DateTime nowLocal) {
    EnsureBooted();
    const std::int64_t nowMs = nowLocal.ToUnixMs();
    const std::scoped_lock guard(State().lock);
    if (nowMs <= State().restSettledMs) return;

    State().restSettledMs = nowMs;
    StoreMs(PREF_REST_SETTLED, nowMs);
}

bool ServerClock::ResetRestSettled(DateTime baselineLocal) {
    ClockState& state = State();
    const std::scoped_lock guard(state.lock);
    if (!state.trusted || state.resumeUnconfirmed) return false;

    state.restSettledMs = baselineLocal.ToUnixMs();
    StoreMs(PREF_REST_SETTLED, state.restSettledMs);
    return true;
}

}  // namespace vorlane
