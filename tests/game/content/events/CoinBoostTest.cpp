/*
 * Checks the coin boost's rules: an event is applied as JSON, turned into a configuration, and
 * then asked for its state, arena coins, box counts and rest rewards. Every Apply acts on shared
 * state that the later calls read, so several tests apply one event after another to see what the
 * new one replaces or leaves. CoinBoxChance is a separate multiplier, on the chance of one box
 * key.
 */
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/app/server/ServerContext.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/CoinBoxChance.h"
#include "game/foundation/clock/ServerClock.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

constexpr std::int64_t kHour = 3'600'000;

class CoinBoostTest : public GameTest {
protected:
    /// An event from an hour ago to an hour ahead.
    void Run(double mul, const char* extra = "") {
        const std::int64_t now = CoinBoost::NowMs();
        // The extra text lands right before the closing brace, so it must be empty or begin with a
        // comma.
        CoinBoost::Apply(Json::Parse(Format(R"({{"on": true, "mul": {0}, "start": {1}, "end": {2}{3}}})", mul,
                                            now - kHour, now + kHour, extra))
                             .value());
    }
};

TEST_F(CoinBoostTest, TheMultiplierIsClampedAndRoundedToOneDecimal) {
    // The halfway value 1.25 goes to the even tenth, 1.2, where rounding halves up would give 1.3.
    // The 7 is held at the upper limit of 5.
    for (const auto& [given, kept] : {std::pair{1.25, 1.2}, std::pair{1.35, 1.4}, std::pair{7.0, 5.0}}) {
        Run(given);
        EXPECT_DOUBLE_EQ(CoinBoost::Config()->mul, kept) << given;
    }
    // A chance multiplier below 1 falls back to 1, so it cannot lower a chance.
    CoinBoxChance::Apply(0.5);
    EXPECT_EQ(CoinBoxChance::Mul(), 1);
    CoinBoxChance::Apply(2);
    // 60 doubled would be 120, so the rate stops at 100. Any other key, such as 1, keeps its own
    // rate.
    EXPECT_FLOAT_EQ(CoinBoxChance::Rate(CoinBoost::COIN_BOX_KEY, 60), 100);
    EXPECT_FLOAT_EQ(CoinBoxChance::Rate(1, 60), 60);
}

TEST_F(CoinBoostTest, AnEventIsActiveOnlyWhenArmedAndInItsWindow) {
    // A multiplier of 1 leaves the event inactive although it is on and in its window. Equal start
    // and end times below make an empty window.
    Run(1.0);
    EXPECT_FALSE(CoinBoost::Active());
    CoinBoost::Apply(Json::Parse(R"({"on": true, "mul": 2, "start": 5, "end": 5})").value());
    EXPECT_FALSE(CoinBoost::Active());
    Run(2);
    EXPECT_TRUE(CoinBoost::Active());
    EXPECT_GT(CoinBoost::HudRemainMs(), 0);

    // A broken update leaves the running event; one that switches it off is taken.
    CoinBoost::Apply(Json::Parse(R"({"on": true, "mul": 3, "start": "soon", "end": 1})").value());
    EXPECT_DOUBLE_EQ(CoinBoost::CurMul(), 2);
    CoinBoost::Apply(Json::Parse(R"({"on": false, "start": "soon"})").value());
    EXPECT_FALSE(CoinBoost::Active());
    // An "on" that is no boolean counts as off, yet the configuration remains. A bare Json()
    // removes it altogether.
    CoinBoost::Apply(Json::Parse(R"({"on": "maybe"})").value());
    EXPECT_FALSE(CoinBoost::Config()->on);
    CoinBoost::Apply(Json());
    EXPECT_FALSE(CoinBoost::Config());
}

TEST_F(CoinBoostTest, ArenaCoinsAndTheResultScreenAgree) {
    Run(1.5);
    EXPECT_EQ(CoinBoost::ArenaCoin(true, 200), 300);
    EXPECT_EQ(CoinBoost::ArenaShown(true, 200), 300);
    EXPECT_EQ(CoinBoost::ArenaShown(false, 100), 150);
    Run(2, R"(, "arena": false)");
    EXPECT_EQ(CoinBoost::ArenaPreview(100), 100);
    EXPECT_NE(CoinBoost::Desc().find("Boosted: Dark Coin Boxes from hunting, Dark Coin Boxes from rest rewards"),
              std::string::npos);
}

TEST_F(CoinBoostTest, BoxesRoundAtRandomAroundTheirBoostedCount) {
    EXPECT_EQ(CoinBoost::RandRound(2.0), 2);
    int ups = 0;
    // Each roll adds 0 or 1, so the sum counts the threes, about 600 of 2000. The share's standard
    // deviation is near 0.01, which makes 0.05 a wide margin for chance.
    for (int roll = 0; roll < 2000; ++roll) ups += CoinBoost::RandRound(2.3) - 2;
    EXPECT_NEAR(ups / 2000.0, 0.3, 0.05);

    Run(2);
    const std::vector<int> keys{1, CoinBoost::COIN_BOX_KEY};
    const std::vector<int> counts{3, 4};
    // Only the coin box's 4 is doubled; the 3 of key 1 passes through unchanged.
    EXPECT_EQ(CoinBoost::BoxCounts(keys, counts), (std::vector<int>{3, 8}));
    EXPECT_EQ(counts, (std::vector<int>{3, 4})) << "the table's row is left as it was";
}

TEST_F(CoinBoostTest, ARestIsBoostedForThePartInsideTheEvent) {
    Preferences::SetString(ServerClock::PREF_REST_SETTLED, "0");
    const std::int64_t now = CoinBoost::NowMs();
    // The event began 150 minutes ago and the rest lasted 600, so a quarter of it is boosted: 1 +
    // 0.25 × (2 − 1) = 1.25, which turns 4 boxes into 5 on average.
    CoinBoost::Apply(
        Json::Parse(Format(R"({{"on": true, "mul": 2, "start": {0}, "end": {1}}})", now - 150 * 60'000, now + kHour))
            .value());
    double total = 0;
    for (int rest = 0; rest < 400; ++rest) {
        // RestBoxes changes the map it is given, so each round starts from a fresh one.
        OrderedMap<int, int> drops{{CoinBoost::COIN_BOX_KEY, 4}};
        CoinBoost::RestBoxes(drops, 600);
        total += drops.at(CoinBoost::COIN_BOX_KEY);
    }
    EXPECT_NEAR(total / 400, 5.0, 0.01) << "a quarter of the rest at x2 is x1.25";
}

TEST_F(CoinBoostTest, OnServerTwoOnlyAnEventMeantForItRuns) {
    const std::string uid = SignInAsGuest();
    ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    Run(2);
    EXPECT_FALSE(CoinBoost::Active());
    Run(2, R"(, "s2": true)");
    EXPECT_TRUE(CoinBoost::Active());
    // The chance multiplier reads 1 on server two even after a 3 was applied.
    CoinBoxChance::Apply(3);
    EXPECT_EQ(CoinBoxChance::Mul(), 1);
}

}  // namespace
}  // namespace vorlane
