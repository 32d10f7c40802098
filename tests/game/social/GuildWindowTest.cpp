/*
 * Tests the guild window in two layers. The plain tests pass literal JSON, day numbers and times
 * to static functions and compare the returned text, order or figures, so they need no window or
 * server. The fixture tests sign in, found a guild, open the real popup and drive it by taps or
 * direct calls. They share the guild manager with the popup: a test sets a field there, calls
 * ShowTab to have the page drawn from it, then measures or reads the widgets. Server answers
 * arrive later, so a test runs frames until the manager or the popup is no longer busy before it
 * looks at the result.
 */
#include <gmock/gmock.h>

#include "base/Json.h"
#include "base/Strings.h"
#include "game/app/server/ServerContext.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/GuildPackage.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/text/Markup.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

// A literal that does not parse becomes a default Json instead of stopping the test, so a typing
// slip in a test's JSON shows up as a failed expectation on its values.
Json Member(std::string_view json) {
    return Json::Parse(json).value_or(Json());
}

TEST(GuildWindowMembers, RowsOfferOnlyWhatTheRolesAllow) {
    using A = UIGuild::MemberActions;
    // The row's ownership is an input of its own beside the two roles: sub against sub occurs both
    // for another sub-master and for the player himself, and the roles alone could not tell them
    // apart.
    struct Case {
        bool mine;
        const char* me;
        const char* row;
        // Compared as a whole struct, so a button offered beyond the ones named in a case fails
        // the test just as a missing one does.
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
        // The message names both roles and whose row it is, since the cases share one expectation
        // and a failure would not show which of them broke.
        EXPECT_EQ(UIGuild::ActionsFor(c.mine, c.me, c.row), c.expected)
            << "me " << c.me << (c.mine ? " on my own row" : " on a row of ") << c.row;
    }
}

