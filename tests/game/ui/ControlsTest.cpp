#include "base/Format.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/content/hero/UICharInfo.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/controls/ButtonScroll.h"
#include "game/ui/controls/ChildPanelSortSync.h"
#include "game/ui/controls/UIJoystick.h"
#include "game/ui/hud/HudTitleBand.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/SafeArea.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "support/UiTest.h"
#include "support/WidgetTest.h"
#include "widgets/ScreenFit.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

using ControlsTest = WidgetTest;
using HudOrientationTest = UiTest;

TEST_F(ControlsTest, TheStickIsClampedToItsCircleAndSpringsBack) {
    const auto stick = Theme::Area(root, "Stick", {0, 0, 200, 200})->node->Add<UIJoystick>();
    stick->CenterObject = Theme::Area(stick, "Knob", {0, 0, 40, 40});
    const auto point = [](InputEvent::Kind kind, Vec2 world) {
        InputEvent event;
        event.kind = kind;
        event.position = UiScreen::ToPixels(world);
        Input::Post(event);
        RunFrames();
    };

    point(InputEvent::Kind::PointerDown, {});
    point(InputEvent::Kind::PointerMove, {150, -200});
    EXPECT_THAT(Vec3(stick->joyStickPosX, stick->joyStickPosY, 0), IsNear({0.6f, -0.8f, 0}));
    point(InputEvent::Kind::PointerUp, {150, -200});
    EXPECT_EQ(stick->joyStickPosX, 0);
    EXPECT_GT(stick->CenterObject->LocalPosition().x, 0);
    RunSeconds(1);
    EXPECT_EQ(stick->CenterObject->LocalPosition(), Vec3::Zero);
}

TEST_F(ControlsTest, QuickTapsPageAListOneEntryEach) {
    const auto pager = root->Add<ButtonScroll>();
    pager->Scrollbar = root->Add<ProgressBar>();
    pager->RightObj = root->AddChild("Right");
    pager->Grid = Theme::Cells(root, "Grid", {}, {10, 10});
    pager->SetScrollBar();
    EXPECT_FALSE(pager->RightObj->ActiveSelf());

    for (int i = 0; i < 6; ++i) pager->Grid->node->AddChild("Entry");
    pager->SetScrollBar();
    pager->OnClickRight();
    pager->OnClickRight();
    EXPECT_FALSE(pager->RightObj->ActiveSelf());
    pager->OnClickLeft();
    RunSeconds(1.2);
    EXPECT_EQ(pager->Scrollbar->Value(), 0.5f);
}

TEST_F(ControlsTest, AScrolledDescriptionStaysDrawnAboveItsScreen) {
    const auto screen = root->AddChild<Panel>("Screen");
    screen->SetDepth(5);
    screen->SetSortingOrder(2);
    const auto view = screen->node->AddChild<Panel>("View");
    view->SetDepth(3);
    view->node->Add<ScrollView>();
    UICharInfo::ResetDescScroll(Theme::Body(view, "Desc", "", {0, 0, 100, 40}));
    EXPECT_TRUE(view->node->Get<ChildPanelSortSync>());

    RunFrames();
    EXPECT_EQ(view->Depth(), 6);
    EXPECT_EQ(view->SortingOrder(), 2);
    screen->SetDepth(9);
    RunFrames();
    EXPECT_EQ(view->Depth(), 10);
}

TEST_F(ControlsTest, TheSafeAreaIsTheWholeScreen) {
    EXPECT_EQ(root->AddChild<SafeAreaPanel>("Safe")->node->Get<Widget>()->WorldBox(), UiScreen::Box());
}

TEST_F(HudOrientationTest, TurnsAreAnnouncedOnceAndHudBlocksComeBack) {
    int turns = 0;
    const HandlerId listener = UIOrientationAdapter::OnOrientationChanged().Add([&] { ++turns; });
    const auto block = Theme::Plate(InGameUi::HudLayer, "Block", {500, -300, 200, 80}).Pin(Pivot::BottomRight);
    Ui().RightDownObj = block;
    const Rect designed = block->WorldBox();

    Resize(1080, 2400);
    Resize(1080, 2340);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(block->WorldBox(), (Rect{360 - 8 - 200, -780 + 150, 200, 80}));

    Resize(1280, 720);
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(block->WorldBox(), designed);
    UIOrientationAdapter::OnOrientationChanged().Remove(listener);
}

