#include <gtest/gtest.h>

#include "game/actions/NetworkManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/tables/PriceTables.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"
#include "widgets/Sprite.h"
#include "widgets/Widget.h"

namespace vorlane {
namespace {

class PackageBadgeTest : public GameTest {
protected:
    PackageBadgeTest() {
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
    EXPECT_EQ(Preferences::GetString(UIPayShop::SEEN_PKG_KEY), "800001,800919");
    EXPECT_FALSE(UIPayShop::SeenPkg().contains(800922)) << "not a package";

    EXPECT_TRUE(UIPayShop::MarkSeen({800920}));
    EXPECT_FALSE(UIPayShop::MarkSeen({800920, 800001}));
    EXPECT_FALSE(UIPayShop::HasUnseenPackage()) << "800921's sale is over";
    EXPECT_EQ(Preferences::GetString(UIPayShop::SEEN_PKG_KEY), "800001,800919,800920");

    // In the developers' environment every row is on sale.
    NetworkManager::Instance()->ServerAdd = SERVER_ADDRESS::Dev;
    EXPECT_TRUE(UIPayShop::HasUnseenPackage());
}

TEST_F(PackageBadgeTest, AStoredSetSkipsWhatIsNoNumber) {
    Preferences::SetString(UIPayShop::SEEN_PKG_KEY, "800920,abc,,800001x,800919");
    EXPECT_EQ(UIPayShop::SeenPkg(), (std::set<int>{800919, 800920}));
    EXPECT_TRUE(UIPayShop::HasUnseenPackage()) << "800001 is not among the stored keys";
    UIPayShop::MarkSeen({800001});
    EXPECT_FALSE(UIPayShop::HasUnseenPackage());
}

TEST_F(PackageBadgeTest, TheBadgeSitsHiddenInTheButtonsCornerAboveIt) {
    EXPECT_FALSE(UIPayShop::CreateNotiBadge(nullptr, "Noti"));
    const Ref<Node> button = Node::Create("Button");
    const Ref<Widget> face = button->AddChild("Face")->Add<Widget>();
    face->SetSize(120, 80);
    face->SetDepth(70);
    const Ref<Node> badge = UIPayShop::CreateNotiBadge(button, "ShopNoti");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(badge->Parent(), button);
    EXPECT_EQ(badge->LocalPosition(), (Vec3{48, 34, 0}));
    EXPECT_EQ(badge->Get<Sprite>()->SpriteName(), "com_noti_001");
    EXPECT_EQ(badge->Get<Sprite>()->Depth(), 72);
}

}  // namespace
}  // namespace vorlane
