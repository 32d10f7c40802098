#include "engine/FrameLoop.h"
#include "engine/input/Input.h"
#include "support/WidgetTest.h"
#include "widgets/TouchArea.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

/// A screen whose handlers write down that they ran.
class Shop : public Component {
public:
    void Build() {
        buy = Theme::MainButton(this, "Buy", "Buy", {0, 0, 200, 60}, CLICK(OnClickBuy, 7));
        tabs = Theme::TopTabs(this, "Tabs", {"One", "Two", "Three"}, {0, 200, 600, 50}, CLICK(OnClickTab));
        Theme::SecondButton(this, "Info", "Info", {0, -100, 200, 60}, CLICK(OnClickInfo));
    }

    Click Note(std::string word) { return CLICK(Write, word); }

    std::string log;
    Ref<Button> buy;
    Ref<TabStrip> tabs;

private:
    void Write(const std::string& word) { log += word + ' '; }
    void OnClickBuy(int key) { Write("buy" + std::to_string(key)); }
    void OnClickTab(int index) { Write("tab" + std::to_string(index) + std::to_string(tabs->Selected())); }
    void OnClickInfo(Ref<Node> source) { Write(source->Name()); }
};

/// Puts its node where it is told at each look, as a layout that only places things for the eye.
class Placed : public Component {
public:
    static constexpr bool kWorksForTheEye = true;
    Vec3 place;

private:
    void OnLateFrame() override { node->SetLocalPosition(place); }
};

class UiInputTest : public WidgetTest {
protected:
    UiInputTest() { shop->Build(); }

    void Post(InputEvent::Kind kind, Vec2 world, int pointer = 0) {
        Input::Post({.kind = kind, .position = UiScreen::ToPixels(world), .pointer = pointer});
        RunFrames();
    }

    Ref<Shop> shop = root->AddChild<Shop>("Shop");
};

TEST_F(UiInputTest, HandlersGetTheirArgumentNodeOrIndex) {
    for (const char* target : {"Buy", "Three", "Shop/Info"}) player.Tap(target);
    EXPECT_EQ(shop->log, "buy7 tab22 Info ");
    EXPECT_FALSE(shop->tabs->Mark(0)->ActiveSelf());
}

TEST_F(UiInputTest, BindingsCanBeFoundAndSentWithoutInput) {
    EXPECT_EQ(FindClickable(shop, "OnClickBuy", 7), shop->buy->node);
    EXPECT_FALSE(FindClickable(shop, "OnClickBuy", 8));
    UiInput::SendClick(FindClickable(shop, "OnClickTab", 1));
    EXPECT_EQ(shop->log, "tab11 ");

    shop->buy->SetInteractable(false);
    EXPECT_FALSE(FindClickable(shop, "OnClickBuy"));
}

TEST_F(UiInputTest, ACloneCallsItsOwnOwnerAndDropsListeners) {
    TouchArea::Of(shop->buy->node)->onClick.Set(shop->Note("listener"));
    const Ref<Shop> copy = CloneOf(shop, root);
    player.Tap("Buy");
    EXPECT_EQ(copy->log, "buy7 ");
    EXPECT_EQ(shop->log, "");
}

TEST_F(UiInputTest, CoversSwallowTouchesUnlessFadedOutOrClippedAway) {
    const Ref<Panel> overlay = Theme::Overlay(root, "Overlay");
    EXPECT_THROW(player.Tap("Buy"), UiPlayer::Failure);
    player.TapAt(At(0, 0));
    EXPECT_EQ(shop->log, "");

    overlay->SetAlpha(0);
    player.Tap("Buy");
    overlay->SetAlpha(1);
    overlay->SetClipRegion({300, 0}, {100, 100});
    player.Tap("Buy");
    EXPECT_EQ(shop->log, "buy7 buy7 ");

    Theme::LockCover(shop->buy);
    EXPECT_FALSE(player.CanTap("Buy"));
}