TEST_F(HudOrientationTest, TheNoticeClearsTheProfileCardUpright) {
    Ui().SetNotice("Double drops all weekend in every dungeon!");
    RunFrames();
    const Ref<Node> bar = Ui().RollingNoticeObj->Find("RollingNoticeBG");
    const Rect designed = bar->Get<Widget>()->WorldBox();
    const Ref<Node> card = Ui().LeftUpObj->Find("Profile");
    const Ref<Label> title = Ui().PlayerRankPowerTxt;

    for (const bool onBand : {false, true}) {
        title->SetText(onBand ? "[Rank 1] Power 1K 496 (expected 12K 345 damage a second)\nStormbreaker" : "Kim");
        HudTitleBand::Fit(title);
        ASSERT_EQ(HudTitleBand::OnBand(title), onBand);
        for (const int height : {1280, 1600}) {
            Resize(720, height);
            RunSeconds(1);
            const Rect notice = bar->Get<Widget>()->WorldBox();
            const std::string where = std::to_string(height) + (onBand ? " with the band" : "");
            for (const Ref<Node>& other : {card, card->Find("TitleBack"), Ui().m_tStage->node}) {
                if (other->ActiveInHierarchy()) {
                    EXPECT_FALSE(notice.Overlaps(other->Get<Widget>()->WorldBox())) << where << ": " << other->Name();
                }
            }
            EXPECT_EQ(notice.x, designed.x + (360 - 640)) << where;
        }
        Resize(1280, 720);
        EXPECT_EQ(bar->Get<Widget>()->WorldBox(), designed);
    }
}

// Under the sleep screen nothing sees the HUD and its layout waits, in either orientation; waking places it before any
// frame shows it: a title that went onto its band meanwhile has the boss's bars below the band in the waking frame, as
// the frames after have them.
TEST_F(HudOrientationTest, UnderTheSleepScreenTheLayoutWaitsAndWakingPlacesItAsAFrameWould) {
    const Ref<UIBossTag> boss = Ui().bossTag;
    boss->BossNameTxt->SetText("Stormbreaker");
    boss->SetActive(true);
    const Ref<Label> title = Ui().PlayerRankPowerTxt;
    const auto barBox = [&boss] { return boss->bossHp->node->Get<Widget>()->WorldBox(); };
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        Resize(width, height);
        title->SetText("Kim");
        HudTitleBand::Fit(title);
        RunSeconds(1);
        const Rect offBand = barBox();

        Ui().OnClickSleepModeOn();
        RunFrames();
        title->SetText("[Rank 1] Power 1K 496 (expected 12K 345 damage a second)\nStormbreaker");
        HudTitleBand::Fit(title);
        ASSERT_TRUE(HudTitleBand::OnBand(title));
        RunSeconds(1);
        EXPECT_EQ(barBox(), offBand) << screen << ": the layout waits under the cover";
        // As where a window wakes the screen after the layout's turn in a frame: the bars' anchors follow in its late
        // work, and it is drawn.
        Ui().OnClickSleepModeOff();
        for (const Ref<ScreenAnchor>& anchor : boss->node->GetAllInChildren<ScreenAnchor>()) anchor->Apply();
        const Rect woken = barBox();
        RunSeconds(1);
        EXPECT_EQ(woken, barBox()) << screen << ": placed on waking as the frames after place it";
        EXPECT_LT(woken.y, offBand.y) << screen << ": below the title's band";
    }
}

TEST_F(HudOrientationTest, TheBossBarsGoDownWithTheStageDisplaysUpright) {
    Ui().SetNotice("Double drops all weekend in every dungeon!");
    const Ref<UIBossTag> boss = Ui().bossTag;
    boss->BossNameTxt->SetText("Stormbreaker");
    boss->SetActive(true);
    Ui().bossBuffTag->node->SetActive(true);
    // A title on a band of its own pushes the notice, and the stage's displays with it, further down.
    const Ref<Label> title = Ui().PlayerRankPowerTxt;
    title->SetText("[Rank 1] Power 1K 496 (expected 12K 345 damage a second)\nStormbreaker");
    HudTitleBand::Fit(title);
    ASSERT_TRUE(HudTitleBand::OnBand(title));
    RunFrames();
    const auto boxOf = [](const Ref<Node>& part) { return part->Get<Widget>()->WorldBox(); };
    const std::array bossParts = {boss->bossHp->node, boss->BossNameTxt->node, Ui().bossBuffTag->node};
    const auto bossBoxes = [&] {
        std::vector<Rect> boxes;
        for (const Ref<Node>& part : bossParts) boxes.push_back(boxOf(part));
        return boxes;
    };
    const std::vector<Rect> designed = bossBoxes();

    for (const int height : {1280, 1600}) {
        Resize(720, height);
        RunSeconds(1);
        const std::vector<Rect> upright = bossBoxes();
        const Rect stageRows = WidgetBounds(Ui().StageProgressObj, nullptr);
        const std::vector<std::pair<const char*, Rect>> others = {
            {"the notice", boxOf(Ui().RollingNoticeObj->Find("RollingNoticeBG"))},
            {"the stage title", boxOf(Ui().m_tStage->node)},
            {"the kills and repeat row", stageRows}};
        for (std::size_t i = 0; i < 2; ++i) {
            for (const auto& [name, other] : others) {
                EXPECT_FALSE(upright[i].Overlaps(other)) << height << ": " << bossParts[i]->Name() << " on " << name;
            }
            EXPECT_LT(upright[i].Max().y, stageRows.Min().y) << height << ": " << bossParts[i]->Name();
        }
    }
    Resize(1280, 720);
    RunFrames();
    EXPECT_EQ(bossBoxes(), designed);
}