// Ages are cut down to whole units, never rounded up: 5 hours and 1 ms reads as 5h, and 25 hours
// as 1d. Anything under an hour, tested here at 59 minutes, counts as online.
TEST(GuildWindowMembers, LastSeenReadsOnlineHoursAndDays) {
    constexpr std::int64_t now = 1'800'000'000'000;
    constexpr std::int64_t hour = 3'600'000;
    // A time of 0 means no visit is known. Taken as a real time it would read as more than twenty
    // thousand days ago.
    EXPECT_EQ(UIGuild::LastSeen(0, now), "-");
    EXPECT_EQ(UIGuild::LastSeen(now - 59 * 60'000, now), "Online");
    EXPECT_EQ(UIGuild::LastSeen(now - 5 * hour - 1, now), "5h ago");
    EXPECT_EQ(UIGuild::LastSeen(now - 25 * hour, now), "1d ago");
    EXPECT_EQ(UIGuild::LastSeen(now - 24 * 9 * hour, now), "9d ago");
}

// A member's day can be told in two places: the latest-day fields (checkInDay, bossDay with
// bossDayCount) and the per-day records under "days". These cases cover one source without the
// other, both together, and a record that is not an object.
TEST(GuildWindowMembers, TodaysActivityCountsOnlyTodaysRecords) {
    constexpr std::int64_t today = 20'500;
    // Taken from the same day number as the test's today, so it is the current week, far from the
    // week 1 stored in the old member below.
    const std::int64_t week = UIGuild::WeekKey(today);
    // Checked in by the latest day alone, with no record of the day.
    const Json latest = Member(R"({"checkInDay": 20500})");
    EXPECT_TRUE(UIGuild::CheckedIn(latest, today));
    // A record of another day does not count for today.
    const Json yesterday = Member(R"({"days": {"20499": {"ci": 1, "boss": 2}}})");
    EXPECT_FALSE(UIGuild::CheckedIn(yesterday, today));
    EXPECT_EQ(UIGuild::BossCount(yesterday, today), 0);
    // The record itself is intact and readable when its own day is asked for, so the zero above
    // comes from the day not matching and not from a failed read.
    EXPECT_EQ(UIGuild::DayRec(yesterday, today - 1, "boss"), 2);
    // The day's tries are the larger of the counter and the record.
    const Json both = Member(R"({"bossDay": 20500, "bossDayCount": 1, "days": {"20500": {"boss": 3}}})");
    // The counter says 1 and the record 3, and the larger wins. Adding them would give 4 and count
    // the same tries twice.
    EXPECT_EQ(UIGuild::BossCount(both, today), 3);
    // The day's record is a string where an object is expected. It must read as no tries, which
    // leaves the counter's 2 as the answer.
    const Json counter = Member(R"({"bossDay": 20500, "bossDayCount": 2, "days": {"20500": "broken"}})");
    EXPECT_EQ(UIGuild::BossCount(counter, today), 2);
    // Last week's damage and contribution read as nothing.
    const Json old = Member(R"({"bossWeek": 1, "bossWeekDmg": 5e9, "weekKey": 1, "weekContrib": 900})");
    EXPECT_EQ(UIGuild::BossWeekDmg(old, week), 0);
    EXPECT_EQ(UIGuild::WeekContribOf(old, week), 0);
}

// The expected values follow floor((day + 3) / 7): day 3 gives 6/7 = 0, day 4 gives 7/7 = 1, day
// 10 gives 13/7 = 1 and day 11 gives 14/7 = 2. The week number therefore changes on Mondays only.
TEST(GuildWindowMembers, WeeksRunMondayToSundayInKoreanTime) {
    // Day 0 of UTC+9 is Thursday 1 January 1970; day 4 is the Monday after it.
    EXPECT_EQ(UIGuild::WeekKey(3), 0);
    EXPECT_EQ(UIGuild::WeekKey(4), 1);
    EXPECT_EQ(UIGuild::WeekKey(10), 1);
    EXPECT_EQ(UIGuild::WeekKey(11), 2);
    EXPECT_EQ(UIGuild::WeekKey(-3), 0);
    // Day -4 gives -1/7, which has to round down to -1. C++ integer division alone cuts towards
    // zero and would put this day into week 0 with the days after it.
    EXPECT_EQ(UIGuild::WeekKey(-4), -1);
}

// The colour tells whether there was a try at all, not whether the tries are used up: 2/3 is green
// like 2/1, and 0/3 is red.
TEST(GuildWindowMembers, TheTodayLineShowsTriesOverAtLeastOne) {
    const Json m = Member(R"({"bossDay": 20500, "bossDayCount": 2})");
    // A limit of 0 is shown as 1, so the line never reads "2/0". Tries above the limit are shown
    // as they are and not cut to it.
    EXPECT_NE(UIGuild::ActLine(m, 20500, 0).find("[7CFC7C]2/1[-]"), std::string::npos);
    EXPECT_NE(UIGuild::ActLine(m, 20500, 3).find("[7CFC7C]2/3[-]"), std::string::npos);
    // One day later the stored bossDay no longer matches, so the same member falls back to 0 tries
    // and, on the next line, to a cross for the check-in.
    EXPECT_NE(UIGuild::ActLine(m, 20501, 3).find("[FF7C7C]0/3[-]"), std::string::npos);
    EXPECT_NE(UIGuild::ActLine(m, 20501, 3).find("[FF7C7C]✗[-]"), std::string::npos);
}

// The master leads without any contribution, the two sub-masters follow by 50 against 1, and the
// plain members come last even though one of them has 300.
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
    // Sorts the list in place for the given week. "old" has 9000 from week 99 and "idle" has
    // nothing, so both count as 0 in week 100, and they stay in the order in which they were
    // listed.
    UIGuild::SortMembers(members, week);
    std::vector<std::string> order;
    for (const Json& m : members) order.push_back(m["nick"].AsText(""));
    EXPECT_EQ(order, (std::vector<std::string>{"boss", "sub2", "sub", "busy", "old", "idle"}))
        << "last week's contribution counts as none";
}

using GuildWindowNames = GameTest;

// The second argument chooses the source: with nullptr the name and level come from the stored
// member, with an account they come from the account. The stored starting name is Korean and is
// shown translated, and colour tags typed into a name are dropped.
TEST_F(GuildWindowNames, TheOwnRowShowsThePlayerAsHeIsNowAndTheStartingNameReadsInTheLanguage) {
    const Json stored = Member(R"({"nick": "모험가", "level": 3})");
    EXPECT_EQ(UIGuild::MemberNick(stored, nullptr), "Adventurer");
    EXPECT_EQ(UIGuild::MemberLevel(stored, nullptr), 3);
    EXPECT_EQ(UIGuild::MemberNick(Member(R"({"nick": "[ff0000]Rook[-]"})"), nullptr), "Rook");

    // Renamed and levelled since his last call to the guild.
    Account().NickName = "Brenna";
    Account().Exp = 1'000'000;
    // Guards the comparison below: if this experience gave level 3 or less, the account's level
    // could not be told from the stored one.
    ASSERT_GT(Account().GetPlayerLevel(), 3);
    EXPECT_EQ(UIGuild::MemberNick(stored, &Account()), "Brenna");
    EXPECT_EQ(UIGuild::MemberLevel(stored, &Account()), Account().GetPlayerLevel());
}

// Reduces a sorted member list to its names, so that a whole order can be compared and printed in
// one expectation.
std::vector<std::string> Nicks(const std::vector<Json>& members) {
    std::vector<std::string> nicks;
    for (const Json& m : members) nicks.push_back(m["nick"].AsText(""));
    return nicks;
}

// Sort 0 goes by check-ins, 1 by boss tries and 2 by this week's damage. The filter drops a member
// only when he has both checked in and tried the boss today, so "half", with a check-in alone,
// stays on the filtered board.
TEST(GuildWindowActivity, TheBoardSortsByCheckInsBossTriesOrThisWeeksDamageAndFiltersTodaysIdle) {
    constexpr std::int64_t today = 20'500;  // A Wednesday; its week began on day 20,498.
    const std::vector<Json> members = {
        // Checked in today, no boss try today: still idle for the filter.
        Member(R"({"nick": "half", "checkInDay": 20500, "days": {"20499": {"ci": 1}}})"),
        // Both today: not on the filtered board.
        Member(R"({"nick": "full", "checkInDay": 20500, "bossDay": 20500, "bossDayCount": 1})"),
        // Many tries earlier in the week and the week's damage, but nothing today.
        Member(R"({"nick": "fighter", "days": {"20498": {"boss": 3}, "20499": {"boss": 3}},
                   "bossWeek": 2929, "bossWeekDmg": 9e6})"),
        // Huge damage of an earlier week counts as none; a try eight days ago is off the board.
        Member(R"({"nick": "past", "bossWeek": 2928, "bossWeekDmg": 5e9, "days": {"20492": {"ci": 1, "boss": 3}}})"),
    };
    // The bossWeek values in the members are written out as numbers, so this check stops the test
    // first if the week numbering ever moves. Otherwise the damage orders below would fail with no
    // hint of the cause.
    ASSERT_EQ(UIGuild::WeekKey(today), 2929);
    struct Case {
        int sort;
        bool onlyInactive;
        std::vector<std::string> order;
    };
    // Worked through for sort 0: "half" has two check-ins, the record of 20499 and today's
    // checkInDay, "full" has one, and the other two have none on the board. For sort 2 only
    // "fighter" has damage stamped with week 2929, and the rest keep their listed order.
    const Case cases[] = {
        {0, false, {"half", "full", "fighter", "past"}}, {1, false, {"fighter", "full", "half", "past"}},
        {2, false, {"fighter", "half", "full", "past"}}, {0, true, {"half", "fighter", "past"}},
        {2, true, {"fighter", "half", "past"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Nicks(UIGuild::ActivityRows(members, today, c.sort, c.onlyInactive)), c.order)
            << "sort " << c.sort << (c.onlyInactive ? ", inactive today only" : "");
    }
    // The six tries are three on day 20498 and three on day 20499: the board adds up its past days
    // and not today's alone.
    const UIGuild::Activity fighter = UIGuild::ActivityOf(members[2], today);
    EXPECT_EQ(fighter.checkIns, 0);
    EXPECT_EQ(fighter.bossTries, 6);
    EXPECT_EQ(fighter.weekDmg, 9e6);
    // This member's record of day 20492 holds three tries, but that day lies before the board's
    // first column, so they count neither in the sum nor in the sort.
    EXPECT_EQ(UIGuild::ActivityOf(members[3], today).bossTries, 0);
    // Everyone active today leaves only the header.
    EXPECT_TRUE(UIGuild::ActivityRows({members[1]}, today, 0, true).empty());
}

// The second line of a cell appears for sorts 1 and 2, tries and damage alike, and is left out for
// the check-in sort. It is grey at 0 tries and green otherwise.
TEST(GuildWindowActivity, DayCellsShowTheCheckInAndTheTriesOnlyWhenSortedByTheBoss) {
    const Json m = Member(R"({"checkInDay": 20500, "days": {"20499": {"boss": 2}}})");
    EXPECT_EQ(UIGuild::DayCell(m, 20500, 0), "[7CFC7C]✓[-]");
    // The record of day 20499 has tries but no "ci" entry, so the day still counts as not checked
    // in.
    EXPECT_EQ(UIGuild::DayCell(m, 20499, 0), "[FF7C7C]✗[-]");
    EXPECT_EQ(UIGuild::DayCell(m, 20500, 1), "[7CFC7C]✓[-]\n[9A9A9A]Boss 0[-]");
    EXPECT_EQ(UIGuild::DayCell(m, 20499, 2), "[FF7C7C]✗[-]\n[7CFC7C]Boss 2[-]");
}

TEST(GuildWindowActivity, TheNewDayBeginsAtMidnightInKoreanTime) {
    // 2026-12-31 14:59:59 UTC is the last second of 31 December in UTC+9; a second later it is 1 January there.
    constexpr std::int64_t lastSecond = 1'798'729'199'000;
    // Shifted by nine hours, the time is 23:59:59 on day 20,818. One second more is midnight of
    // day 20,819, although in UTC both times still lie on 31 December.
    const std::int64_t before = GuildManager::KstDayAt(lastSecond);
    const std::int64_t after = GuildManager::KstDayAt(lastSecond + 1000);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(UIGuild::DayLabel(before), "12/31");
    EXPECT_EQ(UIGuild::DayLabel(after), "1/1");
    // Yesterday's tries move one column to the left: the board's last column is the new day.
    const Json m = Member("{\"days\": {\"" + std::to_string(before) + "\": {\"boss\": 1}}}");
    // Sort 1 is passed here because the tries are part of a cell only when the board is sorted by
    // the boss.
    EXPECT_EQ(UIGuild::DayCell(m, before, 1).find("Boss 1") != std::string::npos, true);
    EXPECT_EQ(UIGuild::DayCell(m, after, 1).find("Boss 0") != std::string::npos, true);
}

// Each pair is the last rank of a tier and its diamonds. A tier begins one rank after the one
// before it ends, so {10, 20'000} covers ranks 4 to 10, and the pairs must stand in rising order
// of rank. The huge last rank stands for everyone below.
const std::vector<std::array<std::int64_t, 2>> kTiers = {
    {1, 50'000}, {3, 30'000}, {10, 20'000}, {50, 10'000}, {1'000'000'000, 5'000}};

// A tier of a single rank reads "#1" and a wider one "#2-3". The tier with the huge last rank
// reads "#51+ (participating)" instead of showing that number.
TEST(GuildWindowBoss, TheRewardTiersReadAsRanksWithTheirDiamonds) {
    EXPECT_EQ(UIGuild::BossRewardLines(kTiers, 1),
              "#1 : 50,000\n#2-3 : 30,000\n#4-10 : 20,000\n#11-50 : 10,000\n#51+ (participating) : 5,000");
    // 333 times 1.5 is 499.5, and the fraction is dropped and not rounded up.
    EXPECT_EQ(UIGuild::BossRewardLines({{1, 333}}, 1.5), "#1 : 499");
    // Without tiers the text is empty, with no header or line break left over.
    EXPECT_EQ(UIGuild::BossRewardLines({}, 1), "");
}

TEST(GuildWindowBoss, TheRankingPagePaysWhatTheWeeklyPayoutPays) {
    // The multiplier applies on the ranking page as on the tier lines and in the payout.
    EXPECT_EQ(UIGuild::RankReward(kTiers, 2, 1), 100'000);
    // Rank 3 is the last of the second tier, so it pays 30,000 times 1.5. With ranks 11 and 50
    // below, this pins both ends of a tier as belonging to it.
    EXPECT_EQ(UIGuild::RankReward(kTiers, 1.5, 3), 45'000);
    EXPECT_EQ(UIGuild::RankReward(kTiers, 1, 11), 10'000);
    EXPECT_EQ(UIGuild::RankReward(kTiers, 1, 50), 10'000);
    // The only tier ends at rank 10. A rank past the last tier earns nothing instead of falling
    // into the nearest tier.
    EXPECT_EQ(UIGuild::RankReward({{10, 7}}, 1, 11), 0);
}

// Reads a whole list of guild documents, each with an "id" beside its "fields". As in Member, text
// that does not parse becomes a default Json.
Json Docs(std::string_view json) {
    return Json::Parse(json).value_or(Json());
}

// "old" has the highest stage and damage but belongs to week 9, and "none" is in week 10 without
// damage, so both are left out. "far" then leads with the least damage of the three, because stage
// 3 beats stage 2 before damage is compared.
TEST(GuildWindowBoss, OnlyThisWeeksGuildsWithDamageAreRankedByStageThenDamage) {
    const Json docs = Docs(R"([
        {"id": "old", "fields": {"name": "Old", "bossWeek": 9, "bossDmg": 9e12, "bossStage": 9}},
        {"id": "none", "fields": {"name": "None", "bossWeek": 10, "bossDmg": 0, "bossStage": 3}},
        {"id": "low", "fields": {"name": "Low", "bossWeek": 10, "bossDmg": 5e6, "bossStage": 2}},
        {"id": "far", "fields": {"name": "Far", "bossWeek": 10, "bossDmg": 1e6, "bossStage": 3}},
        {"id": "big", "fields": {"name": "Big", "bossWeek": 10, "bossDmg": 8e6, "bossStage": 2}}])");
    const std::vector<Json> ranked = UIGuild::RankGuilds(docs, 10);
    std::vector<std::string> ids;
    // A ranked guild carries its document's id under "_id", while the input has it under "id"
    // beside the fields.
    for (const Json& g : ranked) ids.push_back(g["_id"].AsText(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"far", "big", "low"}));
}

// Thirty guilds on the same stage deal 1000 - i damage, so guild gN takes rank N and the expected
// places can be read off the ids.
TEST(GuildWindowBoss, TheTopTenTextMarksTheOwnGuildAndTellsItsRankBelowTen) {
    std::string list = "[";
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) list += ",";
        // The raw strings are cut in the middle of a quoted value so that the number lands inside
        // the quotes. For i = 7 the pieces give id "g7", name "G7" and damage 993, and the two
        // closing braces end the fields and the document.
        list += R"({"id": "g)" + std::to_string(i) + R"(", "fields": {"name": "G)" + std::to_string(i) +
                R"(", "bossWeek": 1, "bossStage": 1, "bossDmg": )" + std::to_string(1000 - i) + "}}";
    }
    const std::vector<Json> ranked = UIGuild::RankGuilds(Docs(list + "]"), 1);
    ASSERT_EQ(ranked.size(), 30u);
    const std::string seventh = UIGuild::BossRankText(ranked, "g7");
    EXPECT_NE(seventh.find("[FFD27A]7. G7"), std::string::npos);
    // A guild among the first ten is already marked in the list by its colour, so the extra line
    // about its rank is left out.
    EXPECT_EQ(seventh.find("My guild"), std::string::npos);
    EXPECT_EQ(seventh.find("11. "), std::string::npos) << "ten lines at most";
    // Rank 23 is past the ten listed lines, but the guild is among those ranked, so its exact
    // place is told.
    EXPECT_TRUE(UIGuild::BossRankText(ranked, "g23").ends_with("My guild: #23"));
    EXPECT_TRUE(
        UIGuild::BossRankText(ranked, "nobody").ends_with("My guild: unranked (no challenge yet or below #50)"));
    // An empty ranking has a sentence of its own, which takes the place of the line about the own
    // guild.
    EXPECT_TRUE(UIGuild::BossRankText({}, "g1").ends_with("No guild has challenged yet"));
}

