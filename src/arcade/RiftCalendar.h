#pragma once

#include <cstdint>
#include <string>

/// The rift's calendar, which the devices and the server keep alike. A rift day begins at 04:00 in UTC+9 and a week
/// on Monday at 04:00. In the daily cycle a day settles for its first hour, grows from 05:00 and raids from 20:00; in
/// the weekly cycle the week settles for its first hour, grows until Friday 20:00 and raids to its end.
namespace vorlane::RiftCalendar {

inline constexpr std::int64_t kHourMs = 3'600'000;
inline constexpr std::int64_t kDayMs = 86'400'000;
/// The rift day turns at 04:00 in UTC+9, which is 19:00 UTC; adding five hours makes that midnight.
inline constexpr std::int64_t kDayShiftMs = 5 * kHourMs;
inline constexpr std::int64_t kKstOffsetMs = 9 * kHourMs;
inline constexpr int kSettleHour = 4;
inline constexpr int kGrowHour = 5;
inline constexpr int kRaidHour = 20;

/// The ids of the server's stand-in raiders begin so; devices name them in the player's language by the number after.
inline constexpr char kStandInPrefix[] = "riftnpc_";

enum class Phase { Grow = 0, Boss = 1, Settle = 2 };

/// Day 0 is 1970-01-01 from 04:00 UTC+9.
std::int64_t DayN(std::int64_t ms);
/// Week 0 begins with day 4, Monday 1970-01-05 at 04:00 UTC+9; days 0 to 3 belong to week -1.
std::int64_t WeekN(std::int64_t ms);
/// 0 = Monday.
int DowOfDayN(std::int64_t n);
/// The hour of an instant in UTC+9.
int KstHour(std::int64_t ms);
Phase PhaseAt(bool weekly, std::int64_t ms);
/// "W" and the week number in the weekly cycle, else "D" and the day number.
std::string SeasonId(bool weekly, std::int64_t ms);
/// The day that a player's donations count in: the calendar date in UTC+9 as "yyyyMMdd", or in the weekly cycle "D"
/// and the rift day's number.
std::string DonationDay(bool weekly, std::int64_t ms);

}  // namespace vorlane::RiftCalendar
