/*
 * Tests the arithmetic behind the pass tickets' repeating rounds: the goal a row has in a later
 * round, the product sold for a round, the premium quantities and the stored round number. Goals
 * and rewards come from the Attendance, Reward and Stage tables, which each test fills for itself
 * before it asks. A tab's number matches the NeedValueType of its rows. Rounds count from 0, and
 * round 0 uses the table's own values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/content/shop/PassRounds.h"
#include "game/foundation/records/ScreenEnums.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;

constexpr int kElite = ToInt(PassTicketTab::EliteMonster);
constexpr int kMonster = ToInt(PassTicketTab::Monster);
constexpr int kStage = ToInt(PassTicketTab::Stage);
constexpr int kLevel = ToInt(PassTicketTab::Level);

class PassRoundsTest : public BareGameTest {};

TEST_F(PassRoundsTest, GoalsMoveOutRoundByRound) {
    // Only rows 1 and 2 count for the monster tab, so its highest goal is 1000. Row 3 has a
    // RenewalVer and row 4 another Type; counting either would raise the goals below.
    SetTable("Attendance", R"({"1": {"Type": 2, "NeedValueType": 2, "NeedValue": 200},
                               "2": {"Type": 2, "NeedValueType": 2, "NeedValue": 1000},
                               "3": {"Type": 2, "NeedValueType": 2, "NeedValue": 5000, "RenewalVer": 1},
                               "4": {"Type": 1, "NeedValueType": 2, "NeedValue": 9000}})");
    const struct {
        int tab, need, round, goal;
    } cases[] = {{kMonster, 200, 0, 200},
                 {kMonster, 200, 1, 1400},
                 {kMonster, 200, 2, 3800},
                 {kMonster, 200, 3, 8600},
                 {kMonster, 200, 4, 15200},
                 {kMonster, 200, 5, 16200},
                 {kLevel, 50, 3, 950},
                 {kLevel, 50, 0, 50},
                 {0, 7, 5, 7},
                 {kMonster, 2'147'480'000, 4, PassRounds::UNREACHABLE}};
    for (const auto& [tab, need, round, goal] : cases) {
        EXPECT_EQ(PassRounds::EffectiveNeed(tab, need, round), goal) << tab << ' ' << need << ' ' << round;
    }
    // Without goal rows of its own a kill tab adds nothing for the rounds before.
    EXPECT_EQ(PassRounds::EffectiveNeed(kElite, 10, 1), 20);
}

TEST_F(PassRoundsTest, StageGoalsWalkTheStageListUntilItEnds) {
    std::string stages = "{";
    // Builds 25 stages with the keys 1000 to 1024, so a key less 1000 is its position in the list.
    for (int i = 0; i < 25; ++i) stages += (i ? "," : "") + std::string("\"") + std::to_string(1000 + i) + "\": {}";
    SetTable("Stage", stages + "}");
    // Goals at positions 2, 4 and 8: a round spans 8 - 2 + 2 = 8 positions.
    SetTable("Attendance", R"({"1": {"Type": 2, "NeedValueType": 3, "NeedValue": 1002},
                               "2": {"Type": 2, "NeedValueType": 3, "NeedValue": 1004},
                               "3": {"Type": 2, "NeedValueType": 3, "NeedValue": 1008}})");
    EXPECT_EQ(PassRounds::RoundStageSpan(), 8);
    // 1004 is at position 4, and one round of 8 leads to position 12. Two rounds take 1008 to
    // position 24, the last one, and a third would leave the list.
    EXPECT_EQ(PassRounds::EffectiveNeed(kStage, 1004, 1), 1012);
    EXPECT_EQ(PassRounds::EffectiveNeed(kStage, 1008, 2), 1024);
    EXPECT_EQ(PassRounds::EffectiveNeed(kStage, 1008, 3), PassRounds::UNREACHABLE);
    // A stage that is not in the list has no position to move from and keeps its value.
    EXPECT_EQ(PassRounds::EffectiveNeed(kStage, 4242, 3), 4242);

    // In round 2 the goals lie at positions 18, 20 and 24, all within the list. In round 3 even
    // the first would be at 26. The monster tab does not depend on stages and ends after round 10.
    EXPECT_TRUE(PassRounds::HasNextRound(kStage, 2));
    EXPECT_FALSE(PassRounds::HasNextRound(kStage, 3));
    EXPECT_TRUE(PassRounds::HasNextRound(kMonster, 10));
    EXPECT_FALSE(PassRounds::HasNextRound(kMonster, 11));
}

TEST_F(PassRoundsTest, LateRoundsShareTheRoundFourProduct) {
    EXPECT_EQ(PassRounds::BmKeyForRound(0, 0), 800502);
    EXPECT_EQ(PassRounds::BmKeyForRound(2, 1), 800514);
    // Rounds past 4 have no product of their own. A negative round gives 800504, the first key
    // 800502 plus the tab.
    EXPECT_EQ(PassRounds::BmKeyForRound(2, 7), PassRounds::BmKeyForRound(2, 4));
    EXPECT_EQ(PassRounds::BmKeyForRound(2, -1), 800504);
}

TEST_F(PassRoundsTest, PremiumQuantitiesFillTheRoundBudget) {
    // A round's budget is 300000, and the free rewards are taken from it first. F leaves it whole,
    // F100 leaves 100 and FAll leaves nothing.
    SetTable("Reward", R"({"F": {"ItemQty": [0]}, "F100": {"ItemQty": [299900]}, "FAll": {"ItemQty": [300000]},
                           "P1": {"ItemQty": [1]}, "P2": {"ItemQty": [2]}})");
    SetTable("Attendance",
             R"({"1": {"Type": 2, "NeedValueType": 1, "NeedValue": 1, "RewardIndex": "F", "PremiumRewardIndex": "P1"},
                               "2": {"Type": 2, "NeedValueType": 1, "NeedValue": 2, "RewardIndex": "F", "PremiumRewardIndex": "P1"},
                               "3": {"Type": 2, "NeedValueType": 1, "NeedValue": 3, "RewardIndex": "F", "PremiumRewardIndex": "P1"},
                               "4": {"Type": 2, "NeedValueType": 2, "NeedValue": 2, "RewardIndex": "F", "PremiumRewardIndex": "P2"},
                               "5": {"Type": 2, "NeedValueType": 2, "NeedValue": 1, "RewardIndex": "F", "PremiumRewardIndex": "P1"},
                               "6": {"Type": 2, "NeedValueType": 3, "NeedValue": 1, "RewardIndex": "F100", "PremiumRewardIndex": "P1"},
                               "7": {"Type": 2, "NeedValueType": 3, "NeedValue": 2, "RewardIndex": "F", "PremiumRewardIndex": "P1"},
                               "8": {"Type": 2, "NeedValueType": 3, "NeedValue": 3, "RewardIndex": "F", "PremiumRewardIndex": "P1"},
                               "9": {"Type": 2, "NeedValueType": 4, "NeedValue": 1, "RewardIndex": "FAll", "PremiumRewardIndex": "P1"}})");
    EXPECT_THAT(*PassRounds::GetScaledPremium(kElite), ElementsAre(100000, 100000, 100000));
    // The rows are ordered by NeedValue, not by table key, so row 5 comes before row 4. The budget
    // is shared by their premium quantities 1 and 2: 300000 / 3 x 1 and x 2.
    EXPECT_THAT(*PassRounds::GetScaledPremium(kMonster), ElementsAre(100000, 200000));
    // 100 does not divide by three, so the last row takes the remainder and the sum stays exact.
    EXPECT_THAT(*PassRounds::GetScaledPremium(kStage), ElementsAre(33, 33, 34));
    // With the budget used up by the free reward there is no scaled list at all.
    EXPECT_FALSE(PassRounds::GetScaledPremium(kLevel));

    // The scaled quantity applies only from round 1 and for a row that exists. Round 0, row 5 of
    // two, a tab without a list and tab 0 each return the table quantity passed in.
    EXPECT_EQ(PassRounds::PremiumQty(kMonster, 1, 2, 1), 200000);
    EXPECT_EQ(PassRounds::PremiumQty(kMonster, 1, 2, 0), 2);
    EXPECT_EQ(PassRounds::PremiumQty(kMonster, 5, 2, 1), 2);
    EXPECT_EQ(PassRounds::PremiumQty(kLevel, 0, 1, 3), 1);
    EXPECT_EQ(PassRounds::PremiumQty(0, 0, 9, 3), 9);
}

TEST_F(PassRoundsTest, RoundsPersistAndTheStageTabKeepsClaimsFromRoundEight) {
    EXPECT_EQ(PassRounds::Get(kStage), 0);
    for (int i = 0; i < 7; ++i) PassRounds::Advance(kStage);
    // The key ends in the tab's number, so each tab keeps its own round.
    EXPECT_EQ(Preferences::GetInt("Local_PassRound_3"), 7);
    EXPECT_FALSE(PassRounds::KeepsClaimedCount(kStage));
    PassRounds::Advance(kStage);
    EXPECT_TRUE(PassRounds::KeepsClaimedCount(kStage));
    // The level tab reaches the same round 8 to show that the number alone is not enough and the
    // tab matters too.
    for (int i = 0; i < 8; ++i) PassRounds::Advance(kLevel);
    EXPECT_FALSE(PassRounds::KeepsClaimedCount(kLevel));
}

}  // namespace
}  // namespace vorlane