// A dungeon's gauges and counters stay under the stage's title when a title on a band of its own pushes it down.
TEST_F(HudOrientationTest, TheModesDisplaysKeepBelowTheStageTitleUpright) {
    Ui().m_tStage->SetText("Crystal Mine 1F");
    const Ref<Label> title = Ui().PlayerRankPowerTxt;
    title->SetText("[Rank 1] Power 1K 496 (expected 12K 345 damage a second)\nStormbreaker");
    HudTitleBand::Fit(title);
    ASSERT_TRUE(HudTitleBand::OnBand(title));
    const std::vector<Ref<Node>> displays = {Ui().SafeBar, Ui().ModeTimeSlider->node, Ui().DungeonPartyCountTxt->node,
                                             Ui().DestroyModeObj};
    for (const Ref<Node>& display : displays) display->SetActive(true);
    RunFrames();
    const auto boxes = [&] {
        std::vector<Rect> all;
        for (const Ref<Node>& display : displays) all.push_back(WidgetBounds(display, nullptr));
        return all;
    };
    const std::vector<Rect> lying = boxes();

    for (const int height : {1280, 1600}) {
        Resize(720, height);
        RunSeconds(1);
        Shot(Concat("modes-upright-", height));
        const Rect stageTitle = Ui().m_tStage->node->Get<Widget>()->WorldBox();
        const std::vector<Rect> upright = boxes();
        for (std::size_t i = 0; i < displays.size(); ++i) {
            EXPECT_LT(upright[i].Max().y, stageTitle.Min().y) << height << ": " << displays[i]->Name();
        }
    }
    Resize(1280, 720);
    RunFrames();
    EXPECT_EQ(boxes(), lying);
}

// A boss challenge's goal panel keeps clear of the profile, its title's band and the rows under it, and of the stage's
// displays, in either orientation; with the title back in its card it returns to its place.
TEST_F(HudOrientationTest, TheChallengeGoalKeepsClearOfTheProfileAndTheStageDisplays) {
    Ui().m_tStage->SetText("Ifrit the Unchained 1F");
    Ui().ModeTimeSlider->node->SetActive(true);
    Ui().BossChallengeGoalObj->SetActive(true);
    RunFrames();
    const auto goal = [] { return WidgetBounds(Ui().BossChallengeGoalObj, nullptr); };
    const Rect designed = goal();

    const Ref<Label> title = Ui().PlayerRankPowerTxt;
    title->SetText("[Rank 1] Power 1K 496 (expected 12K 345 damage a second)\nStormbreaker");
    HudTitleBand::Fit(title);
    ASSERT_TRUE(HudTitleBand::OnBand(title));
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        RunSeconds(1);
        const std::string picture = Concat("challenge-goal-", width, "x", height);
        Shot(picture);
        const Rect box = goal();
        EXPECT_EQ(UiScreen::Box().Intersection(box), box) << picture;
        for (const Ref<Node>& other : {Ui().LeftUpObj, Ui().m_tStage->node->Parent(), Ui().ModeTimeSlider->node}) {
            EXPECT_FALSE(box.Overlaps(WidgetBounds(other, nullptr))) << picture << ": " << other->Name();
        }
    }
    Resize(1280, 720);
    title->SetText("[Rank 1] Power 1K 496\nKim");
    HudTitleBand::Fit(title);
    RunFrames();
    EXPECT_EQ(goal(), designed);
}

