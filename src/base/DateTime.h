#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/Enum.h"
#include "base/TimeSpan.h"

namespace vorlane {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

VORLANE_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

/// A date and time of day in ticks of 100 ns since 1 January of year 1, with the zone it is meant in.
///
/// Comparison and subtraction look at the ticks alone, never at the kind. Arithmetic stops at
/// MinValue and MaxValue. The current time comes from Clock.
class DateTime {
public:
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    /// Throws std::out_of_range for a date that does not exist; see TryCreate.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind zone = DateTimeKind::Unspecified);
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             DateTimeKind zone = DateTimeKind::Unspecified);

    static constexpr DateTime FromTicks(std::int64_t count, DateTimeKind zone = DateTimeKind::Unspecified) {
        DateTime time;
        time.ticks = count < 0 ? 0 : (count > kMaxTicks ? kMaxTicks : count);
        time.kind = zone;
        return time;
    }
    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return FromTicks(kMaxTicks); }
    static constexpr DateTime UnixEpoch() { return FromTicks(kUnixEpochTicks, DateTimeKind::Utc); }

    /// A UTC time.
    static DateTime FromUnixMs(std::int64_t milliseconds);
    /// A time that is not UTC is taken as local.
    std::int64_t ToUnixMs() const;
    std::int64_t ToUnixSeconds() const;

    /// The packed form: bit 63 marks a local time, stored as UTC ticks, and bit 62 a UTC time.
    std::int64_t ToBinary() const;
    static std::optional<DateTime> FromBinary(std::int64_t packed);

    /// "2025-03-09T14:05:00.25+09:00": no trailing zeros; "Z" for UTC, no suffix for no kind.
    std::string ToIso() const;
    /// Reads "yyyy-M-d" (or with '/' or '.') or "M/d/yyyy", then an optional "[T]H:mm[:ss[.f]]", then an
    /// optional zone. "Z" gives a UTC time, an offset a local one, no zone a time of no kind.
    static std::optional<DateTime> Parse(std::string_view text);
    /// As Parse, always giving UTC. Text with no zone is read at `assumedOffset` from UTC.
    static std::optional<DateTime> ParseUtc(std::string_view text, TimeSpan assumedOffset = {});
    /// Reads text that matches a pattern of `yyyy MM dd HH mm ss`, such as "yyyyMMdd".
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);
    /// Reads "Sun, 09 Mar 2025 05:05:00 GMT", which ToString("r") writes.
    static std::optional<DateTime> ParseHttpDate(std::string_view text);
    /// Patterns of `y M d H h m s f F t z K` with quoted or escaped literals, or "o", "s", "u", "r".
    std::string ToString(std::string_view pattern = {}) const;

    constexpr std::int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    vorlane::DayOfWeek DayOfWeek() const;
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::kTicksPerDay); }
    /// Midnight at the start of this day.
    constexpr DateTime Date() const { return FromTicks(ticks - TimeOfDay().Ticks(), kind); }

    static int DaysInMonth(int year, int month);

    DateTime AddTicks(std::int64_t count) const;
    DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const;

    /// The same ticks under another kind.
    constexpr DateTime WithKind(DateTimeKind zone) const { return FromTicks(ticks, zone); }
    /// A time of no kind is taken as UTC.
    DateTime ToLocalTime() const;
    /// A time of no kind is taken as local.
    DateTime ToUniversalTime() const;

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(ticks - other.ticks); }
    constexpr bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

private:
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

std::ostream& operator<<(std::ostream& out, const DateTime& time);

}  // namespace vorlane
