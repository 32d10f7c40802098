#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "base/TimeSpan.h"

namespace vorlane {

/// Calls a function once a second for as long as it lives, on a thread of its own.
/// Under a virtual clock it uses no thread and ticks from Poll, so that a run repeats exactly.
class PlayTimer {
public:
    explicit PlayTimer(std::function<void()> onTick);
    ~PlayTimer();
    PlayTimer(const PlayTimer&) = delete;
    PlayTimer& operator=(const PlayTimer&) = delete;

    /// Call it every frame.
    void Poll();

    /// The seconds from now until the next tick of the timer made last, for what shows its ticks and would sleep
    /// until then; infinite while none lives. A thread's tick may come a little later.
    static double SecondsToNextTick();

private:
    void Run(const std::stop_token& stop);

    std::function<void()> tick;
    TimeSpan nextTick;
    /// On the thread: when its last tick ended, in ticks of the monotonic clock. Its next wait starts then.
    std::atomic<std::int64_t> tickEnded = 0;
    std::jthread thread;
};

}  // namespace vorlane
