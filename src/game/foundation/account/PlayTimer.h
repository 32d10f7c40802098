#pragma once

#include <functional>
#include <thread>

#include "base/TimeSpan.h"

namespace vorlane {

/// Calls a function once a second for as long as it lives, on a thread of its own.
/// Under a virtual clock it uses no thread and ticks from Poll, so that a run repeats exactly.
class PlayTimer {
public:
    explicit PlayTimer(std::function<void()> onTick);

    /// Call it every frame.
    void Poll();

private:
    void Run(const std::stop_token& stop) const;

    std::function<void()> tick;
    TimeSpan nextTick;
    std::jthread thread;
};

}  // namespace vorlane
