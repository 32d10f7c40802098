/*
 * Asks a list of endpoints for the server's time, one after another, and hands the first usable
 * answer to ServerClock as its anchor. OnFrame decides when a probe is due, AskEndpoint goes on to
 * the next endpoint from the callback of the one that failed, and FinishProbe ends the probe and
 * releases the waiters. Successes are only flagged along the way; OnFrame raises the events.
 */
#include "game/foundation/clock/ClockProber.h"

#include <cstdlib>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/foundation/clock/ServerClock.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

/// The `Date` header drops the fraction of its second, which is half a second on average.
constexpr std::int64_t kHeaderRoundingMs = 500;
constexpr std::int64_t kStaleToleranceMs = 2000;
constexpr double kPersistSeconds = 60;

// The changing query keeps a cache from answering with an old date. A URL that has a query, such
// as one ending in `?shallow=true`, gets `&_sc=`, any other `?_sc=`.
std::string WithCacheBreaker(const std::string& url) {
    return Concat(url, Contains(url, "?") ? '&' : '?', "_sc=", ToLower(ToText(Clock::UtcNow().Ticks(), "X")));
}

void Raise(Event<>& event) {
    Errors::Guard("a server clock event", [&event] { event.Raise(); });
}

}  // namespace

void ClockProber::EnsureInstance() {
    if (!Instance) Instance = Scene::AddPersistent<ClockProber>("ServerClock");
}

std::vector<std::string> ClockProber::ProbeUrls() {
    const char* fallback = std::getenv("VORLANE_CLOCK_URL");
    return {Cloud::Url("/.json?shallow=true"), fallback ? fallback : Cloud::Url("/generate_204")};
}

std::optional<std::int64_t> ClockProber::TimeOfAnswer(const HttpResponse& answer, std::int64_t roundTripMs,
                                                      std::int64_t lastTrustedMs) {
    if (!answer.Answered() || answer.Header("Age").value_or("0") != "0") return std::nullopt;
    const std::optional<DateTime> date = DateTime::ParseHttpDate(answer.Header("Date").value_or(""));
    if (!date) return std::nullopt;

    // With a date of 10:00:00 and a round trip of 80 ms, this gives 10:00:00.540.
    const std::int64_t timeMs = date->ToUnixMs() + roundTripMs / 2 + kHeaderRoundingMs;
    if (timeMs + kStaleToleranceMs < lastTrustedMs) return std::nullopt;
    return timeMs;
}

void ClockProber::SyncThen(std::function<void()> callback) {
    ServerClock::MarkResumed();
    waiters.push_back(std::move(callback));
    waitDeadline = Time::RealSinceStart() + ServerClock::WAIT_TIMEOUT_SEC;
    Probe("resume");
}

void ClockProber::AnnounceSync() {
    syncedPending = true;
}

// ---- Hooks ----

void ClockProber::OnStart() {
    Probe("boot");
    connection = Cloud::Database().Listen(CloudDatabase::kConnectedPath, [](const CloudResult& connected) {
        if (connected.value.AsBool()) ServerClock::RequestProbe();
    });
}

void ClockProber::OnFrame() {
    const double now = Time::RealSinceStart();
    if (!probing) ProbeIfDue(now);
    if (!waiters.empty() && now > waitDeadline) FlushWaiters();

    // Each flag is cleared before its event is raised, so a listener that sets it again is heard
    // on the next frame.
    const bool synced = std::exchange(syncedPending, false);
    if (synced) Raise(ServerClock::Synced());
    if (std::exchange(probedPending, false)) Raise(ServerClock::Probed());

    if (synced || now - lastPersistAt > kPersistSeconds) {
        lastPersistAt = now;
        ServerClock::Persist(false);
    }
}

void ClockProber::OnAppPause(bool paused) {
    if (paused) {
        ServerClock::Persist(true);
    } else {
        ServerClock::MarkResumed();
        Probe("resume");
    }
}

void ClockProber::OnAppQuit() {
    ServerClock::Persist(true);
}

// ---- Probing ----

void ClockProber::ProbeIfDue(double now) {
    const double sinceLast = now - lastProbeAt;
    const bool retrying = ServerClock::LastProbeFailed();
    // The gap is tested first because taking the request clears it: the other way round, a request
    // made too early would be lost.
    if (sinceLast > ServerClock::PROBE_MIN_GAP_SEC && ServerClock::TakeProbeRequest()) {
        ++ServerClock::DiscrepancyCount;
        Probe("skew");
    } else if (sinceLast > (retrying ? ServerClock::PROBE_RETRY_SEC : ServerClock::PROBE_INTERVAL_SEC)) {
        Probe(retrying ? "retry" : "periodic");
    }
}

void ClockProber::Probe(const char* reason) {
    // A call during a probe starts nothing; callers already waiting are released when the running
    // one ends.
    if (std::exchange(probing, true)) return;
    lastProbeAt = Time::RealSinceStart();
    AskEndpoint(0, reason);
}

void ClockProber::AskEndpoint(std::size_t endpoint, const char* reason) {
    const std::vector<std::string> urls = ProbeUrls();
    if (endpoint == urls.size()) return FinishProbe(false);

    // Each endpoint gets its own stopwatch, so the time lost on a failed one does not count
    // towards the next round trip.
    const auto onAnswer = [this, endpoint, reason, roundTrip = Stopwatch()](const HttpResponse& answer) {
        const auto timeMs = TimeOfAnswer(answer, roundTrip.ElapsedMs(), ServerClock::LastTrustedMs());
        if (!timeMs) return AskEndpoint(endpoint + 1, reason);
        // Anchored before the probe is finished, so that the waiters already read the new time.
        ServerClock::Anchor(*timeMs, reason);
        FinishProbe(true);
    };
    Cloud::Http().Head(WithCacheBreaker(urls[endpoint]), ServerClock::PROBE_TIMEOUT_SEC, Bind(onAnswer));
}

void ClockProber::FinishProbe(bool anchored) {
    ServerClock::SetLastProbeFailed(!anchored);
    probing = false;
    probedPending |= anchored;
    FlushWaiters();
}

void ClockProber::FlushWaiters() {
    // The list is emptied before the calls, so a waiter may queue another without disturbing the
    // loop.
    for (const auto& waiter : std::exchange(waiters, {})) Errors::Guard("waiting for the server clock", waiter);
}

}  // namespace vorlane
