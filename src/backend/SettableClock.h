#pragma once

#include <atomic>
#include <cstdint>

namespace vorlane::backend {

/// A server clock for tests and scripts: it starts at a given time, runs on at real speed from there, and is moved on
/// when they say. It never goes back, so that nothing the server stamps comes before what it stamped already. Safe on
/// any thread.
class SettableClock {
public:
    /// @param startMs the time to start from, in Unix milliseconds.
    explicit SettableClock(int64_t startMs);

    int64_t Now() const;
    /// Moves the clock on to `ms`, or leaves it where it is if it has passed `ms` already. Gives the time it then
    /// shows.
    int64_t MoveTo(int64_t ms);

private:
    /// The clock less the monotonic clock, which setting the machine's date does not move.
    std::atomic<int64_t> offsetMs;
};

}  // namespace vorlane::backend
