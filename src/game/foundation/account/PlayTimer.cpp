#include "game/foundation/account/PlayTimer.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "base/Clock.h"

namespace vorlane {

namespace {

constexpr TimeSpan kPeriod(0, 0, 1);

/// The timer made last: the account's.
std::atomic<const PlayTimer*> latest = nullptr;

}  // namespace

PlayTimer::PlayTimer(std::function<void()> onTick)
    : tick(std::move(onTick)), nextTick(Clock::Monotonic() + kPeriod), tickEnded(Clock::Monotonic().Ticks()) {
    if (!Clock::Virtual()) thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    latest = this;
}

PlayTimer::~PlayTimer() {
    const PlayTimer* self = this;
    latest.compare_exchange_strong(self, nullptr);
}

double PlayTimer::SecondsToNextTick() {
    // Main thread only, where timers are made and go.
    const PlayTimer* timer = latest.load();
    if (timer == nullptr) return std::numeric_limits<double>::infinity();
    const TimeSpan next =
        timer->thread.joinable() ? TimeSpan::FromTicks(timer->tickEnded.load()) + kPeriod : timer->nextTick;
    return (next - Clock::Monotonic()).TotalSeconds();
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

void PlayTimer::Run(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any sleeper;
    std::unique_lock lock(mutex);
    while (!sleeper.wait_for(lock, stop, std::chrono::seconds(1), [&stop] { return stop.stop_requested(); })) {
        tick();
        tickEnded = Clock::Monotonic().Ticks();
    }
}

}  // namespace vorlane
