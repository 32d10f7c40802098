#include "base/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace vorlane {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;

template <class StandardClock>
std::int64_t TicksOf() {
    return std::chrono::duration_cast<Ticks>(StandardClock::now().time_since_epoch()).count();
}

TimeSpan SystemOffsetAt(DateTime utc) {
    const std::time_t seconds = utc.WithKind(DateTimeKind::Utc).ToUnixSeconds();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    // Whole minutes, as the ISO form has them: a zone's oldest offsets include seconds.
    return TimeSpan::FromTicks(local.tm_gmtoff / 60 * TimeSpan::kTicksPerMinute);
}

/// Null for the system's clocks.
std::atomic<TimeSource*> currentSource = nullptr;

}  // namespace

DateTime Clock::UtcNow() {
    if (const TimeSource* source = currentSource) return source->UtcNow();
    return DateTime::UnixEpoch().AddTicks(TicksOf<std::chrono::system_clock>());
}

DateTime Clock::Now() {
    return UtcNow().ToLocalTime();
}

std::int64_t Clock::UnixMs() {
    return UtcNow().ToUnixMs();
}

TimeSpan Clock::Monotonic() {
    if (const TimeSource* source = currentSource) return source->Monotonic();
    return TimeSpan::FromTicks(TicksOf<std::chrono::steady_clock>());
}

TimeSpan Clock::UtcOffsetAt(DateTime utc) {
    if (const TimeSource* source = currentSource) return source->UtcOffsetAt(utc);
    return SystemOffsetAt(utc);
}

TimeSource* Clock::SetSource(TimeSource* source) {
    return currentSource.exchange(source);
}

VirtualClock* Clock::Virtual() {
    return dynamic_cast<VirtualClock*>(currentSource.load());
}

VirtualClock::VirtualClock() : VirtualClock(DateTime(2025, 1, 15, 12)) {}

VirtualClock::VirtualClock(DateTime utcStart, TimeSpan utcOffset)
    : wallTicks(utcStart.Ticks()), offsetTicks(utcOffset.Ticks()), previous(Clock::SetSource(this)) {}

VirtualClock::~VirtualClock() {
    TimeSource* self = this;
    currentSource.compare_exchange_strong(self, previous);
}

void VirtualClock::Advance(TimeSpan span) {
    wallTicks += span.Ticks();
    monotonicTicks += std::max<std::int64_t>(span.Ticks(), 0);
}

void VirtualClock::SetUtcNow(DateTime utc) {
    wallTicks = utc.Ticks();
}

void VirtualClock::SetUtcOffset(TimeSpan offset) {
    offsetTicks = offset.Ticks();
}

DateTime VirtualClock::UtcNow() const {
    return DateTime::FromTicks(wallTicks, DateTimeKind::Utc);
}

TimeSpan VirtualClock::Monotonic() const {
    return TimeSpan::FromTicks(monotonicTicks);
}

TimeSpan VirtualClock::UtcOffsetAt(DateTime) const {
    return TimeSpan::FromTicks(offsetTicks);
}

}  // namespace vorlane
