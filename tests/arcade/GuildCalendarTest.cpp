/*
 * Pins the guild calendar's UTC+9 days, Monday weeks and boss closing hours at the moments where
 * they change. The local helper turns a UTC+9 wall time into the Unix milliseconds that the
 * calendar takes, so each case reads in local time.
 */
#include <gtest/gtest.h>

#include "arcade/GuildCalendar.h"
#include "base/DateTime.h"

namespace vorlane::GuildCalendar {
namespace {

/// In UTC+9.
std::int64_t Kst(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    // The wall time is first read as UTC and then moved back, so 2026-01-12 00:00 becomes
    // 2026-01-11 15:00 UTC.
    return DateTime::TryCreate(year, month, day, hour, minute, second).value().ToUnixMs() - kKstOffsetMs;
}

TEST(GuildCalendarTest, DaysTurnAtMidnightInUtcPlusNineAndWeeksOnMonday) {
    // 2026-01-12 is a Monday.
    EXPECT_EQ(KstDay(Kst(2026, 1, 12, 0)), KstDay(Kst(2026, 1, 11, 23, 59, 59)) + 1);
    EXPECT_EQ(Weekday(KstDay(Kst(2026, 1, 12, 0))), 0);
    EXPECT_EQ(Weekday(KstDay(Kst(2026, 1, 18, 23, 59, 59))), 6);
    EXPECT_EQ(KstWeek(KstDay(Kst(2026, 1, 12, 0))), KstWeek(KstDay(Kst(2026, 1, 11, 23, 59, 59))) + 1);
    EXPECT_EQ(KstWeek(KstDay(Kst(2026, 1, 18, 23, 59, 59))), KstWeek(KstDay(Kst(2026, 1, 12, 0))));
    // 1970-01-01 was a Thursday; the days before it stay in range.
    EXPECT_EQ(KstDay(Kst(1970, 1, 1, 0)), 0);
    EXPECT_EQ(Weekday(0), 3);
    EXPECT_EQ(Weekday(-1), 2);
    EXPECT_EQ(KstWeek(3), 0);
    EXPECT_EQ(KstWeek(4), 1);
    // Day 0 is a Thursday, so its Monday is day -3 and week 0 runs from -3 to 3. Day -4 needs a
    // division that rounds down: rounding toward zero would put it in week 0 too.
    EXPECT_EQ(KstWeek(-3), 0) << "Monday 1969-12-29";
    EXPECT_EQ(KstWeek(-4), -1);
}

TEST(GuildCalendarTest, TheBossClosesFromItsHourToTheEndOfItsDay) {
    struct Case {
        std::int64_t at;
        bool closed;
    };
    // Sunday from 22:00, the default.
    for (const Case& c : {Case{Kst(2026, 1, 18, 21, 59, 59), false}, Case{Kst(2026, 1, 18, 22), true},
                          Case{Kst(2026, 1, 18, 23, 59, 59), true}, Case{Kst(2026, 1, 19, 0), false},
                          Case{Kst(2026, 1, 17, 22), false}}) {
        // Weekday 6 is Sunday, counted from Monday as 0.
        EXPECT_EQ(BossClosed(c.at, 6, 22), c.closed)
            << DateTime::FromUnixMs(c.at + kKstOffsetMs).ToString("yyyy-MM-dd HH:mm:ss");
    }
    EXPECT_TRUE(BossClosed(Kst(2026, 1, 14, 0), 2, 0)) << "a whole Wednesday";
}

}  // namespace
}  // namespace vorlane::GuildCalendar