// The arguments are the weekly limit and the number already bought. A limit of 0 means no limit
// and gives no text.
TEST(GuildWindowShop, WeeklyLimitsNeverShowANegativeRest) {
    EXPECT_EQ(UIGuild::ShopLimitText(0, 4), "");
    EXPECT_EQ(UIGuild::ShopLimitText(3, 1), "3/week\n2 left");
    EXPECT_EQ(UIGuild::ShopLimitText(3, 3), "3/week\nSold out this week");
    // Seven bought against a limit of three would leave -4. It has to read the same as exactly
    // sold out.
    EXPECT_EQ(UIGuild::ShopLimitText(3, 7), "3/week\nSold out this week");
    // An item number without a name is shown as the number itself after a "#", so the shop row is
    // not left blank.
    EXPECT_EQ(UIGuild::ItemName(987654321), "#987654321");
}

// The chat line puts the name in square brackets, and six hex digits in brackets are also how the
// markup writes a colour. A name such as "facade" would then vanish from the line and colour the
// rest of it. The other two names carry real tags, which must not take effect either.
TEST(GuildWindowChat, NamesThatLookLikeTagsStayTextAndColourNothing) {
    for (const char* nick : {"123456", "facade", "c0ffee", "[b]bold", "x[-]"}) {
        const std::string line = UIGuild::ChatLineOf(nick, "hi [ff0000]there", "");
        const StyledText styled = Markup::Parse(line);
        // The line is run through the real markup parser and its spans are examined, because what
        // matters is how the text is drawn and not which characters were used to keep the name
        // from acting as a tag.
        for (const StyledText::Span& span : styled.spans) {
            EXPECT_FALSE(span.style.rgb.has_value()) << nick;
            EXPECT_FALSE(span.style.bold) << nick;
        }
        EXPECT_NE(styled.plain.find("hi "), std::string::npos) << nick;
        EXPECT_EQ(styled.plain.find("[ff0000]"), std::string::npos) << "a player's markup is removed";
    }
    const StyledText plain = Markup::Parse(UIGuild::ChatLineOf("c0ffee", "hello", ""));
    // The opening bracket and the name with its closing bracket are looked for separately, which
    // leaves room for whatever the line places between them to break up the tag.
    EXPECT_TRUE(plain.plain.starts_with("[")) << plain.plain;
    EXPECT_NE(plain.plain.find("c0ffee]"), std::string::npos) << plain.plain;
}