TEST_F(HudOrientationTest, SidePanelsStackUprightAndComeBackExactly) {
    const Ref<Node> popup = InGameUi::PopupLayer->AddChild("SidePanels");
    const auto backdrop = Theme::Plate(popup, "Back", {0, 0, 1280, 720});
    const std::array panels = {Theme::Plate(popup, "Left", {-430, 40, 400, 300}),
                               Theme::Plate(popup, "Middle", {0, 0, 420, 300}),
                               Theme::Plate(popup, "Right", {430, -40, 400, 300})};
    const Ref<Node> lone = InGameUi::PopupLayer->AddChild("LonePanel");
    const auto wide = Theme::Plate(lone, "Wide", {100, 0, 900, 200});
    for (const char* name : {"A", "B", "C"}) Theme::Plate(wide, name, {0, 0, 100, 100});
    const auto stack = popup->Add<PortraitStackLayout>();
    lone->Add<PortraitStackLayout>();

    Resize(1080, 2400);
    EXPECT_EQ(stack->LastApplyInfo, "스택 columns=3 앵커해제=0");
    // Three rows of 300 and two gaps fit the height: no scaling, one column each, left to right from the top.
    EXPECT_EQ(panels[0]->WorldBox(), (Rect{-200, 164, 400, 300}));
    EXPECT_EQ(panels[1]->WorldBox(), (Rect{-210, -150, 420, 300}));
    EXPECT_EQ(panels[2]->WorldBox(), (Rect{-200, -464, 400, 300}));
    EXPECT_EQ(backdrop->Size(), Vec2(920, 2000));
    // A lone panel too wide for the screen shrinks to 684 units.
    EXPECT_NEAR(WidgetBounds(wide->node, nullptr).width, 684, 0.5);
    EXPECT_NEAR(WidgetBounds(wide->node, nullptr).Center().x, 0, 0.5);

    Resize(1280, 720);
    EXPECT_EQ(panels[0]->WorldBox(), (Rect{-630, -110, 400, 300}));
    EXPECT_EQ(panels[2]->WorldBox(), (Rect{230, -190, 400, 300}));
    EXPECT_EQ(backdrop->Size(), Vec2(1280, 720));
    EXPECT_EQ(WidgetBounds(wide->node, nullptr), (Rect{-350, -100, 900, 200}));
}

TEST_F(HudOrientationTest, AFullScreenPopupStacksUnderTheFramesBar) {
    const Ref<Node> popup = InGameUi::PopupLayer->AddChild("FullScreen");
    UiParts::FullScreenBackdrop(popup);
    const std::array panels = {Theme::Plate(popup, "Left", {-330, 0, 600, 600}),
                               Theme::Plate(popup, "Right", {330, 0, 600, 600})};
    popup->Add<PortraitStackLayout>();

    // Two rows of 600 and a gap do not fit 720 x 1280 with the bar: both shrink, and the top stays under the bar.
    Resize(720, 1280);
    constexpr float kBar = 128;
    const Rect top = panels[0]->WorldBox();
    const Rect bottom = panels[1]->WorldBox();
    EXPECT_LE(top.Max().y, 640 - kBar + 0.5f);
    EXPECT_GE(bottom.Min().y, -640 - 0.5f);
    EXPECT_LT(top.width, 600);
    EXPECT_NEAR(top.Min().y - bottom.Max().y, 14 * top.width / 600, 0.5);

    Resize(1280, 720);
    EXPECT_EQ(panels[0]->WorldBox(), (Rect{-630, -300, 600, 600}));
}

