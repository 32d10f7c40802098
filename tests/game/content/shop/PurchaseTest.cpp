/*
 * Checks the buying itself, without the shop window: how many units may still be bought, what is
 * granted and charged, and how refusals, the store, the operator's reset and mailed products
 * change the counts. A test writes purchase records, goods or preferences straight into the
 * account, calls BMManager and reads counts and balances back. Purchases paid in diamonds or
 * mileage are guarded against a quick second tap, so such a test lets a little over three seconds
 * pass before it pays again. Purchases also have to leave the back key usable, whether they
 * succeed or not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/app/title/TouchManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/shop/PassRounds.h"
#include "game/content/shop/StorePurchase.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/StandInStore.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

constexpr int kDiaPack = 800701;
constexpr int kMileagePack = 800702;
constexpr int kLimited = 800703;
constexpr int kStorePack = 800704;
// Price type 9 is not one the purchase knows, so buying this row is refused.
constexpr int kOddPrice = 800705;

class PurchaseTest : public GameTest {
protected:
    PurchaseTest() {
        SetTable("Reward", R"({"Gold": {"ItemKey": [1], "ItemQty": [10]}})");
        // 800704 has a BM_BasePrice and 800706 has BM_Price alone, for the two ways to a store
        // price. 800201 and 800202 carry no purchase count, yet they may be bought just once at a
        // time.
        SetTable("BM", R"({
            "800701": {"BMFree_PriceType": 2, "BM_Price": 3, "BM_Rewards": ["Gold"]},
            "800702": {"BMFree_PriceType": 3, "BM_Price": 5, "BM_Rewards": ["Gold"]},
            "800703": {"BMFree_PriceType": 5, "BM_PurchaseCount": 3, "BM_Rewards": ["Gold"]},
            "800704": {"BM_PID": "pack.store", "BM_BasePrice": 1200, "BM_PurchaseCount": 5, "BM_Rewards": ["Gold"]},
            "800705": {"BMFree_PriceType": 9, "BM_Rewards": ["Gold"]},
            "800706": {"BM_PID": "pack.won", "BMFree_PriceType": 1, "BM_Price": 3300, "BM_Rewards": ["Gold"]},
            "800201": {"BM_MonthlyPayment": "Gold"},
            "800202": {}})");
    }

    static bool BackKey() { return TouchManager::Instance()->canUseBackTouch; }
    static int Bought(int key) { return BMManager::BoughtCountOf(key); }
    /// Taps buy, and lets the store answer.
    void Buy(int key, int qty = 1) {
        BMManager::BuyPaidProduct(key, qty);
        RunFrames(2);
    }
};

TEST_F(PurchaseTest, TheRemainingCountFollowsLimitsPaymentsAndPasses) {
    // Five bought against a limit of three: the rest must come out as 0, not -2.
    Account().BoughtProductDic[kLimited] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 5});
    // A product without a limit answers 99, the most that one purchase may take. It is no lifetime
    // limit.
    EXPECT_EQ(BMManager::RemainingBuyCount(Tables::BM::Get(kDiaPack)), 99);
    EXPECT_EQ(BMManager::RemainingBuyCount(Tables::BM::Get(kLimited)), 0);
    EXPECT_EQ(BMManager::RemainingBuyCount(Tables::BM::Get(800202)), 1);
    EXPECT_EQ(BMManager::RemainingBuyCount(nullptr), 0);
    // Paid days that are still running block another monthly payment; at 0 days one may be bought
    // again.
    Preferences::SetInt("Local_MonthlyPay_RemainingDays", 3);
    EXPECT_EQ(BMManager::RemainingBuyCount(Tables::BM::Get(800201)), 0);
    Preferences::SetInt("Local_MonthlyPay_RemainingDays", 0);
    EXPECT_EQ(BMManager::RemainingBuyCount(Tables::BM::Get(800201)), 1);
}

TEST_F(PurchaseTest, DiamondsAreChargedAfterTheGrantForTheUnitsGranted) {
    Account().Dia = 1000;
    // The gold at the start is remembered because the checks are about the increase.
    const std::int64_t gold = Account().Gold;
    // 150 is cut to 99 units, and the price follows the cut number: 3 * 99 = 297, which leaves 703
    // diamonds.
    Buy(kDiaPack, 150);
    EXPECT_EQ(Bought(kDiaPack), 99);
    EXPECT_EQ(Account().Dia, 1000 - 3 * 99);
    EXPECT_EQ(Account().Gold, gold + 10 * 99);
    EXPECT_TRUE(BackKey());

    // A second tap at once is ignored; after three seconds it buys again.
    Buy(kDiaPack, 1);
    EXPECT_EQ(Bought(kDiaPack), 99);
    RunSeconds(3.1);
    Buy(kDiaPack, 1);
    EXPECT_EQ(Bought(kDiaPack), 100);
    RunSeconds(3.1);
    // One diamond short of the price of 3. The wait above matters, as otherwise the guard and not
    // the balance would stop the purchase.
    Account().Dia = 2;
    Buy(kDiaPack, 1);
    EXPECT_EQ(Bought(kDiaPack), 100) << "not enough diamonds";
    EXPECT_EQ(Account().Dia, 2);
}

// The diamonds are charged in the grant's own action: a kill at any file operation of a tap on a pack keeps the pack
// with its price, or neither.
TEST_F(PurchaseTest, AKillAtAnyMomentKeepsAPackBoughtWithDiamondsWithItsPrice) {
    // The last function reads diamonds, gold and count as one state. Two packs at 3 move it from
    // 1000 diamonds to 994, with 20 more gold and a count higher by 2; a mixture of the two states
    // is a failure.
    SweepKills(
        "a pack bought with diamonds",
        [] {
            Account().Dia = 1000;
            // Past the guard against a second tap.
            RunSeconds(3.1);
        },
        [this] { Buy(kDiaPack, 2); },
        [] {
            return std::vector<std::int64_t>{Account().Dia, static_cast<std::int64_t>(Account().Gold),
                                             Bought(kDiaPack)};
        });
}

TEST_F(PurchaseTest, TheMileageChargeIsLoggedAsAMileagePurchase) {
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::MILEAGE, 12); });
    Buy(kMileagePack, 2);
    // Two packs at 5 take 10 of the 12.
    EXPECT_EQ(Account().Mileage, 2);
    // The ledger is read from its file, so the entry must have been written by now. The setup's
    // own mileage may be logged as well, hence the last entry. Both units are one entry of -10.
    const Json ledger = *Json::Parse(*Files::Read(MileageLogger::LocalPath()));
    const Json& last = ledger["list"][ledger["list"].Size() - 1];
    EXPECT_EQ(last["r"].AsText(), "buy_800702");
    EXPECT_EQ(last["d"].AsInt64(), -10);

    // A refusal leaves no reason behind for the next change.
    RunSeconds(3.1);
    // Two mileage are left against a price of 5, so this purchase is refused.
    BMManager::PayBMItem(kMileagePack, "", nullptr, 1);
    EXPECT_EQ(MileageLogger::NextReason, "");
}

TEST_F(PurchaseTest, EveryRefusalGivesTheBackKeyBack) {
    Account().BoughtProductDic[kLimited] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 3});
    const struct {
        const char* what;
        int key;
    } refusals[] = {{"no row", 123}, {"sold out", kLimited}, {"unknown price type", kOddPrice}, {"too dear", kDiaPack}};
    for (const auto& [what, key] : refusals) {
        // Blocked by hand, as during a purchase, so that a usable key can come only from the
        // refusal.
        TouchManager::Instance()->canUseBackTouch = false;
        BMManager::PayBMItem(key, "", nullptr, 1);
        EXPECT_TRUE(BackKey()) << what;
    }
    TouchManager::Instance()->canUseBackTouch = false;
    // This goes in through BuyPaidProduct, while the loop called PayBMItem directly, so the
    // earlier step's refusal is covered too.
    Buy(123);
    EXPECT_TRUE(BackKey()) << "the store step's unknown product";
    EXPECT_EQ(Bought(kOddPrice), 0);
}

TEST_F(PurchaseTest, TheStandInStoreSellsOnceForEachReceiptAndFailsCleanly) {
    EXPECT_EQ(BMManager::StorePriceText(kStorePack), "₩1,200");
    EXPECT_EQ(BMManager::StorePriceText(800706), "₩3,300") << "a row with no base price is sold at its price in won";
    for (const StoreOutcome outcome : {StoreOutcome::Fail, StoreOutcome::Cancel}) {
        // The outcome stays set until it is changed, so the loop leaves the store on Cancel and
        // Succeed must be set before the real purchases.
        StandInStore::SetOutcome(outcome);
        Buy(kStorePack);
        EXPECT_EQ(Bought(kStorePack), 0) << EnumName(outcome);
        EXPECT_TRUE(BackKey()) << EnumName(outcome);
    }
    StandInStore::SetOutcome(StoreOutcome::Succeed);
    Buy(kStorePack);
    // Bought again without a wait: the store path does not fall under the three-second guard. Two
    // receipts must give a count of two.
    Buy(kStorePack);
    EXPECT_EQ(Bought(kStorePack), 2);
    EXPECT_TRUE(BackKey());
}

TEST_F(PurchaseTest, PurchaseTimesKeepTheLastFifty) {
    BMProductInfo info;
    // 60 entries are cut to 50. Adding none changes nothing, and three more still leave 50.
    BMManager::RecordBuyTimes(info, 60);
    EXPECT_EQ(info.BuyTimesMs.size(), 50U);
    BMManager::RecordBuyTimes(info, 0);
    BMManager::RecordBuyTimes(info, 3);
    EXPECT_EQ(info.BuyTimesMs.size(), 50U);
}

TEST_F(PurchaseTest, TheOperatorResetLowersCountsForGoodAndOnlyOncePerEpoch) {
    // Two of the purchase times lie before this moment and one after it. A reset at this moment
    // takes away the first two, so the count falls from 3 to 1.
    const std::int64_t at = 1'700'000'000'000;
    Account().BoughtProductDic[kDiaPack] =
        std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 3, .BuyTimesMs = {at - 5, at - 1, at + 9}});
    Account().BoughtProductDic[kLimited] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 2});
    // Puts the unreduced counts on the disk first, so the reload further down can tell whether the
    // reset saved its own result.
    Store().SaveBoughtProducts();

    // Epoch 0 counts as no reset.
    BMManager::ApplyOperatorReset(*Json::Parse(R"({"epoch": 0, "keys": ["800701", 800703]})"));
    EXPECT_EQ(Bought(kDiaPack), 3);

    // The epoch and the keys may come as text or as numbers, and a key that is no number is passed
    // over. kLimited has a count of 2 but no times after the reset, so it drops to 0.
    BMManager::ApplyOperatorReset(
        *Json::Parse(Concat(R"({"epoch": "4", "atMs": )", at, R"(, "keys": ["800701", 800703, "x"]})")));
    EXPECT_EQ(Bought(kDiaPack), 1);
    EXPECT_EQ(Bought(kLimited), 0);
    EXPECT_EQ(Preferences::GetString(BMManager::IAP_RESET_EPOCH_KEY), "4");

    // A count that was only lowered is on the disk too, so a kill now keeps it.
    KillAndReload();
    EXPECT_EQ(Bought(kDiaPack), 1);
    EXPECT_EQ(Account().BoughtProductDic.ValueOr(kDiaPack)->BuyTimesMs.size(), 1U);

    // Epoch 4 has been applied already, so it is ignored. Epoch 5 is new and has no moment, so it
    // clears the count entirely, the later purchase included.
    BMManager::ApplyOperatorReset(*Json::Parse(R"({"epoch": 4, "keys": ["800701"]})"));
    EXPECT_EQ(Bought(kDiaPack), 1);
    BMManager::ApplyOperatorReset(*Json::Parse(R"({"epoch": 5, "keys": ["800701"]})"));
    EXPECT_EQ(Bought(kDiaPack), 0);
}

TEST_F(PurchaseTest, TheOperatorResetIsReadFromTheServerOnce) {
    SignInAsGuest();
    Account().BoughtProductDic[kDiaPack] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 2});
    Cloud::Client().OperatorSet("iap_reset", *Json::Parse(R"({"epoch": 7, "keys": [800701]})"));
    BMManager::CheckOperatorReset();
    // The request is answered here; the reset takes effect with the answer and its epoch is
    // remembered.
    Cloud::Client().Settle();
    EXPECT_EQ(Bought(kDiaPack), 0);
    EXPECT_EQ(Preferences::GetString(BMManager::IAP_RESET_EPOCH_KEY), "7");
}

TEST_F(PurchaseTest, MailedEntitlementsGrantOnlyWhatMayStillBeOwned) {
    BMManager::GrantOwnedProduct(kStorePack, 1);
    EXPECT_EQ(Bought(kStorePack), 1);
    // Raised to the row's limit of five, so the next grant has no room and must leave the count
    // alone.
    Account().BoughtProductDic[kStorePack]->BuyCount = 5;
    BMManager::GrantOwnedProduct(kStorePack, 1);
    EXPECT_EQ(Bought(kStorePack), 5);
    BMManager::GrantOwnedProduct(kDiaPack, 1);
    EXPECT_EQ(Bought(kDiaPack), 0) << "not an entitlement";

    // Last round's premium pass comes as this round's, unless that is owned already.
    PassRounds::Advance(2);
    // -1 stands for a premium pass that is not owned; the grant turns the entry of pass 2 into 0.
    Account().SeasonPassPremiumCount = {-1, -1, -1, -1, -1};
    // The key is that of round 0 while the pass is in round 1, so the purchase is counted under
    // the key of round 1. The second grant finds that one owned and adds nothing.
    BMManager::GrantOwnedProduct(PassRounds::BmKeyForRound(2, 0), 1);
    EXPECT_EQ(Bought(PassRounds::BmKeyForRound(2, 1)), 1);
    EXPECT_EQ(Account().SeasonPassPremiumCount[2], 0);
    BMManager::GrantOwnedProduct(PassRounds::BmKeyForRound(2, 0), 1);
    EXPECT_EQ(Bought(PassRounds::BmKeyForRound(2, 1)), 1);
}

}  // namespace
}  // namespace vorlane
