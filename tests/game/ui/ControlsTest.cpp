#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "game/ui/UiManager.h"
#include "game/ui/controls/ButtonScroll.h"
#include "game/ui/controls/UIJoystick.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "game/ui/layout/SafeArea.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "support/UiTest.h"
#include "support/WidgetTest.h"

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

}  // namespace
}  // namespace vorlane
