#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Routine.h"

namespace vorlane {

class CloudSyncManager;

/// Watches server 1's commit in two steps for a device whose every upload is skipped as stale.
///
/// When the version ahead is provably the device's own, it adopts that version and uploads again. When the staleness
/// lasts, it stops the game and restarts it, so that sign-in can put the choice to the player.
class SaveStallGuard {
public:
    explicit SaveStallGuard(CloudSyncManager& sync) : sync(sync) {}

    static void FetchStallConfig();
    /// The user to whom the guard's state and records belong.
    static std::string StallUid();
    static void StallClearKeys();

    // What the commit reports. `uidAtStart` is StallUid as of the upload's start.
    static void StallNoteCommit(const std::string& uidAtStart, std::int64_t committedVer, std::int64_t clientTs);
    void StallNoteUploadOk(const std::string& uidAtStart, std::int64_t clientTs);
    void StallOnStale(std::int64_t seenCloudVer, std::int64_t myBaseVer);

    /// Once a frame.
    void StallTick();
    bool StallStopped() const { return state._stallStopped; }

private:
    /// One look at the cloud save and its session.
    struct StallRead {
        bool ok = false;
        std::int64_t sver = 0;
        std::int64_t clientTs = 0;
        std::int64_t ts = 0;
        std::string sid;

        bool operator==(const StallRead&) const = default;
    };

    /// What a reset forgets. Times are real seconds since the start.
    struct State {
        std::optional<double> _stallFirstStaleAt;
        std::optional<double> _stallLastStaleAt;
        bool _stallProbeRunning = false;
        int _stallProbeCount = 0;
        std::optional<double> _stallLastProbeAt;
        bool _stallStopping = false;
        bool _stallStopped = false;
        int _stallStopTries = 0;
    };

    bool StallEligibleNow() const;
    void StallResetState();

    Routine CoStallProbe(double delay, std::string uid, int gen);
    static Routine CoStallRead(std::string uid, StallRead* read);
    bool StallProbeStillValid(int gen) const;
    bool StallIsMine(const StallRead& read, const std::string& uid) const;

    bool IsStopDue(double now) const;
    bool MayStopNow() const;
    Routine CoStallStop(int gen);
    void StallRestart();

    CloudSyncManager& sync;
    State state;
    int _stallGen = 0;  ///< Each reset makes the running probes and stops obsolete.
    std::string _stallUidSeen;
    double _stallTickAt = 0;
    float _stallPrevScale = 1;
};

}  // namespace vorlane
