/*
 * Pins the rift's calendar, whose day turns at 04:00 in UTC+9 and whose week turns on Monday at
 * that hour. Day and week numbers feed the season ids and the donation days, and the phase table
 * walks both cycles across their edges. The helpers turn wall times into Unix milliseconds.
 */
#include <gtest/gtest.h>

#include "arcade/RiftCalendar.h"
#include "base/DateTime.h"

namespace vorlane::RiftCalendar {
namespace {

std::int64_t Utc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return DateTime::TryCreate(year, month, day, hour, minute, second).value().ToUnixMs();
}

/// In UTC+9.
std::int64_t Kst(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return Utc(year, month, day, hour, minute, second) - kKstOffsetMs;
}

TEST(RiftCalendarTest, TheRiftDayTurnsAtFourInUtcPlusNineAndWeeksOnMonday) {
    // 19:00 UTC on the 14th is 04:00 on the 15th in UTC+9, the first millisecond of a new rift
    // day.
    const std::int64_t turn = Utc(2026, 1, 14, 19);
    EXPECT_EQ(DayN(turn), DayN(turn - 1) + 1);
    EXPECT_EQ(DowOfDayN(DayN(turn)), 3) << "the rift Thursday";
    EXPECT_EQ(DayN(0), 0);
    EXPECT_EQ(DowOfDayN(0), 3);
    // Days 0 to 3 fall in week -1; numbers stay in range below zero.
    EXPECT_EQ(WeekN(Utc(1970, 1, 4, 0)), -1);
    // Day 4 opens week 0 here, whereas the guild calendar already counts it as week 1; the two
    // week numbers must not be mixed.
    EXPECT_EQ(WeekN(Kst(1970, 1, 5, 4)), 0);
    EXPECT_EQ(DowOfDayN(-1), 2);
    EXPECT_EQ(SeasonId(false, turn), "D" + std::to_string(DayN(turn)));
    EXPECT_EQ(SeasonId(true, turn), "W" + std::to_string(WeekN(turn)));
    // Donations count by the calendar date in the daily cycle, which turns at midnight, not at four.
    EXPECT_EQ(DonationDay(false, Kst(2026, 1, 15, 0)), "20260115");
    EXPECT_EQ(DonationDay(false, Kst(2026, 1, 14, 23, 59, 59)), "20260114");
    // 03:00 on the 15th is before the turn, so the weekly cycle still counts it to the rift day
    // that began on the 14th at 04:00.
    EXPECT_EQ(DonationDay(true, Kst(2026, 1, 15, 3)), "D" + std::to_string(DayN(Kst(2026, 1, 14, 4))));
}

TEST(RiftCalendarTest, EachCycleSettlesGrowsAndRaidsAtItsHours) {
    struct Case {
        bool weekly;
        std::int64_t at;
        Phase phase;
    };
    // 2026-01-12 is a Monday.
    for (const Case& c :
         {Case{false, Kst(2026, 1, 14, 4), Phase::Settle}, Case{false, Kst(2026, 1, 14, 5), Phase::Grow},
          Case{false, Kst(2026, 1, 14, 19, 59, 59), Phase::Grow}, Case{false, Kst(2026, 1, 14, 20), Phase::Boss},
          Case{false, Kst(2026, 1, 15, 3, 59, 59), Phase::Boss}, Case{true, Kst(2026, 1, 12, 4), Phase::Settle},
          Case{true, Kst(2026, 1, 12, 4, 59, 59), Phase::Settle}, Case{true, Kst(2026, 1, 12, 5), Phase::Grow},
          Case{true, Kst(2026, 1, 14, 4), Phase::Grow}, Case{true, Kst(2026, 1, 16, 19, 59, 59), Phase::Grow},
          Case{true, Kst(2026, 1, 16, 20), Phase::Boss}, Case{true, Kst(2026, 1, 18, 12), Phase::Boss},
          Case{true, Kst(2026, 1, 19, 3, 59, 59), Phase::Boss}}) {
        // Wednesday the 14th at 04:00 appears in both cycles: the daily one settles then, while
        // the weekly one settles on Monday alone and is growing by midweek.
        EXPECT_EQ(PhaseAt(c.weekly, c.at), c.phase)
            << (c.weekly ? "weekly " : "daily ")
            << DateTime::FromUnixMs(c.at + kKstOffsetMs).ToString("yyyy-MM-dd HH:mm:ss");
    }
}

}  // namespace
}  // namespace vorlane::RiftCalendar
