#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/Event.h"
#include "base/RunState.h"

namespace vorlane {

/// The "now" of every rule that must not follow the device's clock.
///
/// It learns the time from the `Date` header of HEAD requests and carries it forward on the monotonic clock. Until
/// it has, it answers with the device's time, held to 12 hours past the last time it trusted. Times are Unix
/// milliseconds unless they are dates. The readings never wait and are safe on any thread; the rest is for the main
/// thread. On the main thread the frame's first reading stands for the rest of the frame, unless what it rests on
/// changes (an anchor, a probe's failure, the background); under a virtual clock a reading stands until that clock
/// moves.
class ServerClock {
public:
    static constexpr const char* PREF_LAST_TRUSTED = "SC_LastTrustedUtcMs";
    static constexpr const char* PREF_REST_SETTLED = "SC_RestSettledUtcMs";
    /// How far the device may disagree with the anchor before that counts as skew.
    static constexpr std::int64_t SLACK_MS = 120'000;
    /// How far the device's time may run past the last trusted time.
    static constexpr std::int64_t OFFLINE_ALLOWANCE_MS = 43'200'000;
    static constexpr int PROBE_INTERVAL_SEC = 600;
    static constexpr int PROBE_RETRY_SEC = 60;
    static constexpr int PROBE_MIN_GAP_SEC = 20;
    static constexpr int PROBE_TIMEOUT_SEC = 5;
    static constexpr int WAIT_TIMEOUT_SEC = 8;

    /// The probes that were started on request. For diagnostics.
    static inline int DiscrepancyCount = 0;
    static inline const bool kRunKept = RunState::Keep(DiscrepancyCount);

    // ---- Readings ----

    /// @param trusted receives whether the answer rests on an anchor.
    static std::int64_t Snapshot(bool& trusted);
    static std::int64_t UtcNowMs();
    static DateTime UtcNow();
    /// In the device's time zone.
    static DateTime LocalNow();
    /// The local date as "yyyyMMdd", the form in which once-a-day rules store their day.
    static std::string Today();
    static bool Trusted();
    /// Server time minus device time at the last anchor.
    static std::int64_t DeviceOffsetMs();
    static std::int64_t DeviceUtcMs();

    // ---- Events, raised from the frame loop ----

    /// After the first anchor, and after one that moved the time by more than `SLACK_MS`.
    static Event<>& Synced();
    /// After every successful probe.
    static Event<>& Probed();

    // ---- Control ----

    /// Starts probing. Runs once, when the game starts.
    static void Boot();
    /// Loads the stored marks, once.
    static void EnsureBooted();
    /// Asks for a probe as soon as `PROBE_MIN_GAP_SEC` allows.
    static void RequestProbe();
    /// Calls back when the next probe has ended, well or not, and after `WAIT_TIMEOUT_SEC` at the latest.
    static void AfterResumeSync(std::function<void()> callback);
    /// Adopts a server time. @param source names the reason, for the log.
    static void Anchor(std::int64_t serverUtcMs, std::string_view source);
    /// Stores the time, if it is trusted.
    static void Persist(bool flush);
    /// Drops every reading, anchor and listener of this process, as a new start has none; the stored marks stay and
    /// are loaded again. For a process that runs the game several times, as a program of tests does.
    static void Forget();

    // ---- The instant up to which rest has been paid ----

    /// The later of `quitLocal` and the mark.
    static DateTime RestStart(DateTime quitLocal);
    /// Moves the mark forward, never back.
    static void MarkRestSettled(DateTime nowLocal);
    /// Moves the mark either way, but only while the time is trusted and confirmed.
    static bool ResetRestSettled(DateTime baselineLocal);

private:
    friend class ClockProber;

    static void MarkResumed();
    static std::int64_t LastTrustedMs();
    static bool TakeProbeRequest();
    static bool LastProbeFailed();
    static void SetLastProbeFailed(bool failed);
};

}  // namespace vorlane
