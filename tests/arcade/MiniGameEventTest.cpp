/*
 * Checks how the mini-game event's JSON becomes settings and how the rules built on them behave.
 * Parse gives the whole event, GameOf picks one game's settings from it, and those feed
 * RunCurrency and DailyReward, while Active also needs the moment in question. The second test
 * covers the rules that need no document: day turns and the limits on a claimed score.
 */
#include <gtest/gtest.h>

#include "arcade/MiniGameEvent.h"

namespace vorlane::MiniGameEvent {
namespace {

Json Doc(const char* text) {
    return Json::Parse(text).value();
}

TEST(MiniGameEventTest, TheDocumentIsReadTolerantlyAndTheFixedPaysWin) {
    // A null document still yields a complete Config, switched off but with a currency key, so
    // callers need no separate case for it.
    const Config none = Parse(Json());
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.currencyKey, PumpkinCandy);
    EXPECT_FALSE(Active(none, "flappy", 1));

    const Config config = Parse(Doc(R"({
        "enabled": "TRUE", "eventId": 77, "start": "1000", "end": 2000, "currencyKey": 2508,
        "games": {
            "treechop": {"enabled": true, "perRun": {"per": 0, "max": 12}, "dailyPlays": 5000,
                         "goals": {"b": {"total": 50, "count": 2}, "a": {"total": 10, "count": 1}}},
            "giftstack": {"enabled": 1, "dailyPlays": -3, "dailyRank": [{"from": 5, "to": 20, "count": 1},
                                                                         {"from": 1, "to": 10, "count": 9}]},
            "homerun": {"enabled": true, "perRun": {"per": 9, "max": 99}},
            "flappy": {"enabled": "yes", "perRun": {"per": 50, "max": 1}, "dailyCap": 3}
        }})"));
    EXPECT_TRUE(config.enabled);
    EXPECT_EQ(config.eventId, "77");
    EXPECT_EQ(config.start, 1000);

    const GameConfig chop = GameOf(config, "treechop");
    EXPECT_EQ(chop.per, 1) << "per is at least 1";
    EXPECT_EQ(chop.max, 12);
    // Daily plays are held within bounds: 5000 comes down to 1000 here, and the -3 of giftstack
    // comes up to 0 below.
    EXPECT_EQ(chop.dailyPlays, 1000);
    EXPECT_EQ(chop.dailyCap, Unlimited);
    EXPECT_TRUE(chop.dailyRank.empty()) << "an arcade game has no daily table of its own";
    ASSERT_EQ(chop.goals.size(), 2u);
    EXPECT_EQ(chop.goals[0].total, 10) << "goals are sorted";
    EXPECT_FALSE(HasDaily(config, "treechop"));

    const GameConfig gift = GameOf(config, "giftstack");
    EXPECT_FALSE(gift.enabled) << "only a text of true is on";
    EXPECT_EQ(gift.dailyPlays, 0);
    // Rank 7 lies in both tiers, 1 to 10 and 5 to 20. After sorting, the tier from 1 comes first
    // and pays 9; in the document's order it would be 1.
    EXPECT_EQ(DailyReward(7, gift.dailyRank), 9) << "the tiers are sorted by their first rank";
    EXPECT_TRUE(HasDaily(config, "giftstack"));

    const GameConfig derby = GameOf(config, "homerun");
    // The document asks for per 9 and max 99, but this game's pay is fixed and ignores both, so
    // even a score of 4000 pays 0 below.
    EXPECT_EQ(derby.per, 1);
    EXPECT_EQ(derby.max, 0);
    EXPECT_EQ(derby.dailyCap, 0);
    EXPECT_EQ(DailyReward(150, derby.dailyRank), 30) << "the derby keeps the default table";
    EXPECT_EQ(DailyReward(1, derby.dailyRank), 240);
    EXPECT_EQ(DailyReward(0, derby.dailyRank), 0);
    const GameConfig flappy = GameOf(config, "flappy");
    // The document's max of 1 and dailyCap of 3 are overridden as well, so a score of 259 pays
    // 259.
    EXPECT_EQ(flappy.max, Unlimited);
    EXPECT_EQ(flappy.dailyCap, Unlimited);
    EXPECT_EQ(RunCurrency(flappy, "flappy", 259), 259);
    EXPECT_EQ(RunCurrency(chop, "treechop", 40), 12);
    EXPECT_EQ(RunCurrency(derby, "homerun", 4000), 0);

    // The window includes its start and excludes its end: 1000 and 1999 are in, 2000 is out.
    EXPECT_TRUE(Active(config, "treechop", 1000));
    EXPECT_TRUE(Active(config, "treechop", 1999));
    EXPECT_FALSE(Active(config, "treechop", 2000));
    EXPECT_FALSE(Active(config, "flappy", 1500));
    EXPECT_FALSE(Active(Parse(Doc(R"({"enabled": true, "start": 1000, "end": 2000,
                                      "games": {"treechop": {"enabled": true}}})")),
                        "treechop", 1500))
        << "a document without a currency keeps every game closed";
}

TEST(MiniGameEventTest, DaysTurnAtMidnightInKoreaAndRunsAreHeldToWhatTheyCanScore) {
    constexpr std::int64_t kLastOfTheYear = 1'767'193'200'000;  // 31 December 2025, 15:00 UTC
    EXPECT_EQ(KstDay(kLastOfTheYear), "20260101");
    EXPECT_EQ(KstDay(kLastOfTheYear - 1), "20251231");
    // The reset is strictly later than the moment asked about, so at midnight itself it is a full
    // day away.
    EXPECT_EQ(NextReset(kLastOfTheYear - 1), kLastOfTheYear);
    EXPECT_EQ(NextReset(kLastOfTheYear), kLastOfTheYear + 86'400'000);

    EXPECT_TRUE(FlappyPlausible(259, 2213, 60000));
    EXPECT_FALSE(FlappyPlausible(260, 2213, 60000));
    EXPECT_FALSE(FlappyPlausible(0, 2214, 60000));
    EXPECT_FALSE(FlappyPlausible(0, 0, 600001));
    EXPECT_FALSE(FlappyPlausible(-1, 0, 1000));
    const std::vector<std::int64_t> most(10, 480);
    // Ten balls of 480 make 4800, and the claimed total must equal that sum exactly.
    EXPECT_TRUE(DerbyPlausible(4800, 10, most));
    EXPECT_FALSE(DerbyPlausible(4801, 10, most)) << "more than its balls flew";
    EXPECT_FALSE(DerbyPlausible(4799, 10, most)) << "less is no truer";
    EXPECT_TRUE(DerbyPlausible(292, 10, {0, 120, 0, 0, 93, 0, 0, 79, 0, 0}));
    EXPECT_FALSE(DerbyPlausible(1200, 10, {1200, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "one ball cannot fly that far";
    // The sum does match here, 20 - 10 = 10, so it is the negative ball that gets the run refused.
    EXPECT_FALSE(DerbyPlausible(10, 10, {20, -10, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The distances again add up to the score; nine balls instead of ten is what fails, and the
    // next case claims ten but lists three.
    EXPECT_FALSE(DerbyPlausible(100, 9, {100, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(DerbyPlausible(100, 10, {100, 0, 0}));
}

}  // namespace
}  // namespace vorlane::MiniGameEvent
