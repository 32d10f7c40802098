/*
 * Implements dates and spans as whole counts of ticks, the dates counted from the start of year 1
 * and marked as UTC, local or unspecified. Calendar fields come from std::chrono by way of day
 * counts, and conversions between zones ask Clock for the offset. AddTicks and the subtraction of
 * a span saturate at the integer limits, while TryCreate refuses dates and times of day that do
 * not exist.
 */
#include "base/DateTime.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Numbers.h"

namespace vorlane {
namespace {

constexpr int kMaxYear = 9999;
constexpr int kMonthsPerYear = 12;
constexpr std::int64_t kDaysBeforeUnixEpoch = DateTime::kUnixEpochTicks / TimeSpan::kTicksPerDay;

constexpr std::uint64_t kLocalFlag = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcFlag = std::uint64_t{1} << 62;
// The low 62 bits hold ticks; the two above them carry the kind in ToBinary and FromBinary.
constexpr std::uint64_t kTicksMask = kUtcFlag - 1;

std::chrono::year_month_day CalendarDateOf(std::int64_t ticks) {
    return std::chrono::sys_days(std::chrono::days(ticks / TimeSpan::kTicksPerDay - kDaysBeforeUnixEpoch));
}

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

/// The offset of the zone at a local time. A time that a clock change skips or repeats takes a neighbour's.
TimeSpan OffsetAtLocal(DateTime local) {
    // The offset depends on the UTC time, which is not yet known, so a first guess reads the local
    // time as UTC. In a zone that goes from +1 to +2 hours at 01:00 UTC, local 01:30 first finds
    // +2, which leads to 23:30 UTC the day before, and there the right +1.
    const DateTime asUtc = local.WithKind(DateTimeKind::Utc);
    return Clock::UtcOffsetAt(asUtc - Clock::UtcOffsetAt(asUtc));
}

TimeSpan SpanOf(double count, std::int64_t unit) {
    return TimeSpan::FromTicks(RoundToInt64(count * static_cast<double>(unit)));
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    // The whole part is scaled apart: a Unix time in ticks has more digits than a double.
    const std::int64_t whole = TruncToInt64(milliseconds);
    const TimeSpan rest = SpanOf(milliseconds - static_cast<double>(whole), kTicksPerMillisecond);
    return FromTicks(SaturatingAdd(SaturatingMul(whole, kTicksPerMillisecond), rest.Ticks()));
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromMilliseconds(seconds * 1000);
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SpanOf(minutes, kTicksPerMinute);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return SpanOf(hours, kTicksPerHour);
}

TimeSpan TimeSpan::FromDays(double days) {
    return SpanOf(days, kTicksPerDay);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind zone) {
    const std::optional<DateTime> time = TryCreate(year, month, day, hour, minute, second, zone);
    if (!time) throw std::out_of_range("no such date or time of day");
    *this = *time;
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind zone) {
    // 29 February 2025 fails here because DaysInMonth gives 28. Hour 24 and second 60 fail below.
    const bool dateExists =
        InRange(year, 1, kMaxYear) && InRange(month, 1, kMonthsPerYear) && InRange(day, 1, DaysInMonth(year, month));
    const bool timeExists = InRange(hour, 0, 23) && InRange(minute, 0, 59) && InRange(second, 0, 59);
    if (!dateExists || !timeExists) return std::nullopt;

    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    const std::int64_t days = date.time_since_epoch().count() + kDaysBeforeUnixEpoch;
    return FromTicks(days * TimeSpan::kTicksPerDay + TimeSpan(hour, minute, second).Ticks(), zone);
}

DateTime DateTime::FromUnixMs(std::int64_t milliseconds) {
    return UnixEpoch().AddTicks(SaturatingMul(milliseconds, TimeSpan::kTicksPerMillisecond));
}

std::int64_t DateTime::ToUnixMs() const {
    // Rounds down, not toward zero, so one tick before 1970 gives -1 rather than 0.
    return FloorDiv(ToUniversalTime().ticks - kUnixEpochTicks, TimeSpan::kTicksPerMillisecond);
}

std::int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(ToUnixMs(), 1000);
}

std::int64_t DateTime::ToBinary() const {
    // Unspecified and UTC times keep their ticks. A local one is stored as UTC, so that FromBinary
    // finds the same moment even when the zone has changed in between.
    if (kind == DateTimeKind::Unspecified) return ticks;
    if (kind == DateTimeKind::Utc) return static_cast<std::int64_t>(ticks | kUtcFlag);
    // East of Greenwich the first hours of year 1 have negative UTC ticks, which wrap within the mask.
    const auto utcTicks = static_cast<std::uint64_t>(ticks - OffsetAtLocal(*this).Ticks());
    return static_cast<std::int64_t>((utcTicks & kTicksMask) | kLocalFlag);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t packed) {
    const auto bits = static_cast<std::uint64_t>(packed);
    auto stored = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kLocalFlag) == 0) {
        if (stored > kMaxTicks) return std::nullopt;
        return FromTicks(stored, (bits & kUtcFlag) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    }

    constexpr auto kWrap = static_cast<std::int64_t>(kUtcFlag);
    // Undoes the wrap made in ToBinary: a value within a day of the mask's top stands for slightly
    // negative UTC ticks.
    if (stored > kWrap - TimeSpan::kTicksPerDay) stored -= kWrap;
    // West of Greenwich the last hours of year 9999 have UTC ticks past the maximum, hence the
    // extra day.
    if (stored > kMaxTicks + TimeSpan::kTicksPerDay) return std::nullopt;
    const TimeSpan offset = Clock::UtcOffsetAt(FromTicks(stored, DateTimeKind::Utc));
    return FromTicks(stored + offset.Ticks(), DateTimeKind::Local);
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDateOf(ticks).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDateOf(ticks).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDateOf(ticks).day()));
}

