/*
 * Tests the badges that point to shop packages the player has not seen yet. The seen keys live in
 * one preference as a comma-separated list: HasUnseenPackage compares it with the packages on
 * sale, and MarkSeen adds to it. The first tests cover that set and the building of a badge
 * without a battle. The last one runs the real shop and HUD, where showing a package's sub-tab
 * marks it as seen, and restarts to check that this was saved.
 */
#include <gtest/gtest.h>

#include "game/actions/NetworkManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/tables/PriceTables.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/GameTest.h"
#include "widgets/Sprite.h"
#include "widgets/Widget.h"

namespace vorlane {
namespace {

class PackageBadgeTest : public GameTest {
protected:
    PackageBadgeTest() {
        // The first number of BM_SalesLocation_Tep is 1 for a package, so 800922 with its 3 is
        // none. 800921 is a package whose sale ended in 2020.
        SetTable("BM", R"({
            "800001": {"BM_SalesLocation_Tep": [1, 1, 1]},
            "800919": {"BM_SalesLocation_Tep": [1, 2, 2]},
            "800920": {"BM_SalesLocation_Tep": [1, 3, 3]},
            "800921": {"BM_SalesLocation_Tep": [1, 3, 4], "Sales_Start_Date": "2020-01-01 00:00:00",
                       "Sales_End_Date": "2020-02-01 00:00:00"},
            "800922": {"BM_SalesLocation_Tep": [3, 1, 5]}})");
    }
};

TEST_F(PackageBadgeTest, AFreshDeviceHasSeenTheOldPackagesAndKeepsWhatItSeesNext) {
    EXPECT_TRUE(UIPayShop::HasUnseenPackage()) << "800920 is new and on sale";
    // Asking for unseen packages also stores the starting set when there is none. It holds the old
    // packages but not 800920, or a new package would never get its badge on a fresh device.
    EXPECT_EQ(Preferences::GetString(UIPayShop::SEEN_PKG_KEY), "800001,800919");
    EXPECT_FALSE(UIPayShop::SeenPkg().contains(800922)) << "not a package";

    EXPECT_TRUE(UIPayShop::MarkSeen({800920}));
    // MarkSeen tells whether the set grew, so keys that are all known already return false.
    EXPECT_FALSE(UIPayShop::MarkSeen({800920, 800001}));
    EXPECT_FALSE(UIPayShop::HasUnseenPackage()) << "800921's sale is over";
    EXPECT_EQ(Preferences::GetString(UIPayShop::SEEN_PKG_KEY), "800001,800919,800920");

    // A wipe or a restore replaces the preferences, and the set is read from them again.
    Preferences::DeleteAll();
    EXPECT_TRUE(UIPayShop::HasUnseenPackage());
    EXPECT_EQ(Preferences::GetString(UIPayShop::SEEN_PKG_KEY), "800001,800919");

    // In the developers' environment every row is on sale.
    NetworkManager::Instance()->ServerAdd = SERVER_ADDRESS::Dev;
    EXPECT_TRUE(UIPayShop::HasUnseenPackage());
}

TEST_F(PackageBadgeTest, AStoredSetSkipsWhatIsNoNumber) {
    // Each part has to be a number as a whole: "800001x" is dropped, not read as 800001, and empty
    // parts are skipped. A stored set is not filled up with the old packages, so 800001 counts as
    // unseen.
    Preferences::SetString(UIPayShop::SEEN_PKG_KEY, "800920,abc,,800001x,800919");
    EXPECT_EQ(UIPayShop::SeenPkg(), (std::set<int>{800919, 800920}));
    EXPECT_TRUE(UIPayShop::HasUnseenPackage()) << "800001 is not among the stored keys";
    UIPayShop::MarkSeen({800001});
    EXPECT_FALSE(UIPayShop::HasUnseenPackage());
}

TEST_F(PackageBadgeTest, TheBadgeSitsHiddenInTheButtonsCornerAboveIt) {
    // Without a button there is nothing to attach to, and the result is null.
    EXPECT_FALSE(UIPayShop::CreateNotiBadge(nullptr, "Noti"));
    const Ref<Node> button = Node::Create("Button");
    // The widget sits on a child, so the badge has to find the button's size and depth below the
    // button's own node.
    const Ref<Widget> face = button->AddChild("Face")->Add<Widget>();
    face->SetSize(120, 80);
    face->SetDepth(70);
    const Ref<Node> badge = UIPayShop::CreateNotiBadge(button, "ShopNoti");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(badge->Parent(), button);
    // Half of the 120 by 80 face is 60 by 40, and the badge sits 12 and 6 inside that corner. Its
    // depth is the face's 70 plus 2, which draws it above the face.
    EXPECT_EQ(badge->LocalPosition(), (Vec3{48, 34, 0}));
    EXPECT_EQ(badge->Get<Sprite>()->SpriteName(), "com_noti_001");
    EXPECT_EQ(badge->Get<Sprite>()->Depth(), 72);
}

/// The badges as the running game shows them: the HUD's shop button, and in the shop the package tab and its sub-tabs.
class PackageBadgeScreenTest : public BareBattleTest {
protected:
    PackageBadgeScreenTest() {
        // The tables and the seen key come before EnterBattle, so the HUD starts with them. With
        // 800922 already seen, the fourth sub-tab has nothing new to show.
        SetTable("Reward", R"({"Gold": {"ItemKey": [1], "ItemQty": [10]}})");
        SetTable("BM", R"({
            "800920": {"BM_SalesLocation_Tep": [1, 1, 5], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"]},
            "800921": {"BM_SalesLocation_Tep": [1, 3, 1], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"]},
            "800922": {"BM_SalesLocation_Tep": [1, 4, 2], "BMFree_PriceType": 5, "BM_Rewards": ["Gold"]}})");
        UIPayShop::MarkSeen({800922});
        EnterBattle();
    }

    struct Badges {
        bool hud = false, side = false, sub = false;
        // The default comparison lets a test check all three badges at once, and a Badges without
        // values stands for all dark.
        bool operator==(const Badges&) const = default;
    };

    /// Opens the shop on its packages; 800921 is on the third sub-tab.
    static Badges Shown() {
        Open(UIPayShop::Instance);
        UIPayShop& shop = *UIPayShop::Instance;
        const Ref<Node> hud = Ui().ShopNotiButtonObj->Find("ShopNoti");
        const Ref<Node> side = shop.SideTabOnList[1]->Parent()->Find("SideTabNoti");
        // The sub-tabs count from 0 in the list and in the badge's name, so the third one, where
        // 800921 has its 3, is index 2.
        const Ref<Node> sub = shop.PackageTabOnList[2]->Parent()->Find("SubTabNoti2");
        // A missing badge fails the test here without ending it, and the null checks in the return
        // then report it as dark.
        EXPECT_TRUE(hud && side && sub);
        return {hud && hud->ActiveSelf(), side && side->ActiveSelf(), sub && sub->ActiveSelf()};
    }

    /// Quits as a kill would, after what was saved, and starts again into the battle.
    static void Restart() {
        Ui().ClosePopup(UIPayShop::Instance);
        Settle();
        KillAndReload();
        EnterBattle();
    }
};

TEST_F(PackageBadgeScreenTest, ANewPackageKeepsItsThreeBadgesUntilItsSubTabShowsAlsoAcrossARestart) {
    const Badges lit{true, true, true}, dark{};
    EXPECT_EQ(Shown(), lit);
    // Opening another sub-tab must not mark 800921 as seen, so its badges have to be lit again
    // after the restart.
    UIPayShop::Instance->OnClickPackageGoodsTab4();
    Restart();
    EXPECT_EQ(Shown(), lit) << "the shop was open, but not the new package's sub-tab";

    UIPayShop::Instance->OnClickPackageGoodsTab3();
    // Checked while the shop is still open, so the HUD's badge cannot wait for the popup to close.
    EXPECT_FALSE(Ui().ShopNotiButtonObj->Find("ShopNoti")->ActiveSelf()) << "the HUD's badge goes at once";
    Restart();
    EXPECT_EQ(Shown(), dark);
}

}  // namespace
}  // namespace vorlane
