/*
 * Puts one product and a posting window from 2020 to 2099 into the tables, then opens the advert
 * popup and reads back its labels and reward cells. The second test sells the product out after
 * the popup was marked as queued at start-up and expects it to close itself. Both tests need the
 * constructor's tables in place before the popup opens.
 */
#include <gtest/gtest.h>

#include "game/actions/NetworkManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/UIBmAdPopup.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/ui/UiManager.h"
#include "support/UiTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

class AdvertPopupTest : public UiTest {
protected:
    AdvertPopupTest() {
        NetworkManager::Instance()->ServerAdd = SERVER_ADDRESS::Dev;
        // The last entry has key 0, so three lines give two cells.
        SetTable("Reward", R"({"Pack": {"ItemKey": [2, 8, 0], "ItemQty": [500, 10, 1]}})");
        // With a purchase count of 1, a single recorded buy sells the product out.
        SetTable("BM", R"({"800950": {"BM_Name_Text": "UI_ALARM", "BMFree_PriceType": 2, "BM_Price": 1200,
            "BM_PurchaseCount": 1, "BM_Efficiency": 450, "BM_Rewards": ["Pack"]}})");
        SetTable("PopUpStore", R"({"1": {"bmKey": 800950, "titel": "UI_ALARM", "productName": "UI_ALARM",
            "postringStartDate": "2020-01-01 00:00:00", "postringEndDate": "2099-01-01 00:00:00"}})");
    }
    static UIBmAdPopup& Advert() { return *UIBmAdPopup::Instance; }
};

TEST_F(AdvertPopupTest, TheAdvertShowsItsProductAndMakesItsCellsOnceAtEachOpening) {
    Open(UIBmAdPopup::Instance);
    ASSERT_TRUE(Advert().IsOpen());
    EXPECT_EQ(Advert().priceTxt->PlainText(), "1,200");
    EXPECT_EQ(Advert().efficiencyPercentTxt->PlainText(), "450%");
    EXPECT_EQ(Advert().createdRewards.size(), 2u) << "the line without a key makes no cell";
    Advert().ManagerClosePopup();
    Settle();
    Open(UIBmAdPopup::Instance);
    Settle();
    // Cells added on top of the old ones would make 4 here.
    EXPECT_EQ(Advert().createdRewards.size(), 2u);
}

TEST_F(AdvertPopupTest, AnAdvertNoLongerDueClosesOnceListedAndHoldsNothingBack) {
    // Set by hand so that the test can see it cleared when the popup closes itself.
    Advert().isInitOpenPopup = true;
    // Sold out since the start-up queued it.
    Account().BoughtProductDic[800950] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    Ui().OpenPopup(UIBmAdPopup::Instance);
    ASSERT_TRUE(RunUntil([] { return Ui().PopupList.empty(); }, 3)) << "no hidden popup stays listed as open";
    EXPECT_FALSE(Advert().IsOpen());
    EXPECT_FALSE(Advert().isInitOpenPopup);
}

}  // namespace
}  // namespace vorlane
