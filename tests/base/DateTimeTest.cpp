/*
 * Checks calendar arithmetic, stored forms and parsing of DateTime, and the clock that turns
 * moments into wall time. Tests on the DateTimeInSeoul fixture run against a virtual clock nine
 * hours ahead of UTC, so local times do not depend on the machine. The others need no clock,
 * except the last, which takes its zone from TZ.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/Clock.h"

namespace vorlane {
namespace {

class DateTimeInSeoul : public testing::Test {
protected:
    // 20:00 UTC is 05:00 on the 10th here, so a mix-up of UTC and local time changes the day as
    // well as the hour.
    VirtualClock clock{DateTime(2025, 3, 9, 20), TimeSpan(9, 0, 0)};
};

TEST(DateTime, Calendar) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::MaxValue().ToString("o"), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2025, 3, 9).DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime(2024, 1, 31, 8).AddMonths(1), DateTime(2024, 2, 29, 8));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28));
    EXPECT_FALSE(DateTime::TryCreate(2100, 2, 29));
}

TEST(DateTime, ArithmeticIsExactAndStopsAtTheEnds) {
    EXPECT_EQ(DateTime::UnixEpoch().AddMilliseconds(1741500000123.0).ToUnixMs(), 1741500000123);
    EXPECT_EQ(DateTime().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime(2025, 1, 1).AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2025, 1, 1).AddYears(INT32_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromUnixMs(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ((DateTime(2025, 1, 1) - DateTime(2025, 1, 2, 1, 2, 3)).ToString(), "-1.01:02:03");
}

TEST_F(DateTimeInSeoul, StoredFormsKeepTheMomentAndTheKind) {
    const DateTime now = Clock::Now().AddTicks(2'500'000);
    EXPECT_EQ(now.ToIso(), "2025-03-10T05:00:00.25+09:00");
    // A local time is stored as its UTC ticks with the sign bit set, so the moment survives a
    // change of offset.
    EXPECT_EQ(now.ToBinary(), INT64_MIN + now.ToUniversalTime().Ticks());

    // The last one lies at the very start of the range, where taking off the nine hours would fall
    // below the minimum.
    for (const DateTime time : {now, now.ToUniversalTime(), now.WithKind(DateTimeKind::Unspecified),
                                DateTime().WithKind(DateTimeKind::Local)}) {
        EXPECT_EQ(DateTime::FromBinary(time.ToBinary()).value().ToIso(), time.ToIso());
        EXPECT_EQ(DateTime::Parse(time.ToIso()).value().ToIso(), time.ToIso());
    }
    EXPECT_FALSE(DateTime::FromBinary(INT64_MAX));

    const std::int64_t packed = now.ToBinary();
    clock.SetUtcOffset(-TimeSpan(3, 30, 0));
    EXPECT_EQ(DateTime::FromBinary(packed)->ToIso(), "2025-03-09T16:30:00.25-03:30");
}

TEST_F(DateTimeInSeoul, Parsing) {
    // Digits past the seventh are cut, not rounded. A numeric offset becomes local time: midnight
    // at -05:00 is 05:00 UTC, or 14:00 at +09:00.
    const std::pair<const char*, const char*> cases[] = {
        {"2025-3-9", "2025-03-09T00:00:00"},
        {" 2025/03/09 7:05 ", "2025-03-09T07:05:00"},
        {"03/09/2025 07:05:01", "2025-03-09T07:05:01"},
        {"2025-03-09T07:05:01.123456789Z", "2025-03-09T07:05:01.1234567Z"},
        {"2025-03-09T00:00:00-0500", "2025-03-09T14:00:00+09:00"},
    };
    for (const auto& [text, iso] : cases) EXPECT_EQ(DateTime::Parse(text).value().ToIso(), iso);
    for (const char* text : {"", "2025", "2025-02-30", "2025-03-09T", "2025-03-09 24:00", "2025-03-09 x", "1-2-3"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }

    // The given offset counts only for text that carries none: 09:00 becomes 00:00 UTC, while
    // 09:00Z stays 09:00.
    EXPECT_EQ(DateTime::ParseUtc("2025-03-09 09:00", TimeSpan(9, 0, 0)), DateTime(2025, 3, 9));
    EXPECT_EQ(DateTime::ParseUtc("2025-03-09 09:00Z", TimeSpan(9, 0, 0)), DateTime(2025, 3, 9, 9));
    EXPECT_EQ(DateTime::ParseExact("20250309", "yyyyMMdd"), DateTime(2025, 3, 9));
    EXPECT_FALSE(DateTime::ParseExact("2025039", "yyyyMMdd"));
    EXPECT_EQ(Clock::UtcNow().ToString("r"), "Sun, 09 Mar 2025 20:00:00 GMT");
    EXPECT_EQ(DateTime::ParseHttpDate("Sun, 09 Mar 2025 20:00:00 GMT"), Clock::UtcNow());
    EXPECT_FALSE(DateTime::ParseHttpDate("Sun, 09 Mrz 2025 20:00:00 GMT"));
}

TEST_F(DateTimeInSeoul, SettingTheWallClockLeavesMonotonicTimeAlone) {
    const Stopwatch stopwatch;
    // Advancing moves both clocks; setting moves only the wall clock, here 25 years back.
    clock.AdvanceSeconds(1.5);
    clock.SetUtcNow(DateTime(2000, 1, 1));
    EXPECT_EQ(stopwatch.ElapsedMs(), 1500);
    EXPECT_EQ(Clock::Now(), DateTime(2000, 1, 1, 9));
}

TEST(Clock, SystemZoneFollowsSummerTime) {
    // POSIX signs run backwards, so CET-1 is an hour ahead of UTC. Clocks jump from 02:00 to 03:00
    // on 30 March 2025, so 01:30 loses one hour on the way to UTC and 03:30 loses two.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    EXPECT_EQ(DateTime(2025, 3, 30, 1, 30).ToUniversalTime(), DateTime(2025, 3, 30, 0, 30));
    EXPECT_EQ(DateTime(2025, 3, 30, 3, 30).ToUniversalTime(), DateTime(2025, 3, 30, 1, 30));
    EXPECT_EQ(DateTime(2025, 7, 1).ToLocalTime().ToIso(), "2025-07-01T02:00:00+02:00");
}

}  // namespace
}  // namespace vorlane
