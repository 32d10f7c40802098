/*
 * Drives the shop window over a small product table and checks which products its lists hold and
 * in what order, which tab opens first, when the cards are redrawn and how badges and tab heights
 * follow. A test changes purchases, hot flags, offers or the server, then has the lists built
 * again through BuildTableLists, through a config change or by opening the window, and reads the
 * result from the lists and nodes. Changing a record alone is not enough: the lists keep their old
 * content until that rebuild.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actions/NetworkManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MonthlyShopTab.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

using SIDE_TAB = UIPayShop::SIDE_TAB;

class PayShopTest : public UiTest {
protected:
    PayShopTest() {
        SetTable("Reward", R"({"Gold": {"ItemKey": [1], "ItemQty": [10]}})");
        // The first number of BM_SalesLocation_Tep picks the list (1 packages, 3 diamonds, 7
        // events) and, for packages, the second picks the sub-tab. The third orders the packages
        // of sub-tabs 1 and 3, so 800921 with a 1 stands before 800920 with a 5. In sub-tab 4 the
        // price decides instead: 800923 at 100 stands before 800922 at 300, although its third
        // number is higher. No package has a 2 as its second number, which leaves that sub-tab
        // empty for the test of hidden buttons.
        SetTable("BM", R"({
            "800920": {"BM_SalesLocation_Tep": [1, 1, 5], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"]},
            "800921": {"BM_SalesLocation_Tep": [1, 3, 1], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"]},
            "800922": {"BM_SalesLocation_Tep": [1, 4, 2], "BMFree_PriceType": 2, "BM_Price": 300, "BM_Rewards": ["Gold"]},
            "800923": {"BM_SalesLocation_Tep": [1, 4, 3], "BMFree_PriceType": 2, "BM_Price": 100, "BM_Rewards": ["Gold"]},
            "800924": {"BM_SalesLocation_Tep": [1, 1, 4], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"],
                       "Sales_Start_Date": "2020-01-01 00:00:00", "Sales_End_Date": "2020-02-01 00:00:00"},
            "800001": {"BM_SalesLocation_Tep": [3, 1, 1], "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800301": {"BM_SalesLocation_Tep": [4, 1, 1], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"]},
            "800203": {"BM_SalesLocation_Tep": [7, 1, 1], "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800206": {"BM_SalesLocation_Tep": [7, 1, 2], "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800204": {"BM_SalesLocation_Tep": [7, 1, 3], "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]}})");
    }

    static UIPayShop& Shop() { return *UIPayShop::Instance; }
    // Keeps the order of the list, so comparing the keys checks the sorting as well as the
    // content.
    static std::vector<int> Keys(const std::vector<Tables::BM*>& list) {
        std::vector<int> keys;
        for (const Tables::BM* row : list) keys.push_back(row->key);
        return keys;
    }
    // The listed node is a part inside the tab, and its parent is what gets switched off when the
    // tab is hidden. ActiveSelf asks for the tab's own switch, whatever the state of the nodes
    // above it.
    static bool TabShown(SIDE_TAB tab) {
        return Shop().SideTabOnList[static_cast<std::size_t>(tab)]->Parent()->ActiveSelf();
    }
    // Writes into the live table row, so the key must exist in the current table, and the hot list
    // follows at the next BuildTableLists.
    static void Flag(int key, int hot) { Tables::BM::Get(key)->BM_Hot_Ad = hot; }
};

TEST_F(PayShopTest, WithNothingHotTheShopOpensOnItsPackagesSortedAndFiltered) {
    Open(UIPayShop::Instance);
    EXPECT_FALSE(TabShown(SIDE_TAB::HOT));
    EXPECT_EQ(Shop().currentActiveTab, SIDE_TAB::PACKAGE);
    // Sub-tabs 4 and 5 go last, cheapest first; the sale that ended long ago is not listed.
    EXPECT_EQ(Keys(Shop().PackageBMTableList), (std::vector{800921, 800920, 800923, 800922}));
    EXPECT_EQ(Keys(Shop().DiaBMTableList), (std::vector{800001}));
    // 800203 is sold until its first purchase, and 800206 after it.
    EXPECT_EQ(Keys(Shop().EventTableList), (std::vector{800203, 800204}));

    // One purchase of 800203 removes it and lets 800206 in. The newcomer stands before 800204
    // because its third location number is 2 against 3.
    Account().BoughtProductDic[800203] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    Shop().BuildTableLists();
    EXPECT_EQ(Keys(Shop().EventTableList), (std::vector{800206, 800204}));

    // The developers' environment lists every row, whatever its sale window.
    NetworkManager::Instance()->ServerAdd = SERVER_ADDRESS::Dev;
    Shop().BuildTableLists();
    EXPECT_EQ(Keys(Shop().PackageBMTableList), (std::vector{800921, 800924, 800920, 800923, 800922}));
}

TEST_F(PayShopTest, ActiveTimedOffersLeadTheHotTabOnceEach) {
    SignInAsGuest();
    // Rows whose first location number is 0 belong to no ordinary list. They reach the hot tab by
    // the BM_Hot_Ad flag or by a running offer.
    SetTable("BM", R"({
        "800701": {"BM_Hot_Ad": 1, "BM_SalesLocation_Tep": [3, 1, 1], "BMFree_PriceType": 2, "BM_Price": 10},
        "800976": {"BM_Hot_Ad": 1, "BM_SalesLocation_Tep": [0, 0, 2], "BMFree_PriceType": 2, "BM_Price": 10},
        "800977": {"BM_SalesLocation_Tep": [0, 0, 3], "BMFree_PriceType": 2, "BM_Price": 10},
        "800978": {"BM_SalesLocation_Tep": [0, 0, 4], "BMFree_PriceType": 2, "BM_Price": 10}})");
    // A start one minute back makes the three offers run now. They must be started before the
    // lists are built.
    for (const char* id : {"starter", "return", "prog_companion"})
        TimedOffers::SetStart(*TimedOffers::Get(id), TimedOffers::NowSec() - 60);
    Shop().BuildTableLists();
    // The starter's product is flagged hot already and keeps its place; the others come first, in offer order.
    EXPECT_EQ(Keys(Shop().HotBMTableList), (std::vector{800977, 800978, 800701, 800976}));
    // Being hot does not take a product out of its own list: 800701 is in both.
    EXPECT_EQ(Keys(Shop().DiaBMTableList), (std::vector{800701}));

    Open(UIPayShop::Instance);
    EXPECT_TRUE(TabShown(SIDE_TAB::HOT));
    EXPECT_EQ(Shop().currentActiveTab, SIDE_TAB::HOT);
    EXPECT_EQ(Shop().HotBMSlotList.size(), 4u);
}

TEST_F(PayShopTest, AChangeThatLeavesTheListsAloneKeepsTheCardsAndOneThatDoesNotRedrawsInPlace) {
    Open(UIPayShop::Instance);
    Shop().OnClickPackageGoodsTab4();
    ASSERT_EQ(Shop().ShownSubTab(SIDE_TAB::PACKAGE), 3);
    // A copy of the references, not of the cards, so it can still be asked about the old cards
    // after the shop has replaced its own list.
    const std::vector<Ref<BMSlotBase>> before = Shop().PackageBMSlotList;
    ASSERT_FALSE(before.empty());

    ShopBlockConfig::NotifyChanged();
    EXPECT_EQ(Shop().PackageBMSlotList, before) << "the same lists keep their cards";

    // A purchase that swaps the monthly pair changes a list: the cards go, and the open sub-tab is drawn again.
    Account().BoughtProductDic[800203] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    ShopBlockConfig::NotifyChanged();
    // A reference to a destroyed card tests false, so an old card left alive would fail here.
    for (const Ref<BMSlotBase>& cell : before) EXPECT_FALSE(cell);
    EXPECT_EQ(Shop().currentActiveTab, SIDE_TAB::PACKAGE);
    EXPECT_EQ(Shop().ShownSubTab(SIDE_TAB::PACKAGE), 3);
    // The first sub-tab draws one card, 800920, and the fourth draws two, 800923 and 800922. The
    // third is not open, so 800921 has no card yet.
    EXPECT_EQ(Shop().PackageBMSlotList.size(), 3u) << "the first sub-tab, as the tab opens, and the fourth";
}

TEST_F(PayShopTest, SubTabsWithNothingOnSaleGiveWayAndPackagesAreSeenWhenTheirSubTabShows) {
    Open(UIPayShop::Instance);
    // The second sub-tab has nothing on sale, so its button is not offered.
    EXPECT_EQ(Shop().ShownSubTab(SIDE_TAB::PACKAGE), 0);
    EXPECT_FALSE(Shop().PackageTabOnList[1]->Parent()->ActiveSelf());
    EXPECT_TRUE(Shop().PackageTabOnList[2]->Parent()->ActiveSelf());
    // Listing a package does not make it seen. Opening the window shows the first sub-tab, which
    // marks 800920, while 800921 waits in the third.
    EXPECT_TRUE(UIPayShop::SeenPkg().contains(800920));
    EXPECT_FALSE(UIPayShop::SeenPkg().contains(800921));

    // The side badge stands for the packages of all sub-tabs together, and the other badge for the
    // third sub-tab alone.
    const Ref<Node> sideBadge = Shop().SideTabOnList[1]->Parent()->Find("SideTabNoti");
    const Ref<Node> thirdBadge = Shop().PackageTabOnList[2]->Parent()->Find("SubTabNoti2");
    ASSERT_TRUE(sideBadge && thirdBadge);
    EXPECT_TRUE(sideBadge->ActiveSelf());
    EXPECT_TRUE(thirdBadge->ActiveSelf());

    // The third sub-tab holds 800921 and the fourth 800922 and 800923. Both visits are needed
    // before nothing is unseen and the side badge goes out.
    Shop().OnClickPackageGoodsTab3();
    Shop().OnClickPackageGoodsTab4();
    EXPECT_FALSE(thirdBadge->ActiveSelf());
    EXPECT_FALSE(sideBadge->ActiveSelf());
    EXPECT_FALSE(UIPayShop::HasUnseenPackage());
    // The shipped table seeded the set with its own package.
    EXPECT_EQ(Preferences::GetString(UIPayShop::SEEN_PKG_KEY), "800101,800920,800921,800922,800923");
}

TEST_F(PayShopTest, TheMonthlyTabStandsThirdAndNineTabsShareTheHeightOfEight) {
    Open(UIPayShop::Instance);
    const Ref<Node> monthly = Shop().SideTabOnList[MonthlyShopTab::SIDE_TAB_INDEX]->Parent();
    EXPECT_EQ(monthly->SiblingIndex(), MonthlyShopTab::SIDE_ORDER);
    EXPECT_EQ(monthly->GetInChildren<Label>()->PlainText(), "Monthly");
    Shop().OnClickEventTab();
    // 800203 and 800204; 800206 is held back until 800203 has been bought.
    EXPECT_EQ(Shop().EventBMSlotList.size(), 2u);

    // Measured afresh at each call, with one tab standing for the column.
    const auto height = [&] { return UiElement::Of(Shop().SideTabOnList[3]->Parent())->Height(); };
    const float eight = height();
    // Two flagged products are enough to fill the hot list, and the rebuild then shows the hot
    // tab, which was hidden when the first height was taken.
    for (int key : {800920, 800001}) Flag(key, 1);
    Shop().BuildTableLists();
    ASSERT_TRUE(TabShown(SIDE_TAB::HOT));
    EXPECT_FLOAT_EQ(height(), eight) << "eight tabs keep their height";
    Shop().SideTabOnList[static_cast<int>(SIDE_TAB::SPEND)]->Parent()->SetActive(true);
    // The tab above was switched on by hand, so the heights have to be fitted by hand too.
    Shop().FitSideTabs();
    // The 8 is added on both sides before the ratio is taken: a first height of 72 would have to
    // become 62, since (72 + 8) * 7 / 8 = 70, less 8.
    EXPECT_NEAR(height() + 8, (eight + 8) * 7 / 8, 0.01f);
}

}  // namespace
}  // namespace vorlane
