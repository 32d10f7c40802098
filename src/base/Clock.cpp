/*
 * Answers questions about time either from the system's clocks or from a source set in their
 * place. Clock's readings consult currentSource and fall back to the system when it is null. A
 * VirtualClock installs itself when made and puts the earlier source back when destroyed, if it is
 * still the one in use. Changes of source and of virtual readings raise the revision.
 */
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
    // The kind is forced to UTC because converting a local time would ask Clock for its offset and
    // so come back here without end.
    const std::time_t seconds = utc.WithKind(DateTimeKind::Utc).ToUnixSeconds();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    // Whole minutes, as the ISO form has them: a zone's oldest offsets include seconds.
    return TimeSpan::FromTicks(local.tm_gmtoff / 60 * TimeSpan::kTicksPerMinute);
}

/// Null for the system's clocks.
std::atomic<TimeSource*> currentSource = nullptr;
std::atomic<std::uint64_t> revision = 0;
std::atomic<bool> virtualSource = false;

/// Makes `source` the one in use; the flag first, so that a reader that finds the new revision finds the new flag.
void Install(TimeSource* source) {
    virtualSource = dynamic_cast<VirtualClock*>(source) != nullptr;
    ++revision;
}

}  // namespace

DateTime Clock::UtcNow() {
    // Loaded once, so a concurrent SetSource cannot turn the pointer null between the test and the
    // call.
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
    TimeSource* const before = currentSource.exchange(source);
    Install(source);
    return before;
}

std::uint64_t Clock::Revision() {
    return revision.load(std::memory_order_acquire);
}

bool Clock::IsVirtual() {
    return virtualSource.load(std::memory_order_acquire);
}

VirtualClock* Clock::Virtual() {
    return dynamic_cast<VirtualClock*>(currentSource.load());
}

VirtualClock::VirtualClock() : VirtualClock(DateTime(2025, 1, 15, 12)) {}

// The member previous is declared last, so the readings are set before SetSource lets other
// threads see this clock.
VirtualClock::VirtualClock(DateTime utcStart, TimeSpan utcOffset)
    : wallTicks(utcStart.Ticks()), offsetTicks(utcOffset.Ticks()), previous(Clock::SetSource(this)) {}

VirtualClock::~VirtualClock() {
    // A failed exchange overwrites its expected value, hence the copy of this. A source set since
    // then stays in use.
    TimeSource* self = this;
    if (currentSource.compare_exchange_strong(self, previous)) Install(previous);
}

void VirtualClock::Advance(TimeSpan span) {
    wallTicks += span.Ticks();
    // A negative span takes the wall clock back but adds 0 here, as monotonic time must not fall.
    monotonicTicks += std::max<std::int64_t>(span.Ticks(), 0);
    ++revision;
}

void VirtualClock::SetUtcNow(DateTime utc) {
    // Stored before the revision rises, so a reader that sees the new revision finds the new time.
    wallTicks = utc.Ticks();
    ++revision;
}

void VirtualClock::SetUtcOffset(TimeSpan offset) {
    offsetTicks = offset.Ticks();
    ++revision;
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
