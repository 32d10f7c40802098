#include "game/foundation/account/PlayTimer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/Clock.h"

namespace vorlane {

namespace {

constexpr TimeSpan kPeriod(0, 0, 1);

}  // namespace

PlayTimer::PlayTimer(std::function<void()> onTick) : tick(std::move(onTick)), nextTick(Clock::Monotonic() + kPeriod) {
    if (!Clock::Virtual()) thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

void PlayTimer::Poll() {
    if (thread.joinable()) return;
    const TimeSpan now = Clock::Monotonic();
    if (now < nextTick) return;

    // A jump of the clock is time away, not time played: the ticks it skipped are not made up.
    nextTick += kPeriod;
    if (nextTick <= now) nextTick = now + kPeriod;
    tick();
}

void PlayTimer::Run(const std::stop_token& stop) const {
    std::mutex mutex;
    std::condition_variable_any sleeper;
    std::unique_lock lock(mutex);
    while (!sleeper.wait_for(lock, stop, std::chrono::seconds(1), [&stop] { return stop.stop_requested(); })) tick();
}

}  // namespace vorlane