// Messages are ordered by time and, at equal times, by key, so the order does not depend on the
// order of delivery. The insertions below come out of order on purpose.
TEST(GuildWindowChat, LinesAreKeptOnceInTimeThenKeyOrderAndTheNewestFifty) {
    std::vector<UIGuild::ChatMsg> msgs;
    UIGuild::KeepChatMsg(msgs, {.ts = 20, .key = "b", .line = "second"});
    UIGuild::KeepChatMsg(msgs, {.ts = 20, .key = "a", .line = "first"});
    UIGuild::KeepChatMsg(msgs, {.ts = 10, .key = "z", .line = "oldest"});
    // The same key arrives again with another text. The entry is replaced and not added, which is
    // why the last line reads "second again" below.
    UIGuild::KeepChatMsg(msgs, {.ts = 20, .key = "b", .line = "second again"});
    ASSERT_EQ(msgs.size(), 3u) << "a child delivered twice shows once";
    EXPECT_EQ(msgs[0].line, "oldest");
    EXPECT_EQ(msgs[1].line, "first");
    EXPECT_EQ(msgs[2].line, "second again");
    // Fifty later messages on top of the three make 53. The three early ones have to go, which
    // leaves k0 at the front.
    for (int i = 0; i < 50; ++i) UIGuild::KeepChatMsg(msgs, {.ts = 100 + i, .key = "k" + std::to_string(i)});
    ASSERT_EQ(msgs.size(), UIGuild::kChatKeep);
    EXPECT_EQ(msgs.front().key, "k0") << "the oldest lines go first";
}

TEST(GuildWindowPack, TheCheerPacksWeekStartsOnMondayInKoreanTime) {
    // Sunday 23:59 in UTC+9 is Sunday 14:59 UTC; Monday 00:00 in UTC+9 is Sunday 15:00 UTC.
    const DateTime sundayLate = DateTime(2026, 3, 8, 14, 59, 0, DateTimeKind::Utc);
    const DateTime mondayStart = DateTime(2026, 3, 8, 15, 0, 0, DateTimeKind::Utc);
    // A minute before the change still belongs to the week that began on Sunday 1 March at 15:00
    // UTC, which is Monday 2 March at 00:00 in UTC+9.
    EXPECT_EQ(GuildPackage::WeekStartUtc(sundayLate), DateTime(2026, 3, 1, 15, 0, 0, DateTimeKind::Utc));
    // The start belongs to its own week: the exact first instant is returned unchanged and does
    // not fall back by seven days.
    EXPECT_EQ(GuildPackage::WeekStartUtc(mondayStart), mondayStart);
    EXPECT_EQ(GuildPackage::WeekStartUtc(DateTime(2026, 3, 11, 3, 0, 0, DateTimeKind::Utc)), mondayStart);

    // The purchase is known only from BuyTimesMs at first, one minute before the new week begins,
    // so it must compare as earlier than the week's start.
    BMProductInfo bought;
    bought.BuyCount = 1;
    bought.BuyTimesMs = {sundayLate.ToUnixMs()};
    EXPECT_LT(GuildPackage::LastPurchase(bought), GuildPackage::WeekStartUtc(mondayStart))
        << "bought late on Sunday, the pack is on sale again from Monday";
    // Once RemainTime holds a time, the result is that Monday and no longer the Sunday in
    // BuyTimesMs.
    bought.RemainTime = {mondayStart};
    EXPECT_EQ(GuildPackage::LastPurchase(bought), mondayStart);
}

// The first argument is the kind of message, and any kind but "gift" gives an empty string, so the
// caller can tell that this is no gift line. A missing name leaves the sentence without its
// subject but still gives the line.
TEST(GuildWindowPack, OnlyTheGiftMessageBecomesTheGiftLine) {
    EXPECT_EQ(GuildPackage::ChatLine("", "Buyer"), "");
    EXPECT_EQ(GuildPackage::ChatLine("other", "Buyer"), "");
    EXPECT_EQ(GuildPackage::ChatLine("gift", "Buyer"), "[FFD27A]Buyer sent a cheer gift to all guild members[-]");
    EXPECT_EQ(GuildPackage::ChatLine("gift", ""), "[FFD27A] sent a cheer gift to all guild members[-]");
    // The chat passes its third argument on as the kind, so a gift message with an empty text
    // shows the gift line and not an empty one.
    EXPECT_EQ(UIGuild::ChatLineOf("Buyer", "", "gift"), GuildPackage::ChatLine("gift", "Buyer"));
}

// The second argument of SortGuildDocs is how many documents at the front are pinned. They keep
// their places in each mode, so "asked" stays first even with the lowest level and the fewest
// members.
TEST(GuildWindowFind, SortsKeepThePinnedGuildsFirstAndOpenOnlyDropsApprovalGuilds) {
    // Builds the list afresh for each mode, because SortGuildDocs changes it in place and mode 4
    // also removes documents. The input order is asked, new, mid, old.
    const auto docs = [] {
        std::vector<Json> list;
        for (const char* json : {R"({"id": "asked", "fields": {"lv": 1, "memberCount": 1, "joinType": "approve"}})",
                                 R"({"id": "new", "fields": {"lv": 2, "memberCount": 5}})",
                                 R"({"id": "mid", "fields": {"lv": 9, "memberCount": 5, "joinType": "approve"}})",
                                 R"({"id": "old", "fields": {"lv": 2, "memberCount": 8}})"})
            list.push_back(Json::Parse(json).value_or(Json()));
        return list;
    };
    const auto order = [](const std::vector<Json>& list) {
        std::vector<std::string> ids;
        for (const Json& doc : list) ids.push_back(doc["id"].AsText(""));
        return ids;
    };
    using Ids = std::vector<std::string>;
    // Mode 0 leaves the order alone. Mode 1 goes by members: old has 8, and of the two with 5, mid
    // stands first. Mode 2 goes by level: mid has 9, and new stays before old at 2. Mode 4 drops
    // mid, which needs approval, but keeps the pinned "asked", which needs it too; a document
    // without a joinType counts as open.
    const std::pair<int, Ids> cases[] = {
        {0, {"asked", "new", "mid", "old"}}, {1, {"asked", "old", "mid", "new"}}, {2, {"asked", "mid", "new", "old"}},
        {3, {"asked", "old", "new", "mid"}}, {4, {"asked", "old", "new"}},
    };
    for (const auto& [mode, expected] : cases) {
        std::vector<Json> list = docs();
        UIGuild::SortGuildDocs(list, 1, mode);
        EXPECT_EQ(order(list), expected) << "mode " << mode;
    }
    std::vector<Json> all = docs();
    // With all four documents pinned there is nothing left to sort or drop, so even the approval
    // guilds survive mode 4.
    UIGuild::SortGuildDocs(all, 4, 4);
    EXPECT_EQ(order(all).size(), 4u) << "nothing to sort after the pinned ones";
}

