/*
 * Shifts epoch milliseconds to UTC+9 and floors them, so times before 1970 also land in their own
 * day.
 */
#include "arcade/GuildCalendar.h"

#include "base/Numbers.h"

namespace vorlane::GuildCalendar {

std::int64_t KstDay(std::int64_t ms) {
    return FloorDiv(ms + kKstOffsetMs, kDayMs);
}

std::int64_t KstWeek(std::int64_t day) {
    // Day 0 is a Thursday: 0 + 3 stays in week 0, and day 4 opens week 1.
    return FloorDiv(day + 3, std::int64_t{7});
}

int Weekday(std::int64_t day) {
    return static_cast<int>(FloorMod(day + 3, std::int64_t{7}));
}

bool BossClosed(std::int64_t ms, int closeDow, int closeHour) {
    const std::int64_t hour = FloorDiv(FloorMod(ms + kKstOffsetMs, kDayMs), kHourMs);
    return Weekday(KstDay(ms)) == closeDow && hour >= closeHour;
}

}  // namespace vorlane::GuildCalendar
