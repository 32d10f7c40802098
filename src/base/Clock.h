#pragma once

#include <atomic>
#include <cstdint>

#include "base/DateTime.h"

namespace vorlane {

/// Where Clock gets its answers. Called from any thread.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual DateTime UtcNow() const = 0;
    virtual TimeSpan Monotonic() const = 0;
    virtual TimeSpan UtcOffsetAt(DateTime utc) const = 0;
};

/// The one door to the device's wall clock, monotonic clock and time zone. Safe on any thread.
class Clock {
public:
    static DateTime UtcNow();
    /// The wall clock in the device's zone.
    static DateTime Now();
    static std::int64_t UnixMs();

    /// Time since an arbitrary start. It never goes back, and setting the wall clock does not move it.
    static TimeSpan Monotonic();
    static std::int64_t MonotonicMs() { return Monotonic().Ticks() / TimeSpan::kTicksPerMillisecond; }
    static double MonotonicSeconds() { return Monotonic().TotalSeconds(); }

    /// How far the device's zone is ahead of UTC at that moment.
    static TimeSpan UtcOffsetAt(DateTime utc);

    /// Replaces the source, or with null returns to the system's. Gives the one set before.
    static TimeSource* SetSource(TimeSource* source);
    /// The virtual clock in use, or null when time is real.
    static class VirtualClock* Virtual();
    /// Moves with every change of the source and of a virtual clock's readings, so that an answer worked out from
    /// the virtual clock can be kept until it moves. The real clocks move without it.
    static std::uint64_t Revision();
    /// Whether the source is a virtual clock: `Virtual` without its lookup, for a reading that asks every time.
    static bool IsVirtual();
};

/// Time that moves only when told to. It is Clock's source for as long as it lives.
class VirtualClock final : public TimeSource {
public:
    /// Starts at noon UTC on Wednesday 15 January 2025, in a zone with no offset.
    VirtualClock();
    explicit VirtualClock(DateTime utcStart, TimeSpan utcOffset = {});
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    /// Lets time pass, on both clocks.
    void Advance(TimeSpan span);
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    /// Sets the wall clock alone, as a player changing the device's date does.
    void SetUtcNow(DateTime utc);
    void SetUtcOffset(TimeSpan offset);

    DateTime UtcNow() const override;
    TimeSpan Monotonic() const override;
    TimeSpan UtcOffsetAt(DateTime utc) const override;

private:
    std::atomic<std::int64_t> wallTicks;
    std::atomic<std::int64_t> monotonicTicks = 0;
    std::atomic<std::int64_t> offsetTicks;
    TimeSource* previous;
};

/// Measures monotonic time from its making or its last Restart.
class Stopwatch {
public:
    void Restart() { start = Clock::Monotonic(); }
    TimeSpan Elapsed() const { return Clock::Monotonic() - start; }
    std::int64_t ElapsedMs() const { return Elapsed().Ticks() / TimeSpan::kTicksPerMillisecond; }

private:
    TimeSpan start = Clock::Monotonic();
};

}  // namespace vorlane
