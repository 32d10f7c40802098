/*
 * Tells the time as the monotonic clock plus one atomic offset that only grows, so no lock is
 * needed.
 */
#include "backend/SettableClock.h"

#include "base/Clock.h"

namespace vorlane::backend {

SettableClock::SettableClock(int64_t startMs) : offsetMs(startMs - Clock::MonotonicMs()) {}

int64_t SettableClock::Now() const {
    return Clock::MonotonicMs() + offsetMs.load();
}

int64_t SettableClock::MoveTo(int64_t ms) {
    int64_t offset = offsetMs.load();
    for (;;) {
        const int64_t wanted = ms - Clock::MonotonicMs();
        if (wanted <= offset) return Clock::MonotonicMs() + offset;
        // A failed exchange reloads `offset`, so the next round compares with another caller's
        // move.
        if (offsetMs.compare_exchange_weak(offset, wanted)) return ms;
    }
}

}  // namespace vorlane::backend
