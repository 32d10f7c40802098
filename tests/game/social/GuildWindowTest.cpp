#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/social/guild/UIGuild.h"

namespace vorlane {
namespace {

Json Member(std::string_view json) {
    return Json::Parse(json).value_or(Json());
}

TEST(GuildWindowMembers, RowsOfferOnlyWhatTheRolesAllow) {
    using A = UIGuild::MemberActions;
    struct Case {
        bool mine;
        const char* me;
        const char* row;
        A expected;
    };
    const Case cases[] = {
        // The master acts on every other row, and has no Info button: a tap on the row opens the profile.
        {false, "master", "member", {.kick = true, .role = true, .transfer = true}},
        {false, "master", "sub", {.kick = true, .role = true, .transfer = true}},
        {true, "master", "master", {}},
        // A sub-master kicks plain members only.
        {false, "sub", "member", {.kick = true, .info = true}},
        {false, "sub", "sub", {.info = true}},
        {false, "sub", "master", {.info = true}},
        {true, "sub", "sub", {.info = true}},
        // A plain member only looks; an unknown role counts as a plain member's.
        {false, "member", "member", {.info = true}},
        {false, "member", "", {.info = true}},
        {false, "sub", "elder", {.kick = true, .info = true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIGuild::ActionsFor(c.mine, c.me, c.row), c.expected)
            << "me " << c.me << (c.mine ? " on my own row" : " on a row of ") << c.row;
    }
}

TEST(GuildWindowMembers, LastSeenReadsOnlineHoursAndDays) {
    constexpr std::int64_t now = 1'800'000'000'000;
    constexpr std::int64_t hour = 3'600'000;
    EXPECT_EQ(UIGuild::LastSeen(0, now), "-");
    EXPECT_EQ(UIGuild::LastSeen(now - 59 * 60'000, now), "Online");
    EXPECT_EQ(UIGuild::LastSeen(now - 5 * hour - 1, now), "5h ago");
    EXPECT_EQ(UIGuild::LastSeen(now - 25 * hour, now), "1d ago");
    EXPECT_EQ(UIGuild::LastSeen(now - 24 * 9 * hour, now), "9d ago");
}

TEST(GuildWindowMembers, TodaysActivityCountsOnlyTodaysRecords) {
    constexpr std::int64_t today = 20'500;
    const std::int64_t week = UIGuild::WeekKey(today);
    // Checked in by the latest day alone, with no record of the day.
    const Json latest = Member(R"({"checkInDay": 20500})");
    EXPECT_TRUE(UIGuild::CheckedIn(latest, today));
    // A record of another day does not count for today.
    const Json yesterday = Member(R"({"days": {"20499": {"ci": 1, "boss": 2}}})");
    EXPECT_FALSE(UIGuild::CheckedIn(yesterday, today));
    EXPECT_EQ(UIGuild::BossCount(yesterday, today), 0);
    EXPECT_EQ(UIGuild::DayRec(yesterday, today - 1, "boss"), 2);
    // The day's tries are the larger of the counter and the record.
    const Json both = Member(R"({"bossDay": 20500, "bossDayCount": 1, "days": {"20500": {"boss": 3}}})");
    EXPECT_EQ(UIGuild::BossCount(both, today), 3);
    const Json counter = Member(R"({"bossDay": 20500, "bossDayCount": 2, "days": {"20500": "broken"}})");
    EXPECT_EQ(UIGuild::BossCount(counter, today), 2);
    // Last week's damage and contribution read as nothing.
    const Json old = Member(R"({"bossWeek": 1, "bossWeekDmg": 5e9, "weekKey": 1, "weekContrib": 900})");
    EXPECT_EQ(UIGuild::BossWeekDmg(old, week), 0);
    EXPECT_EQ(UIGuild::WeekContribOf(old, week), 0);
}

TEST(GuildWindowMembers, WeeksRunMondayToSundayInKoreanTime) {
    // Day 0 of UTC+9 is Thursday 1 January 1970; day 4 is the Monday after it.
    EXPECT_EQ(UIGuild::WeekKey(3), 0);
    EXPECT_EQ(UIGuild::WeekKey(4), 1);
    EXPECT_EQ(UIGuild::WeekKey(10), 1);
    EXPECT_EQ(UIGuild::WeekKey(11), 2);
    EXPECT_EQ(UIGuild::WeekKey(-3), 0);
    EXPECT_EQ(UIGuild::WeekKey(-4), -1);
}

TEST(GuildWindowMembers, TheTodayLineShowsTriesOverAtLeastOne) {
    const Json m = Member(R"({"bossDay": 20500, "bossDayCount": 2})");
    EXPECT_NE(UIGuild::ActLine(m, 20500, 0).find("[7CFC7C]2/1[-]"), std::string::npos);
    EXPECT_NE(UIGuild::ActLine(m, 20500, 3).find("[7CFC7C]2/3[-]"), std::string::npos);
    EXPECT_NE(UIGuild::ActLine(m, 20501, 3).find("[FF7C7C]0/3[-]"), std::string::npos);
    EXPECT_NE(UIGuild::ActLine(m, 20501, 3).find("[FF7C7C]✗[-]"), std::string::npos);
}

TEST(GuildWindowMembers, MembersSortByRoleThenThisWeeksContribution) {
    constexpr std::int64_t week = 100;
    std::vector<Json> members = {
        Member(R"({"nick": "old", "weekKey": 99, "weekContrib": 9000})"),
        Member(R"({"nick": "busy", "weekKey": 100, "weekContrib": 300})"),
        Member(R"({"nick": "sub", "role": "sub", "weekKey": 100, "weekContrib": 1})"),
        Member(R"({"nick": "boss", "role": "master"})"),
        Member(R"({"nick": "idle"})"),
        Member(R"({"nick": "sub2", "role": "sub", "weekKey": 100, "weekContrib": 50})"),
    };
    UIGuild::SortMembers(members, week);
    std::vector<std::string> order;
    for (const Json& m : members) order.push_back(m["nick"].AsText(""));
    EXPECT_EQ(order, (std::vector<std::string>{"boss", "sub2", "sub", "busy", "old", "idle"}))
        << "last week's contribution counts as none";
}

}  // namespace
}  // namespace vorlane
