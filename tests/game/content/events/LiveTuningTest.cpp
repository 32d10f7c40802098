// An operator's live tuning reaches a running game through its subscriptions: the shell event, the coin boost and the
// seasonal props each start and stop with no restart.

#include <gtest/gtest.h>

#include <string>

#include "base/Json.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/HalloweenDecor.h"
#include "game/content/events/ShellEventManager.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

constexpr std::int64_t kHour = 3'600'000;
// The longest a posted value may take to reach the game, in seconds; RunUntil returns as soon as
// its condition holds.
constexpr double kDelivery = 20;

class LiveTuningTest : public BattleTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the account is signed in before
    // any set-up there.
    LiveTuningTest() { SignInAsGuest(); }

    /// A window around now, with the rest of the document.
    static Json Window(std::int64_t now, const std::string& rest) {
        // The rest is spliced in as bare members, so it must come without braces.
        return *Json::Parse(R"({"start": )" + std::to_string(now - kHour) + R"(, "end": )" +
                            std::to_string(now + kHour) + (rest.empty() ? "" : ", " + rest) + "}");
    }
    static void Post(const std::string& path, const Json& value) { Cloud::Client().OperatorSet(path, value); }
};

TEST_F(LiveTuningTest, ShellsDropWhileTheOperatorsWindowRunsAndStopWhenItIsEnded) {
    const Ref<ShellEventManager> shells = ShellEventManager::Instance();
    ASSERT_FALSE(ShellEventManager::IsActive());
    const int before = shells->ShellCount();

    const std::int64_t now = ShellEventManager::NowMs();
    // A rate of 1 with equal min and max takes chance out: 11 seconds hold two ticks of 5, and 2 *
    // 3 gives the 6 shells expected.
    Post("config/shellEvent", Window(now, R"("battle": {"tickSec": 5, "rate": 1, "min": 3, "max": 3})"));
    ASSERT_TRUE(RunUntil([] { return ShellEventManager::IsActive(); }, kDelivery));
    RunSeconds(11);
    EXPECT_GE(shells->ShellCount(), before + 6) << "a sure roll of three every five seconds of battle";

    // The end is already past on arrival, which closes the window without any switch.
    Post("config/shellEvent",
         *Json::Parse(R"({"start": )" + std::to_string(now - kHour) + R"(, "end": )" + std::to_string(now - 1) + "}"));
    ASSERT_TRUE(RunUntil([] { return !ShellEventManager::IsActive(); }, kDelivery));
    // Counted after the stop has been seen, since shells may still drop while the change is on its
    // way.
    const int held = shells->ShellCount();
    RunSeconds(11);
    EXPECT_EQ(shells->ShellCount(), held) << "an ended event drops nothing";
}

TEST_F(LiveTuningTest, TheCoinBoostMultipliesTheArenaCoinsOnceArmedAndNoLongerOnceDisarmed) {
    ASSERT_FALSE(CoinBoost::Active());
    // Taken before the boost is armed, as the base for both comparisons below.
    const int plain = CoinBoost::ArenaPreview(100);

    const std::int64_t now = CoinBoost::NowMs();
    Post("config/coinBoost", Window(now, R"("on": true, "mul": 2)"));
    ASSERT_TRUE(RunUntil([] { return CoinBoost::Active(); }, kDelivery));
    EXPECT_DOUBLE_EQ(CoinBoost::CurMul(), 2);
    EXPECT_EQ(CoinBoost::ArenaPreview(100), 2 * plain);

    // The window still runs here, so "on" alone has to stop the boost.
    Post("config/coinBoost", Window(now, R"("on": false, "mul": 2)"));
    ASSERT_TRUE(RunUntil([] { return !CoinBoost::Active(); }, kDelivery));
    EXPECT_EQ(CoinBoost::ArenaPreview(100), plain);
}

TEST_F(LiveTuningTest, TheSeasonalPropsGoUpOnTheShownMapAndComeDownAgain) {
    ASSERT_TRUE(HalloweenDecor::_inst);
    ASSERT_FALSE(HalloweenDecor::_inst->DecorRoot());

    Post("config/halloween", Window(ShellEventManager::NowMs(), R"("enabled": "true")"));
    // Waits for living props rather than the root, because props appear in a later update once the
    // hero is near a spot.
    ASSERT_TRUE(RunUntil([] { return HalloweenDecor::_inst->AliveCount() > 0; }, kDelivery))
        << "props stand near the hero on the map that is shown";
    EXPECT_TRUE(HalloweenDecor::_inst->DecorRoot());

    // No window is sent, so the switch by itself must clear both the root and the props.
    Post("config/halloween", *Json::Parse(R"({"enabled": "false"})"));
    ASSERT_TRUE(RunUntil([] { return !HalloweenDecor::_inst->DecorRoot(); }, kDelivery));
    EXPECT_EQ(HalloweenDecor::_inst->AliveCount(), 0);
}

}  // namespace
}  // namespace vorlane
