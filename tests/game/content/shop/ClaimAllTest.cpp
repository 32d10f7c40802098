/*
 * Exercises the shop manager around free ad products: claiming all of them in one run, choosing
 * the product that the start-up advert shows, and the sale countdown on a card. Products come from
 * small tables set by the fixture, and purchase counts are written straight into the account's
 * BoughtProductDic. The claim run spreads over frames, so a test has to run frames until
 * ClaimingAllAdv drops before it reads the counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/TouchManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/content/shop/ShopSaleCountdown.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "support/UiTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

class ClaimAllTest : public UiTest {
protected:
    ClaimAllTest() {
        SetTable("Reward", R"({"Gold": {"ItemKey": [1], "ItemQty": [10]}})");
        // Price type 4 marks the ad products, with limits of 3, 2, 1 and none (0). 800805 has
        // another price type, so a claim run has to pass over it.
        SetTable("BM", R"({"800101": {"BM_PID": "adclear", "BM_PurchaseCount": 1, "BM_Name_Text": "UI_ALARM"},
            "800801": {"BMFree_PriceType": 4, "BM_PurchaseCount": 3, "BM_Rewards": ["Gold"]},
            "800802": {"BMFree_PriceType": 4, "BM_PurchaseCount": 2, "BM_Rewards": ["Gold"]},
            "800803": {"BMFree_PriceType": 4, "BM_PurchaseCount": 1, "BM_Rewards": ["Gold"]},
            "800804": {"BMFree_PriceType": 4, "BM_PurchaseCount": 0, "BM_Rewards": ["Gold"]},
            "800805": {"BMFree_PriceType": 2, "BM_PurchaseCount": 4, "BM_Price": 1}})");
        BMManager::Instance = Spawn<BMManager>();
    }
    static std::vector<const Tables::BM*> Tab() {
        std::vector<const Tables::BM*> rows;
        for (const int key : {800801, 800802, 800803, 800804, 800805}) rows.push_back(Tables::BM::Get(key));
        return rows;
    }
    static int Bought(int key) { return BMManager::BoughtCountOf(key); }
    // Counts entries in the popup list, so a popup queued twice would show as 2.
    static int Alarms() {
        return static_cast<int>(std::ranges::count_if(
            Ui().PopupList, [](const Ref<UIPopup>& popup) { return popup == UIChoicePopup::Instance; }));
    }
};

TEST_F(ClaimAllTest, WithoutTheAdRemovalItOffersItInstead) {
    BMManager::ClaimAllAdv(Tab(), nullptr);
    RunFrames(2);
    EXPECT_EQ(Bought(800801), 0);
    EXPECT_EQ(Alarms(), 1);
}

TEST_F(ClaimAllTest, EveryClaimableProductIsClaimedWholeWithOnePopupAtTheEnd) {
    Account().BoughtProductDic[800101] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    // Must follow the edit above: it reads the purchases again, and without it the run would still
    // see no ad removal.
    BMManager::CheckBoughtPaidProduct();
    // One buy of one allowed, so this product enters the run with nothing left to claim.
    Account().BoughtProductDic[800803] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    // A card tapped a moment ago keeps its product out of this run.
    BMManager::BuyPaidProduct(800802, 1);
    RunFrames(2);
    // One call used up both claims that the product allows.
    ASSERT_EQ(Bought(800802), 2);

    int done = 0;
    // Back to 0, so the used-up limit no longer explains why the product is left out; what remains
    // is the guard from the recent tap.
    Account().BoughtProductDic[800802]->BuyCount = 0;
    BMManager::ClaimAllAdv(Tab(), [&done] { ++done; });
    RunUntil([] { return !BMManager::ClaimingAllAdv; });
    // All 3 allowed claims are taken in one run, not one claim per run.
    EXPECT_EQ(Bought(800801), 3);
    EXPECT_EQ(Bought(800802), 0) << "guarded";
    EXPECT_EQ(Bought(800805), 0) << "not an ad product";
    // The callback comes once for the whole run, however many products it claimed.
    EXPECT_EQ(done, 1);
    // The run must give the back button back when it ends, or the player could not leave the
    // screen with it.
    EXPECT_TRUE(TouchManager::Instance()->canUseBackTouch);
}

TEST_F(ClaimAllTest, ThePopUpStoreAdvertisesOnlyInDevWithinItsWindow) {
    // Row 1 has not started yet, and row 2 is within its window but is not picked either, which
    // leaves row 3.
    SetTable("PopUpStore",
             R"({"1": {"bmKey": 800805, "postringStartDate": "2099-01-01", "postringEndDate": "2099-02-01"},
                               "2": {"bmKey": 800804, "postringStartDate": "2020-01-01", "postringEndDate": "2099-01-01"},
                               "3": {"bmKey": 800805, "postringStartDate": "2020-01-01", "postringEndDate": "2099-01-01"}})");
    // The same rows advertise nothing until the server address is Dev.
    EXPECT_FALSE(BMManager::CanShowBmAdPopup());
    NetworkManager::Instance()->ServerAdd = SERVER_ADDRESS::Dev;
    ASSERT_TRUE(BMManager::GetBmADPopup());
    EXPECT_EQ(BMManager::GetBmADPopup()->key, 3);
    // Four buys reach the limit of 4, so the last candidate drops out as well.
    Account().BoughtProductDic[800805] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 4});
    EXPECT_FALSE(BMManager::CanShowBmAdPopup());
}

TEST_F(ClaimAllTest, ASaleCountsDownOnTheCardUntilItEnds) {
    const Ref<Label> label = Spawn<Label>();
    label->SetText("0/4");
    ShopSaleCountdown::Apply(label, 800805);
    EXPECT_EQ(label->Text(), "0/4") << "no sale";

    // 7,384,000 ms is 7384 s: 2 hours (7200), 3 minutes (180) and 4 seconds.
    ShopSaleConfig::Apply(*Json::Parse(Concat(R"({"800805": {"end": )", ServerClock::UtcNowMs() + 7'384'000,
                                              R"(}, "800804": {"end": )", ServerClock::UtcNowMs() + 5000, "}}")));
    Account().BoughtProductDic[800805] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 2});
    ShopSaleCountdown::Apply(label, 800805);
    EXPECT_EQ(label->Text(), "Ends 02:03:04 · 2/4");
    const Ref<Label> unlimited = Spawn<Label>();
    ShopSaleCountdown::Apply(unlimited, 800804);
    // A product with a limit of 0 has no count to show, so the text has the time alone and another
    // wording.
    EXPECT_EQ(unlimited->Text(), "Ends in 00:00:05");
    // Six seconds pass the five-second sale; the frames run next let the countdown notice the end
    // and switch itself off.
    PassTime(TimeSpan::FromSeconds(6));
    RunSeconds(1.5);
    EXPECT_FALSE(unlimited->node->Get<ShopSaleCountdown>()->Enabled());
}

}  // namespace
}  // namespace vorlane