int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

// Counts from Sunday as 0. 1 January 1970 lies 719162 days after the first day, and 719163 % 7 is
// 4, a Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // The first day of year 1 was a Monday.
    return static_cast<vorlane::DayOfWeek>((ticks / TimeSpan::kTicksPerDay + 1) % 7);
}

int DateTime::DaysInMonth(int year, int month) {
    // Zero days means that no day passes the check in TryCreate.
    if (!InRange(month, 1, kMonthsPerYear)) return 0;
    return static_cast<int>(static_cast<unsigned>((std::chrono::year(year) / month / std::chrono::last).day()));
}

DateTime DateTime::AddTicks(std::int64_t count) const {
    return FromTicks(SaturatingAdd(ticks, count), kind);
}

DateTime DateTime::operator-(TimeSpan span) const {
    return FromTicks(SaturatingSub(ticks, span.Ticks()), kind);
}

DateTime DateTime::AddMonths(int count) const {
    // Months are numbered from year 0, so that one division gives both year and month. 31 January
    // 2025 plus 1 is 24301, which is year 2025 with remainder 1, February, and the day is then cut
    // from 31 to 28. The 64-bit count keeps a large argument from overflowing.
    const std::int64_t months = std::int64_t{Year()} * kMonthsPerYear + (Month() - 1) + count;
    // A number under 12 would fall in year 0 or earlier, before the first date there is.
    if (months < kMonthsPerYear) return MinValue().WithKind(kind);
    if (months / kMonthsPerYear > kMaxYear) return MaxValue().WithKind(kind);

    const auto year = static_cast<int>(months / kMonthsPerYear);
    const auto month = static_cast<int>(months % kMonthsPerYear) + 1;
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))).WithKind(kind) + TimeOfDay();
}

DateTime DateTime::AddYears(int count) const {
    // 29 February lands on the 28th when the target year is no leap year, as AddMonths cuts the
    // day.
    return AddMonths(SaturatingMul(count, kMonthsPerYear));
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // An unspecified time is taken as UTC here but as local in ToUniversalTime, so for such a time
    // the two do not undo each other.
    return (*this + Clock::UtcOffsetAt(WithKind(DateTimeKind::Utc))).WithKind(DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    return (*this - OffsetAtLocal(*this)).WithKind(DateTimeKind::Utc);
}

std::ostream& operator<<(std::ostream& out, const DateTime& time) {
    return out << time.ToIso();
}

}  // namespace vorlane
