/*
 * Checks the market games' remote rounds, prices and rewards against the account data they change.
 * Each test feeds a document or remote values in through a static entry point, prepares the
 * account by hand and compares exact results. The services keep what they were last told, so the
 * order of calls within a test is part of what is checked. Round tests go from SetRemote to
 * ApplyIfNeeded, cost tests from OnChanged to Pay, and reward tests from Document to the row
 * readers, Grant and ClaimComplete.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Json.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

// The text must be valid JSON, since the result is unwrapped at once; a test of malformed input
// has to call Json::Parse itself.
Json Parse(std::string_view text) {
    return Json::Parse(text).value();
}

// Appends without looking for the key, so a second call with the same costume leaves two entries.
void Own(int costume) {
    auto& list = AccountManager::Instance()->CostumeList;
    list.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = costume, .isGet = true}));
}

using MarketRoundTest = GameTest;

TEST_F(MarketRoundTest, AGameAdoptsItsFirstRoundAndResetsOnceWhenANewerOneBegins) {
    Account().diceGameLapCount = 4;
    // The third argument is the start time and the fourth the box round; 0 leaves both out of
    // play. The account has no round yet, so 3 is stored without a reset and the 4 laps stay.
    HellMarketRound::SetRemote("dice", 3, 0, 0);
    EXPECT_FALSE(HellMarketRound::ApplyIfNeeded("dice"));
    EXPECT_EQ(Account().diceRound, 3);
    EXPECT_EQ(Account().diceGameLapCount, 4);

    // Announced ahead: the old round goes on until the server clock reaches the start.
    const std::int64_t now = HellMarketRound::NowMs();
    HellMarketRound::SetRemote("dice", 4, now + 60'000, 0);
    EXPECT_FALSE(HellMarketRound::ApplyIfNeeded("dice"));
    EXPECT_EQ(Account().diceRound, 3);
    EXPECT_EQ(Account().diceGameLapCount, 4);

    // The start now lies one millisecond back, so the announced round 4 takes effect. Its lap
    // count goes to 0, while the total of 9 laps is outside the reset. The second call finds 4
    // already stored and returns false.
    HellMarketRound::SetRemote("dice", 4, now - 1, 0);
    Account().diceTotalLaps = 9;
    EXPECT_TRUE(HellMarketRound::ApplyIfNeeded("dice"));
    EXPECT_FALSE(HellMarketRound::ApplyIfNeeded("dice"));
    EXPECT_EQ(Account().diceRound, 4);
    EXPECT_EQ(Account().diceGameLapCount, 0);
    EXPECT_EQ(Account().diceTotalLaps, 9);

    // A round that goes down changes nothing; one survives a restart without a second reset.
    Account().diceGameLapCount = 2;
    HellMarketRound::SetRemote("dice", 2, 0, 0);
    EXPECT_FALSE(HellMarketRound::ApplyIfNeeded("dice"));
    KillAndReload();
    HellMarketRound::SetRemote("dice", 4, 0, 0);
    EXPECT_FALSE(HellMarketRound::ApplyIfNeeded("dice"));
    EXPECT_EQ(Account().diceRound, 4);
}

TEST_F(MarketRoundTest, TheBoxRoundClearsOnlyTheClaimedBoxesAndABingoResetLeavesFreshMarks) {
    Account().rouletteRound = 1;
    Account().rouletteBoxRound = 1;
    Account().SpinRouletteCount = 7;
    Account().rouletteBoxClaimed = 2;
    // The game's round stays 1 and the box round goes from 1 to 2. The return value is false even
    // though the claimed boxes are cleared: it reports a reset of the game's round, not one of the
    // boxes.
    HellMarketRound::SetRemote("roulette", 1, 0, 2);
    EXPECT_FALSE(HellMarketRound::ApplyIfNeeded("roulette"));
    EXPECT_EQ(Account().rouletteBoxClaimed, 0);
    EXPECT_EQ(Account().SpinRouletteCount, 7);
    EXPECT_EQ(Account().rouletteBoxRound, 2);

    Account().bingoRound = 1;
    Account().openBingoIndex = {1, 2, 3};
    // Eight marks, more than the six that a fresh list has, so the check below fails if the reset
    // just zeroes the entries in place.
    Account().WLineRewardList = {1, 1, 1, 1, 1, 1, 1, 1};
    Account().completeBingoCount = 5;
    HellMarketRound::SetRemote("bingo", 2, 0, 0);
    EXPECT_TRUE(HellMarketRound::ApplyIfNeeded("bingo"));
    EXPECT_TRUE(Account().openBingoIndex.empty());
    EXPECT_EQ(Account().WLineRewardList, std::vector<int>(6, 0));
    EXPECT_EQ(Account().HLineRewardList, std::vector<int>(6, 0));
    EXPECT_EQ(Account().DLineRewardList, std::vector<int>(2, 0));
    EXPECT_EQ(Account().CompleteBingoCountRewardList, std::vector<int>(3, 0));
    EXPECT_EQ(Account().completeBingoCount, 0);

    EXPECT_EQ(HellMarketRound::LocalRound("puzzle"), 0);
    HellMarketRound::SetLocalRound("puzzle", 5);
    // The default stands in for a value that cannot be read, not for zero: "0" gives 0 although
    // the default is 5, while "2.5" is no whole number and gives 5.
    HellMarketRound::SetRemoteFields("roulette", {{"boxNeed", "0"}, {"lapReward", ""}, {"x", "2.5"}});
    EXPECT_EQ(HellMarketRound::FieldInt("roulette", "boxNeed", 5), 0);
    EXPECT_EQ(HellMarketRound::FieldInt("roulette", "x", 5), 5);
    EXPECT_EQ(HellMarketRound::FieldStr("roulette", "lapReward", "dflt"), "dflt");
}

using MarketCostTest = GameTest;

TEST_F(MarketCostTest, TheDocumentSetsPricesWithinTheirRulesAndEverythingElseKeepsTheDefaults) {
    EXPECT_FALSE(HellGameCost::Ready);
    // Ready tells that an answer has arrived, not that it held any prices: an empty document sets
    // it too and leaves the defaults in force.
    HellGameCost::OnChanged(Json());
    EXPECT_TRUE(HellGameCost::Ready);
    EXPECT_EQ(HellGameCost::Get("roulette"), (HellGameCost::Cost{4, 1000, 5000}));

    // Fields are judged one by one. For dice, currency 8 is refused in favour of 4, the negative
    // cost1 is raised to 0 and the absent cost5 stays 5000. For bingo, the text "250" is read as a
    // number and 3000000000 is cut to the largest int. 16777217 is 2^24 + 1, the first whole
    // number that a float cannot hold.
    HellGameCost::OnChanged(Parse(R"({"dice": {"currency": 8, "cost1": -5},
        "bingo": {"currency": 2, "cost1": "250", "cost5": 3000000000},
        "roulette": {"currency": 1, "cost1": 16777217, "cost5": 2.5}})"));
    EXPECT_EQ(HellGameCost::Get("dice"), (HellGameCost::Cost{4, 0, 5000}));
    EXPECT_EQ(HellGameCost::Get("bingo"), (HellGameCost::Cost{2, 250, 2147483647}));
    // Through single precision, and a real rounds half to even.
    EXPECT_EQ(HellGameCost::Get("roulette"), (HellGameCost::Cost{1, 16777216, 2}));
    // The second argument chooses a price and does not multiply it: 3 is charged cost1, 250 and
    // not 750, and 5 is charged cost5.
    EXPECT_EQ(HellGameCost::CostOf("bingo", 3), 250);
    EXPECT_EQ(HellGameCost::CostOf("bingo", 5), 2147483647);
    // 2^31 is one past the int range and is cut. 2147483520 is 2^31 - 128, the largest float below
    // 2^31, so it passes through unchanged.
    EXPECT_EQ(HellGameCost::ClampCost(std::int64_t{1} << 31), 2147483647);
    EXPECT_EQ(HellGameCost::ClampCost(2147483520), 2147483520);
}

TEST_F(MarketCostTest, PayingTakesNoMoreThanIsHeldAndAMaterialStackIsSaved) {
    // Currency 2001 is a material, so the payment comes out of the stack with that MaterialKey.
    // Until such a stack exists nothing is held, and CanPay and Pay both refuse.
    HellGameCost::OnChanged(Parse(R"({"dice": {"currency": 2001, "cost1": 10}})"));
    ASSERT_TRUE(HellGameCost::IsKnownCurrency(2001));
    EXPECT_FALSE(HellGameCost::CanPay("dice", 10));
    EXPECT_FALSE(HellGameCost::Pay("dice", 10));
    Account().MaterialList.push_back(std::make_shared<InvenMaterial>(InvenMaterial{.MaterialKey = 2001, .Count = 15}));
    EXPECT_TRUE(HellGameCost::Pay("dice", 10));
    EXPECT_EQ(HellGameCost::Held("dice"), 5);
    // The 5 left cannot cover 10, so the payment is refused. A cost of 0 still succeeds, and a
    // negative one is turned down, though any holding would cover it.
    EXPECT_FALSE(HellGameCost::Pay("dice", 10));
    EXPECT_TRUE(HellGameCost::Pay("dice", 0));
    EXPECT_FALSE(HellGameCost::CanPay("dice", -1));

    Account().DungeonCoin = 1200;
    // As the games pay, in their play's action.
    const auto play = SaveTransaction::Scope();
    // Bingo has no entry in this document and pays from DungeonCoin. 1200 - 1000 leaves 200; the
    // next payment is refused as a whole and does not take those 200.
    EXPECT_TRUE(HellGameCost::Pay("bingo", 1000));
    EXPECT_EQ(Account().DungeonCoin, 200);
    EXPECT_FALSE(HellGameCost::Pay("bingo", 1000));
    EXPECT_EQ(Account().DungeonCoin, 200);
}

// A document takes the place of the one before it: a box sequence given earlier no longer applies
// once a document without one has been read.
class MarketRewardsTest : public GameTest {
protected:
    static void Document(std::string_view text) { HellMarketRewards::OnChanged(Parse(text)); }
};

TEST_F(MarketRewardsTest, ARemoteNodeReplacesTheRowByOneRewardOrLeavesTheRowStanding) {
    // DiceCell counts from 0, the document's cells and the table names from 1: row(3) asks for
    // DiceCell(2), which belongs to cell "3" and DiceGame_Reward_3.
    const auto row = [](int n) { return HellMarketRewards::DiceCell(n - 1); };
    const auto table = Tables::Reward::Get("DiceGame_Reward_3");
    ASSERT_TRUE(table);
    const int first = table->ItemKey.front();
    EXPECT_EQ(row(3).keys, table->ItemKey);

    struct Case {
        const char* node;
        int key;
        std::int64_t qty;
    };
    // A node with just qty keeps the table's item, and one with just item pays a quantity of 1. A
    // node that breaks a rule is dropped whole, so its valid half is not mixed into the table's
    // row.
    const Case cases[] = {
        {R"({"qty": 500})", first, 500},
        {R"({"item": 2})", 2, 1},
        {R"({"item": 2, "qty": 5000000000})", 2, 5000000000},
        {R"({"item": 2001, "qty": 5000000000})", first, table->ItemQty.front()},  // no material beyond int32
        {R"({"item": 999999})", first, table->ItemQty.front()},                   // not an item
        {R"({"item": 3, "goldMin": 10})", 3, 1},                                  // not gold: no income rule
        {R"({"goldMin": 30})", 1, 1},                                             // no income measured yet
    };
    for (const Case& c : cases) {
        Document(std::string(R"({"dice": {"cells": {"3": )") + c.node + "}}}");
        const auto got = row(3);
        // The rejected nodes are held to one entry as well, which works because the table's own
        // row 3 has a single item.
        ASSERT_EQ(got.keys.size(), 1u) << c.node;
        EXPECT_EQ(got.keys[0], c.key) << c.node;
        EXPECT_EQ(got.qtys[0], c.qty) << c.node;
    }
    // Delivered as a list, the cell's number is its position.
    Document(R"({"dice": {"cells": [null, null, null, {"qty": 7}]}})");
    EXPECT_EQ(row(3).qtys, std::vector<std::int64_t>{7});
}

TEST_F(MarketRewardsTest, GoldIncomeRewardsFollowTheMeasuredRateAndTheCappedMultiplier) {
    // Both preferences must be written before the snapshot, which takes the income rate from them.
    Preferences::SetFloat("RestHunt_GoldPerMin", 1000);
    Preferences::SetFloat("RestHunt_SampleSec", 600);
    HellMarketRewards::SnapshotGoldRate();
    ASSERT_DOUBLE_EQ(HellMarketRewards::GoldRate(), 1000);
    // 30 minutes at 1000 gold a minute are 30000, and a multiplier of 2 makes 60000. With 500 the
    // result is 3000000, a factor of 100, which is where the multiplier is capped.
    for (const auto& [mul, gold] : {std::pair{"2", 60000}, std::pair{"500", 3000000}}) {
        Document(std::string(R"({"goldMul": )") + mul + R"(, "roulette": {"slots": {"5": {"goldMin": 30}}}})");
        // The slot is found through the number at the end of the table name, here "5".
        const auto got = HellMarketRewards::RouletteSlotL("Roulette_Reward_5");
        EXPECT_EQ(got.qtys, std::vector<std::int64_t>{gold}) << mul;
    }
}

TEST_F(MarketRewardsTest, TheBoxSequenceReadsTheSameInEveryFormAndEndsInTheCompensation) {
    // The second form shows that numbers in text are accepted, that a repeated costume counts once
    // and that 5 is left out. In the third, the keys are ordered as numbers; ordered as text, "10"
    // would come before "2" and put 810315 second.
    for (const char* seq : {R"("[810316, 810314, 810315]")", R"([810316, "810314", 810315, 810316, 5])",
                            R"({"1": 810316, "2": 810314, "10": 810315})"}) {
        Document(std::string(R"({"roulette": {"box": {"seq": )") + seq + "}}}");
        EXPECT_EQ(HellMarketRewards::BoxSeq(), (std::vector<int>{810316, 810314, 810315})) << seq;
    }
    int item = 0, qty = 0;
    Own(810316);
    // The next costume is the first of the sequence that is not owned: 810316 is held, so 810314
    // follows.
    EXPECT_EQ(HellMarketRewards::BoxSeqNext(), 810314);
    Own(810314);
    Own(810315);
    // With the whole sequence owned there is no costume left to show, and item 2 appears in the
    // amount passed in.
    HellMarketRewards::BoxSeqShow(200000, item, qty);
    EXPECT_EQ(std::pair(item, qty), std::pair(2, 200000));
    // BoxReward does not switch to the compensation: it answers with the last costume of the
    // sequence, in place of the 810309 passed in.
    HellMarketRewards::BoxReward(810309, item, qty);
    EXPECT_EQ(std::pair(item, qty), std::pair(810315, 1));

    // A dupItem without a quantity pays 1, and the 200000 passed in is not carried over to it. An
    // item or need of 0 counts as not set, so the caller's 810309 and 5 come back.
    Document(R"({"roulette": {"box": {"dupItem": 2001, "item": 0, "need": 0}}})");
    HellMarketRewards::BoxDup(200000, item, qty);
    EXPECT_EQ(std::pair(item, qty), std::pair(2001, 1));
    HellMarketRewards::BoxReward(810309, item, qty);
    EXPECT_EQ(std::pair(item, qty), std::pair(810309, 1));
    EXPECT_EQ(HellMarketRewards::BoxNeed(5), 5);
}

TEST_F(MarketRewardsTest, QuantitiesShowShortFromAHundredMillionAndHugeGoodsBypassTheBatch) {
    EXPECT_EQ(HellMarketRewards::QtyText(99999999), "x 99,999,999");
    EXPECT_EQ(HellMarketRewards::QtyText(123456789), "x " + Utility::ToPowerString(std::int64_t{123456789}));
    const std::int64_t before = Account().Dia;
    {
        const auto play = SaveTransaction::Scope();
        // Of the three entries only the first moves Dia: item 0 pays no diamonds, and the quantity
        // of -1 takes none away. 5000000000 does not fit an int, so it has to stay 64 bits wide
        // all the way to the account.
        HellMarketRewards::Grant({2, 0, 2}, {5000000000, 5, -1});
    }
    EXPECT_EQ(Account().Dia, before + 5000000000);
}

TEST_F(MarketRewardsTest, TheCostumeSetMailsItsDiamondsOnceAndOnlyOnATrustedClock) {
    Utility::nowScene = SCENE::INGAME;
    // The switch is text with capitals and a trailing space and still counts as on. The 5000000
    // diamonds are cut to 1000000, the amount that the mail carries below.
    Document(R"({"roulette": {"complete": {"on": "TRUE ", "dia": 5000000}}})");
    for (const int key : HellMarketRewards::COMPLETE_SET) Own(key);
    // The switch is on and the set is complete, so this false comes from the missing clock anchor
    // alone; nothing else changes before the claim becomes possible.
    EXPECT_FALSE(HellMarketRewards::CompleteVisible());
    ServerClock::Anchor(Clock::UnixMs(), "test");
    ASSERT_TRUE(HellMarketRewards::CompleteClaimable());
    EXPECT_EQ(HellMarketRewards::CompleteDia(), 1000000);

    ASSERT_TRUE(HellMarketRewards::ClaimComplete());
    EXPECT_FALSE(HellMarketRewards::ClaimComplete());
    const auto& mails = Account().MailList;
    const auto count = std::ranges::count_if(mails, [](const auto& m) { return m->_id == "sanguo3_complete"; });
    ASSERT_EQ(count, 1);
    EXPECT_EQ(mails.front()->content.list.size(), 17u);
    EXPECT_EQ(mails.front()->items.list.front().count, 1000000);

    // Deleting the mail does not make it claimable again.
    Account().MailList.clear();
    EXPECT_FALSE(HellMarketRewards::CompleteClaimable());

    // The text "yes" does not switch the set on, but the number 1 does. It shows although the
    // reward is already claimed, so visible must not be taken to mean claimable.
    for (const auto& [on, shown] : {std::pair{R"("yes")", false}, std::pair{"false", false}, std::pair{"1", true}}) {
        Document(std::string(R"({"roulette": {"complete": {"on": )") + on + "}}}");
        EXPECT_EQ(HellMarketRewards::CompleteVisible(), shown) << on;
    }
}

}  // namespace
}  // namespace vorlane
