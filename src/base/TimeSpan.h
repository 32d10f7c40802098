/*
 * Keeps a length of time as one signed 64-bit count of ticks, from which every component, total
 * and comparison is derived. The component getters cut the count down to whole units, while the
 * totals give the entire length as a fraction of one unit. Spans are small values: the arithmetic
 * builds new ones through FromTicks, and the compound operators assign such a result back.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

/// A length of time in ticks of 100 ns. It can be negative.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    // The int arguments are widened by the 64-bit constants, as one hour alone is 36,000,000,000
    // ticks. They need not stay below 60: (0, 90, 0) is an hour and a half.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan FromTicks(std::int64_t count) {
        TimeSpan span;
        span.ticks = count;
        return span;
    }
    // Rounded to the nearest tick; too large a value saturates.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr std::int64_t Ticks() const { return ticks; }

    // The components, each with the span's sign.
    constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    // Division cuts towards zero and the remainder takes the dividend's sign: -90 minutes give
    // Hours() -1 and Minutes() -30.
    constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return In(kTicksPerDay); }
    // Ninety minutes give 1.5 here, where Hours() gives 1.
    constexpr double TotalHours() const { return In(kTicksPerHour); }
    constexpr double TotalMinutes() const { return In(kTicksPerMinute); }
    constexpr double TotalSeconds() const { return In(kTicksPerSecond); }
    constexpr double TotalMilliseconds() const { return In(kTicksPerMillisecond); }

    /// "[-][d.]hh:mm:ss[.fffffff]" with no pattern; else `d`, `h`, `m`, `s` and `f` are replaced.
    std::string ToString(std::string_view pattern = {}) const;

    constexpr TimeSpan operator-() const { return FromTicks(-ticks); }
    // Plain 64-bit addition, so the sum must stay within the count's range, about 29,000 years
    // either way.
    constexpr TimeSpan operator+(TimeSpan other) const { return FromTicks(ticks + other.ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return FromTicks(ticks - other.ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // A double holds counts exactly up to 2^53 ticks, about 28.5 years; beyond that the last ticks
    // may be rounded.
    constexpr double In(std::int64_t unit) const { return static_cast<double>(ticks) / static_cast<double>(unit); }

    std::int64_t ticks = 0;
};

}  // namespace vorlane