// The table lists level 1, the multiples of five and the guild's own level, which it marks with
// colour and an arrow. Level 7 is there only because it is the guild's own.
TEST(GuildWindowHelp, TheBuffTableListsTheLevelsWorthKnowingOnceAndMarksTheGuildsOwn) {
    GuildManager gm;
    gm.BuffPerLv = 0.01;
    gm.BuffAtkMaxLv = 20;
    gm.BuffExpMaxLv = 20;
    const std::string table = UIGuild::BuffTableBody(gm, 7);
    EXPECT_NE(table.find("[FFD27A]Lv.7   ATK +7%   Others +7%   16 members  ◀[-]"), std::string::npos) << table;
    // At 1% a level, level 50 would give 50%, but the attack buff stops after 20 levels and stays
    // at 20%.
    EXPECT_NE(table.find("Lv.50   ATK +20%   Others +50%   20 members"), std::string::npos) << table;
    EXPECT_EQ(table.find("Lv.12"), std::string::npos);
    // find gives the first place of a text and rfind the last, so a second listing of level 10
    // would make the two positions differ.
    EXPECT_EQ(UIGuild::BuffTableBody(gm, 10).find("Lv.10   ATK +10%"),
              UIGuild::BuffTableBody(gm, 10).rfind("Lv.10   ATK +10%"))
        << "a level that is also a multiple of five is listed once";
    EXPECT_NE(UIGuild::HelpBody(gm).find("Rises until guild Lv.20, then stays at +20%"), std::string::npos);

    // A maximum level of 0 means that attack has no cap of its own. The table then has a single
    // percentage in place of the two figures, and the help text leaves out the sentence about the
    // cap.
    gm.BuffAtkMaxLv = 0;
    EXPECT_NE(UIGuild::BuffTableBody(gm, 1).find("[FFD27A]Lv.1   +1%   10 members  ◀[-]"), std::string::npos);
    EXPECT_EQ(UIGuild::HelpBody(gm).find("Rises until"), std::string::npos);
    // A rate of 2.5% must keep its decimal; cut to a whole number it would show 2.
    gm.BuffPerLv = 0.025;
    EXPECT_EQ(UIGuild::PercentText(gm.RateForLv(1, false)), "2.5");
}

// Each column is one multi-line text, and the reader pairs the columns by line number. A line
// missing from or added to one column would shift its figures against the levels beside it, so
// counts and positions are checked across all six.
TEST(GuildWindowHelp, TheSixColumnTableKeepsItsLinesInStepAndLetsEachBuffStopAtItsOwnCap) {
    GuildManager gm;
    gm.BuffPerLv = 0.01;
    gm.BuffAtkMaxLv = 20;
    gm.BuffExpMaxLv = 30;
    const auto columns = UIGuild::BuffTableColumns(gm, 7);
    const std::array<std::string, 6> headers = {"Level", "ATK", "Gold", "Purified Stone", "EXP", "Members"};
    std::vector<std::vector<std::string>> lines;
    for (size_t i = 0; i < columns.size(); ++i) {
        lines.push_back(Split(columns[i], '\n'));
        // The column headers are compared in order, which also fixes which index means which buff
        // in the checks that follow.
        EXPECT_EQ(lines[i].front(), "[FFD27A]" + headers[i] + "[-]");
        // A header and the levels 1, 5, 7, 10, 11, 15 ... 50, in every column alike.
        EXPECT_EQ(lines[i].size(), 14u) << headers[i];
    }
    // The guild's own level, third of the levels, in green in every column.
    EXPECT_EQ(lines[0][3], "[7CFF8A]Lv.7 ◀[-]");
    for (size_t i = 1; i < columns.size(); ++i) EXPECT_TRUE(lines[i][3].starts_with("[7CFF8A]")) << headers[i];
    EXPECT_EQ(lines[0][4], "Lv.10");
    // At 1% a level, gold and stone reach the full 50%, while attack stops at its cap of 20 and
    // EXP at its cap of 30.
    const std::vector<std::string> last = {"Lv.50", "+20%", "+50%", "+50%", "+30%", "20"};
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(lines[i].back(), last[i]) << headers[i];
    // Index 9 is level 30: the header, then 1, 5, 7, 10, 11, 15, 20, 25 and 30. EXP has just
    // reached its cap there, while attack has stood at 20% since level 20.
    EXPECT_EQ(lines[4][9], "+30%") << "EXP rises to its own cap at level 30";
    EXPECT_EQ(lines[1][9], "+20%");
}

// Covers three steps with different rules for odd values: reading fills in what is missing,
// drawing clamps to what exists, and stepping in the editor wraps round at both ends.
TEST(GuildWindowEmblem, EmblemsReadTolerantlyDrawClampedAndStepRound) {
    EXPECT_EQ(GuildEmblem::Parse(Json()), GuildEmblem::DEFAULT);
    EXPECT_EQ(GuildEmblem::Parse(Json::Parse(R"("text")").value_or(Json())), GuildEmblem::DEFAULT);
    // A number written as text is accepted, and the missing fourth value becomes 1. The 20 is kept
    // as read although stepping wraps that value after 15, so reading itself does not limit the
    // range.
    EXPECT_EQ(GuildEmblem::Parse(Json::Parse(R"({"s": 3, "sc": "20", "y": 30})").value_or(Json())),
              (std::array<int, 4>{3, 20, 30, 1}));
    using Names = std::array<std::string, 3>;
    // The shape and its trim share the first number. The third number chooses from two sets of
    // pictures in one run: 30 falls among the flags, and 12 below is a symbol under its own
    // number.
    EXPECT_EQ(GuildEmblem::SpriteNames({3, 20, 30, 5}),
              (Names{"guild_emblem_shape_03", "guild_emblem_trim_03", "guild_emblem_flag_06"}));
    // A shape of -1 is drawn as shape 0, so a stored value outside the range still names a
    // picture.
    EXPECT_EQ(GuildEmblem::SpriteNames({-1, 5, 12, 44}),
              (Names{"guild_emblem_shape_00", "guild_emblem_trim_00", "guild_emblem_sym_12"}));
    // The arguments are the emblem, which of its values to step, and the direction. One step back
    // from shape 0 gives 11, the last of twelve; symbol 43 and colour 15 step forward to 0 in the
    // same way.
    EXPECT_EQ(UIGuild::StepEmblem({0, 0, 0, 1}, 0, -1), (std::array<int, 4>{11, 0, 0, 1}));
    EXPECT_EQ(UIGuild::StepEmblem({0, 0, 43, 1}, 2, 1), (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(UIGuild::StepEmblem({0, 15, 0, 1}, 1, 1), (std::array<int, 4>{0, 0, 0, 1}));
}

/// The popup itself, over the embedded backend, opened by the founder of a guild: its master.
class GuildWindowShown : public UiTest {
protected:
    // The order matters: signing in gives the id that the preference's name needs, the stage and
    // diamonds must be in place before the guild is founded, and the guild must exist before the
    // popup opens for a member. A failed ASSERT here also keeps the test's body from running.
    void SetUp() override {
        // The guide to guilds has been read.
        Preferences::SetInt("Guild_IntroSeen_" + SignInAsGuest(), 1);
        Account().SetBestStage(ContentUnlocks::GUILD_STAGE);
        Account().Dia = 1'000'000;
        ASSERT_TRUE(RunUntil([] { return GM().ConfigLoaded && !GM().Busy(); }, 90));
        // Empty until the callback has run, which tells an answer that has not come yet from one
        // that is not "ok".
        std::optional<std::string> word;
        GM().Create("Blue Moon", "", false, 0, [&](const std::string& answer) { word = answer; });
        ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 60));
        ASSERT_EQ(*word, "ok");
        Open(UIGuild::Instance);
        // The popup loads its data after it opens, so the wait covers both the manager's calls and
        // the member's page being on show.
        ASSERT_TRUE(RunUntil([] { return !GM().Busy() && UIGuild::Instance->ShownForMember(); }, 60));
    }

    static GuildManager& GM() { return *GuildManager::Instance(); }
    static UIGuild& Popup() { return *UIGuild::Instance; }

    /// The visible tabs in their order, the browse tab last when it shows.
    static std::vector<Ref<Node>> ShownTabs() {
        std::vector<Ref<Node>> tabs;
        for (int i = 0; i < Popup().tabBtns->Count(); ++i)
            if (Popup().tabBtns->Tab(i)->node->ActiveSelf()) tabs.push_back(Popup().tabBtns->Tab(i)->node);
        if (Popup().browseTabBtn->ActiveSelf()) tabs.push_back(Popup().browseTabBtn);
        return tabs;
    }
};

