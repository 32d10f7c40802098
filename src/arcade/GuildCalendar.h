#pragma once

#include <cstdint>

/// The guild's calendar, which the devices and the server keep alike: days from midnight in UTC+9, weeks from Monday,
/// and the weekly hours in which the boss is closed for its settlement.
namespace vorlane::GuildCalendar {

inline constexpr std::int64_t kHourMs = 3'600'000;
inline constexpr std::int64_t kDayMs = 86'400'000;
inline constexpr std::int64_t kKstOffsetMs = 9 * kHourMs;

/// Day 0 is 1970-01-01 in UTC+9.
std::int64_t KstDay(std::int64_t ms);
/// Each week begins on a Monday; week 0 on 1969-12-29, day -3.
std::int64_t KstWeek(std::int64_t day);
/// Monday = 0 … Sunday = 6.
int Weekday(std::int64_t day);
/// From `closeHour` in UTC+9 to the end of the day `closeDow` (Monday = 0).
bool BossClosed(std::int64_t ms, int closeDow, int closeHour);

}  // namespace vorlane::GuildCalendar