TEST_F(UiInputTest, PointsHitTestedTogetherFindWhatEachFindsAlone) {
    const Ref<Panel> overlay = Theme::Overlay(root, "Overlay");
    overlay->SetClipRegion({300, 0}, {100, 100});
    const std::vector<Vec2> points = {{0, 0}, {0, -100}, {200, 200}, {300, 0}, {600, -300}, {0, 0}};
    const std::vector<Ref<Node>> together = UiInput::HitTest(points);
    ASSERT_EQ(together.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(together[i], UiInput::HitTest(points[i])) << i;
    EXPECT_EQ(together[0], shop->buy->node);
    EXPECT_EQ(together[1]->Name(), "Info");
    EXPECT_FALSE(together[4]) << "nothing there";
    EXPECT_TRUE(together[3] && together[3]->IsWithin(overlay->node)) << "the cover, where its clip leaves it";
    EXPECT_TRUE(UiInput::HitTest(std::span<const Vec2>()).empty());
}

TEST_F(UiInputTest, GreyIsOnlyALook) {
    shop->buy->SetGreyed(true);
    player.Tap("Buy");
    shop->buy->SetInteractable(false);
    player.Tap("Buy");
    shop->buy->SetInteractable(true);
    UiInput::SetBlocked(true);
    player.Tap("Buy");
    EXPECT_EQ(shop->log, "buy7 ");
}

TEST_F(UiInputTest, ReleaseArrivesEvenAfterTheButtonIsHidden) {
    shop->buy->onPress.Add(shop->Note("press"));
    shop->buy->onRelease.Add(shop->Note("release"));
    Post(InputEvent::Kind::PointerDown, {0, 0});
    EXPECT_EQ(UiInput::PressedNode(), shop->buy->node);
    shop->buy->node->SetActive(false);
    Post(InputEvent::Kind::PointerUp, {0, 0});
    EXPECT_EQ(shop->log, "press release ");
    EXPECT_FALSE(shop->buy->IsPressed());
}

// A window may hand over a move, a press and a release together, as it does after a busy frame: the press is judged
// where the move took the pointer, however far that is from where it was.
TEST_F(UiInputTest, AMoveAndAClickArrivingTogetherClickWhereThePointerWent) {
    Post(InputEvent::Kind::PointerMove, {0, -300});
    for (const Vec2 target : {Vec2(0, 0), Vec2(0, -100)}) {
        for (const InputEvent::Kind kind :
             {InputEvent::Kind::PointerMove, InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
            Input::Post({.kind = kind, .position = UiScreen::ToPixels(target)});
        }
        RunFrames(3);
    }
    EXPECT_EQ(shop->log, "buy7 Info ");
}

// A result that closes itself on its countdown: a tap that the player aimed at its Next and that lands just after it
// has gone presses nothing under it, while a tap elsewhere, even under the dim it had over the whole screen, or one
// made a moment later, goes through.
TEST_F(UiInputTest, ATapLandingJustAfterAPopupClosedItselfPressesNothingWhereItsButtonsWere) {
    const auto result = Theme::Group(root, "Result");
    Theme::Dim(result);
    Theme::MainButton(result, "Next", "Next", {0, 0, 200, 60}, shop->Note("next"));
    UiInput::GuardButtons(result->node, 0.5f);
    result->node->SetActive(false);

    player.TapAt(At(0, 0));
    player.Tap("Shop/Info");
    EXPECT_EQ(shop->log, "Info ");
    player.Run(0.5);
    player.Tap("Buy");
    EXPECT_EQ(shop->log, "Info buy7 ");
}

// A result whose buttons have just appeared: a tap that lands on them in the first moment, on its way before they came,
// presses nothing, while one beside them goes through, and so does one a moment later. Where no picture is made the
// guard reads where they lie only when the touch comes, and the same taps find the same.
TEST_F(UiInputTest, ATapLandingOnButtonsThatHaveJustAppearedPressesNothing) {
    for (const bool pictures : {true, false}) {
        FrameLoop::SetPicturesMade(pictures);
        const auto result = Theme::Group(root, "Result");
        Theme::MainButton(result, "Next", "Next", {0, 0, 200, 60}, shop->Note("next"));
        for (int frame = 0; frame < 3; ++frame) {
            UiInput::GuardButtonsWhileShown(result->node, 0.5f);
            player.Run(0.05);
        }
        player.TapAt(At(0, 0));
        player.Tap("Shop/Info");
        EXPECT_EQ(shop->log, "Info ") << pictures;
        player.Run(0.5);
        player.TapAt(At(0, 0));
        EXPECT_EQ(shop->log, "Info next ") << pictures;
        shop->log.clear();
        result->node->Destroy();
    }
    FrameLoop::SetPicturesMade(true);
}

// Where no picture is made, a popup that closes itself first does the eye's work that places its tree, on its own
// nodes and on those it hangs from, and leaves the rest for the next look: its guards lie where a whole look puts its
// buttons.
TEST_F(UiInputTest, AGuardPlacesItsTreeAsAWholeLookWouldBeforeItReads) {
    const auto holder = Theme::Group(root, "Holder");
    const auto result = Theme::Group(holder, "Result");
    const Ref<Button> next = Theme::MainButton(result, "Next", "Next", {0, 0, 200, 60}, shop->Note("next"));
    const Ref<Placed> above = holder->node->Add<Placed>();
    const Ref<Placed> within = next->node->Add<Placed>();
    const Ref<Placed> elsewhere = shop->node->Add<Placed>();
    for (const Ref<Placed>& placed : {above, within, elsewhere}) placed->place = placed->node->LocalPosition();
    RunFrames();

    FrameLoop::SetPicturesMade(false);
    above->place += Vec3(100, 50, 0);
    within->place += Vec3(-30, 20, 0);
    elsewhere->place += Vec3(0, -200, 0);
    const Vec3 unplaced = shop->node->LocalPosition();
    RunFrames(2);
    UiInput::GuardButtons(result->node, 0.5f);
    const std::vector<Rect> guarded = UiInput::Guarded();
    EXPECT_EQ(shop->node->LocalPosition(), unplaced);

    FrameLoop::PrepareSight();
    EXPECT_EQ(shop->node->LocalPosition(), elsewhere->place);
    EXPECT_THAT(guarded, ::testing::ElementsAre(TouchArea::Of(next->node)->WorldBox()));
    EXPECT_EQ(TouchArea::Of(next->node)->WorldBox().Center(), Vec2(70, 70));
    FrameLoop::SetPicturesMade(true);
}

// What a player sees: a caption that is itself the button is one thing to tap, not a label and a button.
TEST_F(UiInputTest, ALabelThatTakesTapsIsSeenOnceAsAButton) {
    Theme::Clickable(Theme::Body(root, "Link", "Community", {300, 0, 100, 24}), shop->Note("link"));
    std::vector<UiPlayer::Sight> seen;
    std::ranges::copy_if(UiPlayer::Look(), std::back_inserter(seen),
                         [](const UiPlayer::Sight& sight) { return sight.text == "Community"; });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].isButton);
    EXPECT_EQ(seen[0].node->Name(), "Link");
}