TEST_F(GuildWindowShown, TheBrowseTabFollowsTheLastTabAndEveryCaptionFitsTheStripInEachLanguage) {
    using enum SystemLanguage;
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const int count : {6, 5}) {
            // A master's six tabs, and a plain member's five, with the browse tab in the slot after them.
            Popup().ShowTab(UIGuild::TAB_HOME);
            if (count == 5) {
                // Imitates a plain member's strip without changing the role: the requests tab
                // goes, and the browse tab moves into slot 5, which it left free.
                Popup().tabBtns->Tab(5)->node->SetActive(false);
                Popup().PlaceBrowseTab(true, 5);
            }
            const std::vector<Ref<Node>> tabs = ShownTabs();
            ASSERT_EQ(tabs.size(), static_cast<size_t>(count + 1));
            ASSERT_EQ(tabs.back(), Popup().browseTabBtn);
            const Rect strip = UiElement::Of(Popup().tabBtns->node)->WorldBox();
            // Holds the right edge of the tab before and starts at the strip's left edge, so one
            // comparison catches both an overlap and a first tab that sticks out.
            float right = strip.Min().x;
            int font = 0;
            for (const Ref<Node>& tab : tabs) {
                const Rect box = UiElement::Of(tab)->WorldBox();
                const Ref<Label> caption = tab->Find<Label>("Label");
                const std::string where = std::to_string(static_cast<int>(language)) + " " + caption->Text();
                EXPECT_GE(box.Min().x, right) << where << ": overlaps the tab before";
                EXPECT_LE(box.Max().x, strip.Max().x + 0.5f) << where << ": beyond the strip";
                EXPECT_NEAR(box.Center().y, strip.Center().y, 0.5f) << where;
                EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
                EXPECT_FALSE(caption->IsCut()) << where;
                EXPECT_LE(caption->PrintedSize().x, UiElement::Of(tab)->Width()) << where;
                // 0 means no size is known yet. The first tab sets it and the others are held to
                // it, since captions shrunk one by one to fit would look uneven in a row.
                if (font == 0) font = caption->FinalFontSize();
                EXPECT_EQ(caption->FinalFontSize(), font) << where << ": one size for the row";
                right = box.Max().x;
            }
        }
    }
}

TEST_F(GuildWindowShown, TheHomePagesButtonsReadAtTheLeastSizeInEachLanguage) {
    using enum SystemLanguage;
    // The master's page, with the pack on sale, before and after the day's check-in.
    Popup().ShowTab(UIGuild::TAB_HOME);
    Popup().packageBtn->SetActive(true);
    // The references are taken once and used for all the languages, so the page has to reuse its
    // buttons and not build new ones when it is shown again.
    const std::vector<Ref<Node>> buttons = {Popup().renameBtn,      Popup().settingBtn,  Popup().browseBtn,
                                            Popup().noticeEditBtn,  Popup().checkInBtn,  Popup().buffTableBtn,
                                            Popup().packageBtn,     Popup().leaveBtn,    Popup().donateGoldBtn,
                                            Popup().donateStoneBtn, Popup().donateDiaBtn};
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const bool checkedIn : {false, true}) {
            // Set straight on the manager in place of a real check-in, which saves a call to the
            // server. ShowTab then draws the page from it.
            GM().CheckedInToday = checkedIn;
            Popup().ShowTab(UIGuild::TAB_HOME);
            // Switched on by hand after each ShowTab, because the button otherwise shows only
            // while a pack is on sale, and the test must not depend on that.
            Popup().packageBtn->SetActive(true);
            for (const Ref<Node>& button : buttons) {
                // A caption of a key reads it again in the new language as it is shown again.
                button->SetActive(false);
                button->SetActive(true);
            }
            RunFrames(2);
            for (const Ref<Node>& button : buttons) {
                // A button hidden with its parent would have nothing on screen to measure, so this
                // stops the test before its caption is judged.
                ASSERT_TRUE(button->ActiveInHierarchy()) << button->Name();
                const Ref<Label> caption = button->Find<Label>("Label");
                const std::string where =
                    std::to_string(static_cast<int>(language)) + " " + button->Name() + " \"" + caption->Text() + "\"";
                EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
                EXPECT_FALSE(caption->IsCut()) << where;
            }
            for (const Ref<Label>& text : {Popup().checkInInfoTxt, Popup().checkInCoinTxt, Popup().checkInTierNoteTxt,
                                           Popup().guildExpTxt, Popup().buffTxt}) {
                const std::string where = std::to_string(static_cast<int>(language)) + " \"" + text->Text() + "\"";
                EXPECT_GE(ShownFontSize(*text), kSmallestShownFont) << where;
                EXPECT_FALSE(text->IsCut()) << where;
            }
        }
    }
}

TEST_F(GuildWindowShown, TheBuffTablesColumnsStandSideBySideUnderItsNotesInEachLanguage) {
    using enum SystemLanguage;
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        Popup().ShowBuffTable();
        ASSERT_TRUE(Popup().buffTableObj->ActiveInHierarchy());
        ASSERT_EQ(Popup().buffTableCols.size(), 6u);
        // World boxes have y growing upwards, so the notes lie above the columns when their lowest
        // edge is not below the view's highest.
        const Rect notes = Popup().textPanelTxt->WorldBox();
        const Rect view = UiElement::Of(Popup().buffTableScroll->node)->WorldBox();
        EXPECT_GE(notes.Min().y, view.Max().y) << "the notes stay above the columns";
        EXPECT_FALSE(Popup().textPanelTxt->IsCut());
        float right = view.Min().x;
        for (const Ref<Label>& column : Popup().buffTableCols) {
            const std::string where = std::to_string(static_cast<int>(language)) + " " + Split(column->Text(), '\n')[0];
            const Rect box = column->WorldBox();
            EXPECT_GE(box.Min().x, right) << where;
            EXPECT_LE(box.Max().x, view.Max().x + 0.5f) << where;
            EXPECT_GE(ShownFontSize(*column), kSmallestShownFont) << where;
            EXPECT_EQ(column->FinalFontSize(), Popup().buffTableCols[0]->FinalFontSize()) << where;
            // The columns hold the same number of rows, so a differing count means that a line was
            // too wide and broke in two, which would push the rows below it out of step.
            EXPECT_EQ(column->LineCount(), Popup().buffTableCols[0]->LineCount()) << where << ": a line wrapped";
            right = box.Max().x;
        }
    }
    // Any other text in the panel has its whole room again.
    Popup().ShowText("Title", "Body", 10);
    EXPECT_FALSE(Popup().buffTableObj->ActiveSelf());
    EXPECT_GT(Popup().textPanelTxt->Height(), 300);
}

