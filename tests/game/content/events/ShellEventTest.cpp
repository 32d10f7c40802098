/*
 * Feeds JSON configurations to the shell event and checks what follows from them: whether the
 * event runs, how its tuning is limited, and how shells are credited and spent. The tuning is
 * static and a new configuration changes just the parts it can read, so later steps of a test see
 * values that earlier ones left. Rewards need an open window, which Running supplies.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Json.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/ShellEventManager.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

using Shells = ShellEventManager;

class ShellEventTest : public BattleTest {
protected:
    ShellEventTest() { manager = Shells::Instance(); }

    // The parsed value is used unchecked, so the text must be valid JSON.
    static void Apply(const std::string& text) { Shells::OnConfig(*Json::Parse(text)); }
    /// A window that runs now, with the rest of the document.
    static void Running(const std::string& rest = "") {
        const std::int64_t now = Shells::NowMs();
        Apply("{\"start\": " + std::to_string(now - 1000) + ", \"end\": " + std::to_string(now + 3'600'000) +
              (rest.empty() ? "" : ", " + rest) + "}");
    }

    Ref<Shells> manager;
};

TEST_F(ShellEventTest, TheWindowIsDecidedAtEveryQueryOnTheServerClock) {
    const std::int64_t now = Shells::NowMs();
    const auto window = [](std::int64_t start, std::int64_t end) {
        Apply("{\"start\": " + std::to_string(start) + ", \"end\": " + std::to_string(end) + "}");
        return Shells::IsActive();
    };
    EXPECT_TRUE(window(now, now + 60'000)) << "the start is inside";
    EXPECT_FALSE(window(now - 60'000, now)) << "the end is outside";
    Apply("{\"start\": " + std::to_string(now - 60'000) + "}");
    EXPECT_FALSE(Shells::IsActive()) << "no end, no event";
    EXPECT_TRUE(window(now - 1, now + 1000));
    Shells::OnConfig(Json());
    EXPECT_FALSE(Shells::IsActive()) << "a removed node switches it off";
    // Outside a window, previews and grants both give 0 instead of failing.
    EXPECT_EQ(manager->QuickRewardPreview(), 0);
    EXPECT_EQ(manager->GrantQuickReward(), 0);
    EXPECT_EQ(manager->RestRewardPreview(600), 0);
}

TEST_F(ShellEventTest, TuningIsClampedAndKeepsWhatCannotBeRead) {
    Running(R"("battle": {"rate": 1})");
    EXPECT_EQ(Shells::tuning._tickSec, 5) << "a missing key reads 0, then the least tick";
    EXPECT_EQ(Shells::tuning._min, 0);
    EXPECT_EQ(Shells::tuning._max, 0);
    // Each value breaks a limit: the tick of 2 is raised to 5, the rate of 1.7 lowered to 1, the
    // maximum of 2 lifted to the minimum of 4, and the cost of -3 raised to 0.
    Running(R"("battle": {"tickSec": 2, "rate": 1.7, "min": 4, "max": 2}, "roulette": {"cost1": -3, "cost10": 40})");
    EXPECT_EQ(Shells::tuning._tickSec, 5);
    EXPECT_EQ(Shells::tuning._rate, 1);
    EXPECT_EQ(Shells::tuning._min, 4);
    EXPECT_EQ(Shells::tuning._max, 4);
    // An argument of 4 is priced by cost1, and 5 already by cost10.
    EXPECT_EQ(manager->RouletteCost(4), 0);
    EXPECT_EQ(manager->RouletteCost(5), 40);
    Running(R"("battle": {"tickSec": "soon", "rate": 0.5, "min": 1, "max": 2}, "rest": {"perHour": 6, "cap": 48})");
    EXPECT_EQ(Shells::tuning._tickSec, 5) << "an unreadable value keeps the last one";
    EXPECT_EQ(Shells::tuning._cost10, 40) << "a missing sub-object keeps its fields";
    // Minutes at 6 an hour, rounded down: 25 give 2.5, so 2, while 600 would give 60 and stop at
    // the cap of 48.
    EXPECT_EQ(manager->RestRewardPreview(25), 2);
    EXPECT_EQ(manager->RestRewardPreview(600), 48);
    EXPECT_EQ(manager->RestRewardPreview(0), 0);

    Running(R"("materialKey": 1)");
    EXPECT_EQ(Shells::MATERIAL_KEY, Shells::DEFAULT_MATERIAL_KEY) << "a key without a material row";
}

TEST_F(ShellEventTest, RestFastBattleAndDropsCreditTheShellsAndSpendingStopsAtWhatIsHeld) {
    Running(
        R"("rest": {"perHour": 6, "cap": 48}, "quick": {"perRun": 3}, "battle": {"tickSec": 5, "rate": 1, "min": 2, "max": 2})");
    const int before = manager->ShellCount();
    EXPECT_EQ(manager->GrantRestReward(25), 2);
    EXPECT_EQ(manager->GrantQuickReward(), 3);
    EXPECT_EQ(manager->ShellCount(), before + 5);

    // Every five seconds of normal battle, a sure roll of exactly two.
    const int held = manager->ShellCount();
    // Eleven seconds hold two ticks, at 5 and 10, worth two shells each. Equal minimum and maximum
    // with a rate of 1 take chance out of the result.
    player.Run(11);
    EXPECT_EQ(manager->ShellCount(), held + 4);

    const int all = manager->ShellCount();
    // Asking for one more than is held takes nothing at all, not even the part that could be paid.
    EXPECT_FALSE(manager->TrySpendShell(all + 1));
    EXPECT_EQ(manager->ShellCount(), all);
    EXPECT_TRUE(manager->TrySpendShell(all));
    EXPECT_EQ(manager->ShellCount(), 0);
}

}  // namespace
}  // namespace vorlane