// A button that a finger cannot press: part of it past the window's edge, or under another button. A lock over one
// holds it shut on purpose, and says why when pressed.
TEST_F(UiInputTest, AButtonPastTheWindowsEdgeOrUnderAnotherIsOutOfReach) {
    const float edge = UiScreen::Size().x / 2;
    Theme::SecondButton(root, "Edge", "Edge", {edge, -200, 200, 60}, shop->Note("edge"));
    Theme::SecondButton(root, "Over", "Over", {0, -100, 200, 60}, shop->Note("over"));
    Theme::LockCover(shop->buy);
    const auto reach = [](std::string_view name) {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.isButton && sight.node->Name() == name) return !sight.outOfReach;
        }
        ADD_FAILURE() << name << " is not on the screen";
        return false;
    };
    EXPECT_FALSE(reach("Edge"));
    EXPECT_FALSE(reach("Info"));
    EXPECT_TRUE(reach("Over"));
    EXPECT_TRUE(reach("Buy"));
}

// A button whose tap undoes itself takes only the first tap of a double tap; code may still click it at any time.
TEST_F(UiInputTest, AnAreaForSingleTapsIgnoresTheSecondOfADoubleTap) {
    TouchArea::Of(shop->buy->node)->doubleTapSeconds = 0.3;
    player.Tap("Buy");
    player.Run(0.1);
    player.Tap("Buy");
    UiInput::SendClick(shop->buy->node);
    EXPECT_EQ(shop->log, "buy7 buy7 ");
    player.Run(0.3);
    player.Tap("Buy");
    EXPECT_EQ(shop->log, "buy7 buy7 buy7 ");
}

TEST_F(UiInputTest, HoldingRepeatsAndIsNoClick) {
    shop->buy->onHold.Add(shop->Note("hold"));
    player.Hold("Buy", 0.66);
    player.Tap("Buy");
    EXPECT_EQ(shop->log, "hold hold buy7 ");
}

TEST_F(UiInputTest, TwoFingersPressApartAndSlidingOffIsNoClick) {
    Post(InputEvent::Kind::PointerDown, {0, 0}, 1);
    Post(InputEvent::Kind::PointerDown, {0, -100}, 2);
    Post(InputEvent::Kind::PointerUp, {0, -100}, 2);
    Post(InputEvent::Kind::PointerUp, {400, 0}, 1);
    EXPECT_EQ(shop->log, "Info ");
}