TEST_F(GuildWindowShown, TheBossWeeksTextsReadAtTheLeastSizeOneUnderAnotherInEachLanguage) {
    using enum SystemLanguage;
    // Lists the labels from top to bottom, which the loop relies on when it compares each one with
    // the text before it.
    const auto texts = [] {
        return std::vector<Ref<Label>>{Popup().bossInfoTxt, Popup().bossRuleTxt, Popup().bossRewardTitleTxt,
                                       Popup().bossRewardTxt, Popup().bossCoinRuleTxt};
    };
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const int lastRank : {0, 3}) {
            // Last week's place adds a line to the rule.
            GM().LastBossRank = lastRank;
            GM().LastBossTotal = 12;
            GM().LastBossStage = 5;
            Popup().ShowTab(UIGuild::TAB_BOSS);
            RunFrames(2);
            const Rect view = UiElement::Of(Popup().bossInfoView->node)->WorldBox();
            // Starts at the view's upper edge and then follows the lower edge of the text just
            // checked, with half a unit of tolerance. The view's lower edge is not tested.
            float above = view.Max().y + 0.5f;
            for (const Ref<Label>& text : texts()) {
                const std::string where = std::to_string(static_cast<int>(language)) + " \"" + text->Text() + "\"";
                EXPECT_GE(ShownFontSize(*text), kSmallestShownFont) << where;
                EXPECT_FALSE(text->IsCut()) << where;
                const Rect box = text->WorldBox();
                EXPECT_LE(box.Max().y, above) << where << ": over the text above it";
                EXPECT_GE(box.Min().x, view.Min().x) << where;
                EXPECT_LE(box.Max().x, view.Max().x) << where;
                above = box.Min().y + 0.5f;
            }
            // In English the words read at the least size or more in the boxes as they are designed, which keep their
            // heights, but for the rule's, whose two lines take a third.
            if (language == English && lastRank == 0) {
                std::vector<float> heights;
                for (const Ref<Label>& text : texts()) heights.push_back(text->Height());
                // The second entry is the rule, which may be higher than the 76 of its design
                // because it wraps. The other four must keep exactly their designed heights.
                EXPECT_THAT(heights, ::testing::ElementsAre(76, ::testing::Gt(76), 28, 96, 28));
            }
        }
    }
}

TEST_F(GuildWindowShown, BrowsingLightsOnlyTheBrowseTabAndAnyTabPutsItOut) {
    const Ref<Node> lit = Popup().browseTabBtn->Find("On");
    ASSERT_TRUE(Popup().browseTabBtn->ActiveInHierarchy());
    EXPECT_FALSE(lit->ActiveSelf());
    player.Tap("BrowseTab");
    EXPECT_TRUE(lit->ActiveSelf());
    // -1 means that no tab of the ordinary group is selected. The browse tab is not part of that
    // group, so its light has to be switched separately.
    EXPECT_EQ(Popup().tabBtns->Selected(), -1) << "no other tab is lit while browsing";
    player.Until("Browsing guilds");
    EXPECT_TRUE(RunUntil([] { return !GM().Busy(); }, 30));
    player.Until("Blue Moon");
    // A guild's row shows its emblem; its members' rows show their portraits instead.
    const auto shows = [](std::string_view row, std::string_view child) {
        const Ref<Node> found = Popup().listGrid->node->Find(std::string(row) + "/" + std::string(child));
        return found && found->ActiveSelf();
    };
    EXPECT_TRUE(shows("Row00", "Emblem"));
    EXPECT_FALSE(shows("Row00", "Profile"));
    // Opens the member list of the guild in the first row. It has one member, the founder.
    player.Tap("Row00/B2");
    player.Until("Blue Moon Members (1)");
    EXPECT_TRUE(RunUntil([] { return !GM().Busy(); }, 30));
    // Guilds and members are listed in the same grid under the same row names, so a row has to
    // swap its two pictures whenever the kind of list changes.
    EXPECT_TRUE(shows("Row00", "Profile"));
    EXPECT_FALSE(shows("Row00", "Emblem"));
    player.Tap("BackBtn");
    player.Until("Browsing guilds");
    EXPECT_TRUE(RunUntil([&] { return shows("Row00", "Emblem"); }, 30));
    EXPECT_FALSE(shows("Row00", "Profile"));

    // Leaves browsing by an ordinary tab, which must put out the browse light and select its own
    // tab again in the group.
    player.Tap("Tabs/Tab1");
    EXPECT_FALSE(lit->ActiveSelf());
    EXPECT_EQ(Popup().tabBtns->Selected(), UIGuild::TAB_MEMBERS);
    EXPECT_EQ(Popup().CurrentTab(), UIGuild::TAB_MEMBERS);

    // Without a guild there is no guild to come back to.
    Popup().PlaceBrowseTab(false, 3);
    EXPECT_FALSE(Popup().browseTabBtn->ActiveSelf());
}

TEST_F(GuildWindowShown, TheTabsFollowTheRoleAndOnlyTheReturnFromABattleKeepsTheTab) {
    Popup().ShowTab(UIGuild::TAB_REQUESTS);
    EXPECT_EQ(Popup().CurrentTab(), UIGuild::TAB_REQUESTS) << "a master sees the join requests";

    // A plain member has five tabs, the browse tab right after Chat, and no requests to ask for.
    GM().Role = "member";
    Popup().ShowTab(UIGuild::TAB_REQUESTS);
    EXPECT_EQ(Popup().CurrentTab(), UIGuild::TAB_HOME);
    const std::vector<Ref<Node>> tabs = ShownTabs();
    ASSERT_EQ(tabs.size(), 6u);
    EXPECT_EQ(tabs[4], Popup().tabBtns->Tab(UIGuild::TAB_CHAT)->node);
    EXPECT_EQ(tabs.back(), Popup().browseTabBtn);
    // Put back before the reopening is tested, so that what follows runs with the master's tabs
    // again.
    GM().Role = "master";

    // Back from a guild battle the window shows the tab it showed; any other opening starts at home.
    Popup().ShowTab(UIGuild::TAB_BOSS);
    Popup().Close();
    ASSERT_TRUE(RunUntil([] { return !UIGuild::IsShown(); }, 10));
    Settle();
    // The flag true marks the return from a battle and keeps the tab. The later call without it,
    // after the same closing on the boss tab, has to start at home.
    UIGuild::OpenGuild(true);
    Settle();
    ASSERT_TRUE(RunUntil([] { return UIGuild::IsShown() && !GM().Busy(); }, 60));
    EXPECT_EQ(Popup().CurrentTab(), UIGuild::TAB_BOSS);
    Popup().Close();
    ASSERT_TRUE(RunUntil([] { return !UIGuild::IsShown(); }, 10));
    Settle();
    UIGuild::OpenGuild();
    Settle();
    ASSERT_TRUE(RunUntil([] { return UIGuild::IsShown() && !GM().Busy(); }, 60));
    EXPECT_EQ(Popup().CurrentTab(), UIGuild::TAB_HOME);
}

TEST_F(GuildWindowShown, AJoinOrCancelWhoseAnswerIsDroppedWithItsServerContextLeavesTheListFree) {
    std::optional<std::string> left;
    // The founder is the only member, so leaving dissolves the guild. The player is then without
    // one, as he must be to ask to join another.
    GM().Leave([&](const std::string& word) { left = word; });
    ASSERT_TRUE(RunUntil([&] { return left.has_value(); }, 60));
    ASSERT_EQ(*left, "disbanded");
    Popup().ShowTab(UIGuild::TAB_HOME);

    // One id is already among the requests and the other is not, so the same OnClickJoin cancels
    // for "asked" and joins for "another". Both paths must clear the busy flag.
    GM().MyRequests = {"asked"};
    for (const char* gid : {"asked", "another"}) {
        Popup().OnClickJoin(gid);
        ASSERT_TRUE(Popup().Busy()) << gid;
        // The answer comes for a character or session that is no longer the current one.
        ServerContext::BumpGeneration();
        EXPECT_TRUE(RunUntil([] { return !Popup().Busy(); }, 60)) << gid << ": the buttons work again";
    }
    EXPECT_EQ(GM().MyRequests, std::vector<std::string>{"asked"}) << "a dropped answer changes nothing";
}

