#include "game/ui/layout/Lanes.h"

#include <gmock/gmock.h>

#include <set>

#include "game/modes/tower/InfiniteTowerToast.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/ScreenFit.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

// A lane that a band is anchored in has a row in both tables, at the same edge, and no lane has two rows in a table:
// a band cannot lie at one edge in one orientation and at another in the other. A toast's lane may lie in one alone.
TEST(LanesTest, EachTableNamesALaneOnceAndTheBandsKeepTheirEdgeInBoth) {
    for (const bool portrait : {false, true}) {
        std::set<Lane> seen;
        for (const LanePlace& row : portrait ? Lanes::Portrait() : Lanes::Landscape()) {
            EXPECT_TRUE(seen.insert(row.lane).second) << row.name;
            EXPECT_FALSE(row.name.empty());
        }
    }
    for (const LanePlace& wide : Lanes::Landscape()) {
        if (wide.lane >= Lane::Toast && wide.lane <= Lane::TowerReward) continue;
        const std::optional<LanePlace> tall = Lanes::Find(wide.lane, true);
        ASSERT_TRUE(tall) << wide.name << " has no upright row";
        EXPECT_EQ(tall->edge, wide.edge) << wide.name;
        EXPECT_EQ(tall->name, wide.name);
    }
    for (const bool portrait : {false, true}) {
        EXPECT_EQ(Lanes::Find(Lane::TowerReward, portrait)->offset.y, InfiniteTowerToast::TOP_Y);
    }
}

class LanesBattleTest : public BareBattleTest {
protected:
    LanesBattleTest() {
        EnterBattle();
        FinishSetUp();
    }

    static Vec2 AnchorOf(const Ref<Node>& node) { return node->Get<ScreenAnchor>()->offset; }
};

// A band lies where its lane does in the orientation shown, and goes back as the screen turns again; the widest
// upright screen takes the fever's share of its extra width.
TEST_F(LanesBattleTest, TheBandsFollowTheirLanesAsTheScreenTurns) {
    const Ref<Node> profile = Ui().LeftUpObj;
    const Ref<Node> fever = Ui().node->Find("Fever");
    ASSERT_TRUE(profile && fever);
    EXPECT_EQ(AnchorOf(profile), Lanes::Find(Lane::Profile, false)->offset);

    Resize(720, 1280);
    EXPECT_EQ(AnchorOf(profile), Lanes::Find(Lane::Profile, true)->offset);
    EXPECT_EQ(AnchorOf(fever), Lanes::Find(Lane::Fever, true)->offset);
    Resize(900, 1600);
    const LanePlace tall = *Lanes::Find(Lane::Fever, true);
    EXPECT_EQ(AnchorOf(fever), tall.offset + Vec2(tall.widthShare * (UiScreen::Size().x - 720), 0));

    Resize(1280, 720);
    EXPECT_EQ(AnchorOf(profile), Lanes::Find(Lane::Profile, false)->offset);
    EXPECT_EQ(AnchorOf(fever), Lanes::Find(Lane::Fever, false)->offset);
}

// Over the bare battle nothing is in the toast's way: it lies in its lane, in either orientation.
TEST_F(LanesBattleTest, AToastOverTheBareBattleLiesInItsLane) {
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        UISystem::Instance->SetMsg("Saved.");
        RunSeconds(0.2);
        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible());
        const Vec3 at = toast->Position();
        const Vec2 size = UiElement::Of(toast)->WorldBox().Size();
        EXPECT_EQ(Vec2(at.x, at.y), ToastPlace::CentreIn(Lane::Toast, size)) << width << "x" << height;
        EXPECT_LE(size.x, Lanes::Of(Lane::Toast).width) << width << "x" << height;
    }
}

}  // namespace
}  // namespace vorlane