TEST_F(UiInputTest, ASwipeOnABackdropIsNoTapButAButtonStillTakesOne) {
    // 12 units of slop: a finger that strays less is still a tap.
    const Ref<WindowFrame> window = Theme::ModalWindow(root, "Window", "Title", {400, 300}, shop->Note("close"));
    for (const auto& [from, to] : {std::pair{Vec2(-500, 250), Vec2(-300, 250)}, {Vec2(-500, 250), Vec2(-500, 100)}}) {
        Post(InputEvent::Kind::PointerDown, from);
        Post(InputEvent::Kind::PointerMove, to);
        Post(InputEvent::Kind::PointerUp, to);
    }
    EXPECT_EQ(shop->log, "");
    Post(InputEvent::Kind::PointerDown, Vec2(-500, 250));
    Post(InputEvent::Kind::PointerMove, Vec2(-492, 250));
    Post(InputEvent::Kind::PointerUp, Vec2(-492, 250));
    EXPECT_EQ(shop->log, "close ");

    root->Find("Dim")->Destroy();
    window->node->Destroy();
    RunFrames();
    Post(InputEvent::Kind::PointerDown, Vec2(-60, 0));
    Post(InputEvent::Kind::PointerMove, Vec2(60, 0));
    Post(InputEvent::Kind::PointerUp, Vec2(60, 0));
    EXPECT_EQ(shop->log, "close buy7 ");
}

TEST_F(UiInputTest, AHandlerMayReplaceItsListOrDestroyItsButton) {
    shop->buy->onClick.Set([this] { shop->buy->onClick.Set([this] { shop->buy->node->Destroy(); }); });
    player.Tap("Buy");
    player.Tap("Buy");
    EXPECT_FALSE(player.Sees("Buy"));
}

TEST_F(UiInputTest, TogglesAndSlidersReportChanges) {
    const Ref<Toggle> toggle = Theme::Checkbox(root, "Check", "Sound", {-400, 0, 200, 40}, shop->Note("toggle"));
    player.Tap("Sound");
    toggle->SetValue(true);
    EXPECT_TRUE(toggle->Value());

    const Ref<Slider> slider = Theme::SliderBar(root, "Slider", {400, 0, 236, 40}, shop->Note("slide"));
    slider->steps = 3;
    player.Drag(At(490, 0), At(390, 80));
    EXPECT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(shop->log, "toggle slide ");
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(UiInputTest, TextIsEditedByCharacterWithinItsLimit) {
    const Ref<TextInput> input = Theme::InputBox(root, "Name", "Your name", {0, -250, 300, 48}, 6);
    input->onSubmit.Add(shop->Note("submit"));
    player.Type("unheard");
    player.Tap("Your name");
    player.Type("[b]한글\tabc");
    EXPECT_EQ(input->Value(), "[b]한글a");
    EXPECT_TRUE(player.Sees("[b]"));

    player.Press(Key::Left);
    player.Press(Key::Backspace);
    player.Press(Key::Home, true);
    player.Type("x");
    Input::Post({.kind = InputEvent::Kind::Composition, .text = "ㄱ"});
    RunFrames();
    EXPECT_EQ(input->label->Text(), "xㄱa");
    EXPECT_EQ(input->Value(), "xa");

    player.Type("가\n");
    EXPECT_EQ(input->Value(), "x가a");
    EXPECT_EQ(shop->log, "submit ");
    EXPECT_FALSE(Input::TextEntryField());
}

// A name and then a password, as typed at a desktop: Tab takes the keyboard to the form's next field, so the password
// goes where it is hidden; Shift+Tab goes back, and the last field leads round to the first rather than to a field of
// another form.
TEST_F(UiInputTest, TabHandsTheKeyboardOnWithinItsForm) {
    const auto form = Theme::Group(root, "Form");
    const Ref<TextInput> name = Theme::InputBox(form, "Name", "Your name", {0, -200, 300, 48});
    const Ref<TextInput> password = Theme::InputBox(form, "Password", "Your password", {0, -260, 300, 48});
    const Ref<TextInput> other = Theme::InputBox(root, "Other", "Other form", {0, 280, 300, 48});
    player.Tap("Your name");
    player.Type("kim");
    player.Press(Key::Tab);
    player.Type("secret");
    EXPECT_EQ(name->Value(), "kim");
    EXPECT_EQ(password->Value(), "secret");

    player.Press(Key::Tab, true);
    EXPECT_TRUE(name->HasFocus());
    player.Press(Key::Tab);
    player.Press(Key::Tab);
    EXPECT_TRUE(name->HasFocus());
    EXPECT_FALSE(other->HasFocus());
}

}  // namespace
}  // namespace vorlane
