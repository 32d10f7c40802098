#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/cloud/CloudResult.h"
#include "platform/cloud/HttpClient.h"

namespace vorlane {

/// ServerClock's part in the frame loop: it decides when to ask for the time, asks, and raises the clock's events.
class ClockProber : public Component {
public:
    static inline Ref<ClockProber> Instance;

    static void EnsureInstance();

    /// The endpoints, in the order they are tried. The environment variable VORLANE_CLOCK_URL replaces the second
    /// one by any address that answers HEAD with a `Date` header.
    static std::vector<std::string> ProbeUrls();
    /// The server's time at the end of a request that took `roundTripMs`. Nothing for an answer that came from a
    /// cache, has no date, or is older than a time already trusted.
    static std::optional<std::int64_t> TimeOfAnswer(const HttpResponse& answer, std::int64_t roundTripMs,
                                                    std::int64_t lastTrustedMs);

    /// Probes as after a resume, and calls back when that ends or takes too long.
    void SyncThen(std::function<void()> callback);
    /// Raises `Synced` and stores the time on the next frame.
    void AnnounceSync();

    void OnStart() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    void ProbeIfDue(double now);
    void Probe(const char* reason);
    void AskEndpoint(std::size_t endpoint, const char* reason);
    void FinishProbe(bool anchored);
    void FlushWaiters();

    CloudListener connection;
    std::vector<std::function<void()>> waiters;
    double waitDeadline = 0;
    double lastProbeAt = -std::numeric_limits<double>::infinity();
    double lastPersistAt = 0;
    bool probing = false;
    bool syncedPending = false;
    bool probedPending = false;
};

}  // namespace vorlane