TEST_F(HudOrientationTest, AStackThatWouldReadTooSmallStopsShrinkingAndScrollsWithinItsHeight) {
    const Ref<Node> popup = InGameUi::PopupLayer->AddChild("TallPanels");
    const std::array panels = {Theme::Plate(popup, "Left", {-330, 0, 600, 800}).Cover(),
                               Theme::Plate(popup, "Right", {330, 0, 600, 800}).Cover()};
    const auto text = Theme::Body(panels[0], "Text", "Attack", {0, 0, 400, 40}).Font(18);
    // Too small at any size, so no reason to keep the stack tall.
    Theme::Body(panels[1], "Fine", "x", {0, 0, 400, 40}).Font(12);
    const auto stack = popup->Add<PortraitStackLayout>();

    // Fitted to 95 % of 1280, the text would read at 13.6: the stack keeps it at 16, and starts at its room's top.
    Resize(720, 1280);
    constexpr float kRoomTop = 608;
    EXPECT_NEAR(ShownFontSize(*text), 16, 0.01);
    const float height = 1614 * 16.0f / 18;
    EXPECT_NEAR(stack->Overflow(), height - 2 * kRoomTop, 0.05);
    EXPECT_NEAR(panels[0]->WorldBox().Max().y, kRoomTop, 0.05);

    // A drag up brings the bottom into the room, and no further; the wheel turned away goes back to the top.
    player.Drag(UiPlayer::PixelOf({0, -400}), UiPlayer::PixelOf({0, 200}));
    EXPECT_FLOAT_EQ(stack->ScrollOffset(), stack->Overflow());
    EXPECT_NEAR(panels[1]->WorldBox().Min().y, -kRoomTop, 0.05);
    // The width check arranges it again and keeps the place.
    stack->Refresh();
    EXPECT_NEAR(panels[1]->WorldBox().Min().y, -kRoomTop, 0.05);
    player.Wheel(UiPlayer::PixelOf({0, 0}), 1);
    EXPECT_NEAR(stack->ScrollOffset(), stack->Overflow() - 96, 0.01);
    player.Wheel(UiPlayer::PixelOf({0, 0}), 3);
    EXPECT_EQ(stack->ScrollOffset(), 0);
    EXPECT_NEAR(panels[0]->WorldBox().Max().y, kRoomTop, 0.05);
    // Opened again, it shows its top.
    stack->ScrollTo(stack->Overflow());
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_EQ(stack->ScrollOffset(), 0);
    EXPECT_NEAR(panels[0]->WorldBox().Max().y, kRoomTop, 0.05);

    // Taller, it fits with its text at 16 or more: nothing scrolls, and a drag there moves nothing.
    Resize(720, 1600);
    EXPECT_EQ(stack->Overflow(), 0);
    EXPECT_FALSE(stack->CanScrollVertically());
    const Rect fitted = panels[0]->WorldBox();
    player.Drag(UiPlayer::PixelOf({0, -400}), UiPlayer::PixelOf({0, 200}));
    EXPECT_EQ(panels[0]->WorldBox(), fitted);

    Resize(1280, 720);
    EXPECT_EQ(panels[0]->WorldBox(), (Rect{-630, -400, 600, 800}));
    EXPECT_EQ(stack->Overflow(), 0);
}

TEST_F(HudOrientationTest, AnOverlayThatWouldGoUnderTheFramesBarIsFittedBelowItAndScrollsWhileItIsUp) {
    const Ref<Node> popup = InGameUi::PopupLayer->AddChild("WithOverlay");
    UiParts::FullScreenBackdrop(popup);
    Theme::Plate(popup, "Left", {-330, 0, 600, 300}).Cover();
    Theme::Plate(popup, "Right", {330, 0, 600, 300}).Cover();
    const auto overlay = Theme::Overlay(popup, "Sheet");
    const auto sheet = Theme::Plate(overlay, "Window", {0, 0, 600, 1300}).Cover();
    const auto text = Theme::Body(sheet, "Text", "", {0, 0, 400, 40}).Font(18);
    const auto stack = popup->Add<PortraitStackLayout>();

    // 1300 units in the 1088 that a stack takes under the bar would read at 15: it keeps 16 and starts under the bar.
    Resize(720, 1280);
    constexpr float kUnderBar = 640 - 32 - 128;
    EXPECT_NEAR(ShownFontSize(*text), 16, 0.01);
    EXPECT_NEAR(sheet->WorldBox().Max().y, kUnderBar, 0.05);
    EXPECT_NEAR(stack->Overflow(), 1300 * 16.0f / 18 - (1216 - 128), 0.05);

    // While it is up a drag moves it, and not the panels behind it; faded out, it comes back to its top.
    const Rect behind = popup->Find("Left")->Get<Widget>()->WorldBox();
    player.Drag({360, 1000}, {360, 600});
    EXPECT_FLOAT_EQ(stack->ScrollOffset(), stack->Overflow());
    EXPECT_NEAR(sheet->WorldBox().y, -608, 0.05);
    EXPECT_EQ(popup->Find("Left")->Get<Widget>()->WorldBox(), behind);
    overlay->SetAlpha(0);
    player.Run(0.1);
    EXPECT_NEAR(sheet->WorldBox().Max().y, kUnderBar, 0.05);
    EXPECT_FALSE(stack->CanScrollVertically());

    Resize(1280, 720);
    EXPECT_EQ(sheet->WorldBox(), (Rect{-300, -650, 600, 1300}));
}

}  // namespace
}  // namespace vorlane