TEST_F(GuildWindowShown, AnyPagesActionWhoseAnswerIsDroppedWithItsServerContextLeavesTheWindowFree) {
    Popup().BuyShopItem("any");
    ASSERT_TRUE(Popup().Busy()) << "the buy waits for the server";
    // The answer will come for a character or session that is no longer the current one, and be dropped.
    ServerContext::BumpGeneration();
    EXPECT_FALSE(Popup().Busy()) << "the window's buttons work again at once";
    // Gives the dropped answer time to arrive, so that a late change of the flag would be caught
    // as well.
    RunSeconds(2);
    EXPECT_FALSE(Popup().Busy());

    // In the current context the flag holds until the answer comes.
    Popup().BuyShopItem("any");
    EXPECT_TRUE(Popup().Busy());
    EXPECT_TRUE(RunUntil([] { return !Popup().Busy(); }, 60)) << "the answer clears it";
}

TEST_F(GuildWindowShown, AQuestionRunsItsActionOnceOnOkAndTheJoinTypeSendsOnlyWhatChanged) {
    // Counts the runs and is not reset between the two questions, so the second check also shows
    // that the first action does not run again on Cancel.
    int runs = 0;
    Popup().Ask("Sure?", [&] { ++runs; });
    player.Tap("ConfirmWindow/Ok");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Popup().confirmObj->ActiveSelf());
    Popup().Ask("Sure?", [&] { ++runs; });
    player.Tap("ConfirmWindow/Cancel");
    EXPECT_EQ(runs, 1) << "Cancel runs nothing";
    EXPECT_FALSE(Popup().confirmObj->ActiveSelf());

    // Unchanged, the dialog sends nothing: a call would show the processing cover at once.
    player.Tap("SettingBtn");
    ASSERT_TRUE(Popup().joinTypeObj->ActiveSelf());
    player.Tap("JoinTypeWindow/Ok");
    EXPECT_FALSE(Popup().joinTypeObj->ActiveSelf());
    // Checked directly after the tap, without running until the manager is idle: waiting first
    // would hide a call that had been sent and answered.
    EXPECT_FALSE(GM().Busy());

    // Only the minimum level changes; the join type stays as it was.
    player.Tap("SettingBtn");
    player.Tap("JoinTypeWindow/MinLevel");
    player.Type("5");
    player.Tap("JoinTypeWindow/Ok");
    // The counterpart of the check above: with a changed value the call is on its way as soon as
    // Ok is tapped.
    EXPECT_TRUE(GM().Busy());
    // The wait is for the new value in Info and not only for an idle manager, so it ends when the
    // change can be seen there. Info is tested first because it may be empty.
    ASSERT_TRUE(RunUntil([] { return !GM().Busy() && GM().Info && GM().Info->minLevel == 5; }, 60));
    EXPECT_EQ(GM().Info->joinType, "free");

    // Then only the join type.
    player.Tap("SettingBtn");
    player.Tap("JoinTypeWindow/Approve");
    player.Tap("JoinTypeWindow/Ok");
    ASSERT_TRUE(RunUntil([] { return !GM().Busy() && GM().Info && GM().Info->joinType == "approve"; }, 60));
    // Saving the join type must not send the level back to what it was before; the 5 from the last
    // step has to survive.
    EXPECT_EQ(GM().Info->minLevel, 5);
}

// An answer may come after the window is gone, as when the game goes back to its title: the donation is settled and
// told all the same, and the window that asked draws nothing.
TEST_F(GuildWindowShown, ADonationAnsweredAfterTheWindowIsGoneIsSettledAndTold) {
    player.Tap("DonateDiaBtn");
    player.Tap("ConfirmWindow/Ok");
    // The donation is held in the manager's pending list and not in the window. That is what lets
    // it be settled without the window.
    ASSERT_EQ(GM().Pending().size(), 1u) << "the donation is on its way";
    // Destroys the popup's node while the answer is still to come. From here on the test reads
    // only the manager and the message popup, and no longer the window.
    Popup().node->Destroy();
    ASSERT_TRUE(RunUntil([] { return GM().Pending().empty(); }, 60));
    EXPECT_TRUE(GM().DonatedDia);
    EXPECT_THAT(UISystem::Instance->InformationPopupDescTxt->Text(), testing::HasSubstr("Contribution +100"));
}

TEST_F(GuildWindowShown, TheHomePagesTextsKeepClearOfItsButtonsInEachLanguageLyingAndUpright) {
    using enum SystemLanguage;
    // A week's contribution in five figures, beside the pack's button that shows while a pack is on sale.
    GM().WeekContrib = 12'345;
    // Climbs from a label through its parents. The caption of a button naturally lies over that
    // button, so such labels must not count as overlapping.
    const auto insideButton = [](Ref<Node> node) {
        for (; node; node = node->Parent())
            if (node->Get<Button>()) return true;
        return false;
    };
    for (const bool upright : {false, true}) {
        // The wide and the tall screen lay the page out differently, so a text that keeps clear in
        // one can still run under a button in the other.
        Resize(upright ? 720 : 1280, upright ? 1600 : 720);
        for (const SystemLanguage language : kGameLanguages) {
            Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
            Popup().ShowTab(UIGuild::TAB_HOME);
            Popup().packageBtn->SetActive(true);
            RunSeconds(0.1);
            std::vector<std::pair<std::string, Rect>> buttons;
            // Collects the buttons anew for each language and screen shape, because both can move
            // or resize them. Hidden buttons are skipped, as they cover nothing.
            for (const Ref<Button>& button : Popup().pageHome->GetAllInChildren<Button>())
                if (button->node->ActiveInHierarchy())
                    buttons.emplace_back(button->node->Name(), WidgetBounds(button->node, nullptr));
            // Without enough buttons the overlap checks below would pass with nothing to compare,
            // so the page must show at least eight.
            ASSERT_GE(buttons.size(), 8u);
            int tiers = 0;
            for (const Ref<Label>& label : Popup().pageHome->GetAllInChildren<Label>()) {
                if (!label->node->ActiveInHierarchy() || label->Text().empty() || insideButton(label->node)) continue;
                // Counted so that the test cannot pass on a page where the tiers are missing;
                // their texts are held against the buttons like the others.
                if (label->node->Parent()->Name().starts_with("Tier")) ++tiers;
                // Takes the box of the printed text and not of the label, whose empty part may
                // reach under a button without harm. Both kinds of box are converted with the same
                // nullptr target, so they can be compared.
                const Rect text = ConvertBox(label->PrintedBox(), label->node, nullptr);
                for (const auto& [name, box] : buttons)
                    EXPECT_FALSE(text.Overlaps(box))
                        << static_cast<int>(language) << (upright ? " upright " : " ") << label->node->Name() << " \""
                        << label->Text() << "\" under " << name;
            }
            EXPECT_GT(tiers, 0) << "the check-in's tiers are on the page";
        }
    }
}

}  // namespace
}  // namespace vorlane
