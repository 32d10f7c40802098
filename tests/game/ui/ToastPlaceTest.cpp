#include "game/ui/popups/ToastPlace.h"

#include <functional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/ui/popups/UISystem.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// What a screen shows: what the toast must leave in sight, and its windows and frames from the back to the front.
/// Where the toast answers a tap, the button tapped.
struct Screen {
    std::vector<Ref<Node>> keepClear;
    std::vector<Ref<Node>> frames;
    std::string tap;
    Ref<UIPopup> popup;  ///< A popup of the game that the screen opened, closed after it.
};

/// A row of three buttons across a window, at `y`.
void AddButtonRow(Screen& screen, Ref<Node> window, const std::string& name, float y) {
    for (int i = 0; i < 3; ++i) {
        screen.keepClear.push_back(
            Theme::SecondButton(window, Concat(name, i), "Choose", {-216.0f + 216 * i, y, 200, 56})->node);
    }
}

/// Screens of a few theme pieces, laid out where the toast used to find no good place.
class ToastPlaceTest : public UiTest {
protected:
    struct Case {
        const char* name;
        int width;
        int height;
        std::function<Screen(Ref<Node>)> build;
        std::string message;
    };

    static Rect BoxOf(const Ref<Node>& node) { return UiElement::Of(node)->WorldBox(); }

    // The upgrades dim the battle only lightly, so that the hero is seen growing stronger: the HUD's stage name,
    // counters and buttons around the window stay in sight and are kept clear, as under the open menu.
    static Screen TheUpgradesOverTheHud(Ref<Node> /*root*/) {
        Screen screen;
        screen.popup = UIUpgrade::Instance;
        Open(screen.popup);
        const Ref<Node> window = screen.popup->node->Find("Window");
        screen.frames.push_back(window);
        const Rect behind = UiElement::Of(window)->WorldBox();
        for (const Ref<UiElement>& piece : InGameUi::HudLayer->GetAllInChildren<UiElement>(Search::ActiveOnly)) {
            const bool read = piece->node->Get<Button>() ||
                              (piece->node->Get<Label>() && !piece->node->Get<Label>()->PlainText().empty());
            if (read && piece->IsVisible() && behind.Intersection(piece->WorldBox()) != piece->WorldBox()) {
                screen.keepClear.push_back(piece->node);
            }
        }
        return screen;
    }

    /// Shows the message over the screen and checks where it lies: clear of what it must leave in sight, and within
    /// the frontmost frame under it or clear of them all.
    void ExpectAToastInOneFrameClearOf(const Case& each) {
        SCOPED_TRACE(each.name);
        Resize(each.width, each.height);
        const Ref<Node> root = Theme::Group(InGameUi::PopupLayer, "Screen")->node;
        const Screen screen = each.build(root);
        if (screen.tap.empty()) {
            UISystem::Instance->SetMsg(each.message);
        } else {
            root->Find(screen.tap)->Get<Button>()->onClick.Set(Click([&each] {
                UISystem::Instance->SetMsg(each.message);
            }));
            player.Tap(Concat("Screen/", screen.tap));
        }
        RunFrames();
        Shot(each.name);

        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible());
        const Rect box = BoxOf(toast);
        for (const Ref<Node>& piece : screen.keepClear) {
            EXPECT_FALSE(box.Overlaps(BoxOf(piece))) << piece->Path();
        }
        Ref<Node> front;
        for (const Ref<Node>& frame : screen.frames) {
            if (BoxOf(frame).Overlaps(box)) front = frame;
        }
        if (front) EXPECT_EQ(BoxOf(front).Intersection(box), box) << "across the edge of " << front->Path();
        root->Destroy();
        if (screen.popup) Ui().ClosePopup(screen.popup);
        Settle();
    }
};

// Upright, a panel of choices lies over the bag and hides the bag's title bar. That hidden bar kept the toast off the
// only bare band of the panel, and onto its second heading.
Screen ChoicesOverTheBag(Ref<Node> root) {
    Screen screen;
    const auto bag = Theme::Window(root, "Bag", "Equipment", {660, 760});
    bag->node->SetLocalPosition({0, -250, 0});
    screen.frames.push_back(bag->node);
    for (int row = 0; row < 7; ++row) AddButtonRow(screen, bag, Concat("Cells", row), 180.0f - 80 * row);
    const auto panel = Theme::Window(root, "Choices", "Disassemble All", {680, 640});
    panel->node->SetLocalPosition({0, 290, 0});
    screen.frames.push_back(panel->node);
    screen.keepClear.push_back(panel->label->node);
    float y = 320 - Theme::kTitleBarHeight - 32;
    for (const char* heading : {"Grades", "Types"}) {
        screen.keepClear.push_back(Theme::Heading(panel, heading, heading, {0, y, 640, 36})->node);
        AddButtonRow(screen, panel, Concat(heading, "A"), y - 56);
        AddButtonRow(screen, panel, Concat(heading, "B"), y - 120);
        y -= 196;
    }
    // The bare band, which lies over the bag's title bar, and the button under it.
    screen.keepClear.push_back(Theme::MainButton(panel, "Go", "Disassemble All", {0, -260, 280, 64})->node);
    return screen;
}

// Two windows side by side with nothing to read across the middle: the toast lay across the gap between them.
Screen TwoWindowsSideBySide(Ref<Node> root) {
    Screen screen;
    for (const auto& [name, x] : {std::pair{"Card", -250.0f}, {"Level", 290.0f}}) {
        const auto window = Theme::Window(root, name, name, {500, 640});
        window->node->SetLocalPosition({x, -16, 0});
        screen.frames.push_back(window->node);
        screen.keepClear.push_back(window->label->node);
    }
    return screen;
}

// The same with two panes without title bars, such as the lists of a page: either could hold the toast.
Screen TwoPanesSideBySide(Ref<Node> root) {
    Screen screen;
    for (const auto& [name, x] : {std::pair{"Bosses", -250.0f}, {"Ranking", 290.0f}}) {
        const auto pane = Theme::Frame(root, name, {x, -20, 500, 680});
        screen.frames.push_back(pane->node);
        screen.keepClear.push_back(Theme::Heading(pane, "Name", name, {0, 300, 460, 36})->node);
    }
    return screen;
}

// A detail window over a list window whose foot is a row of buttons: moved aside off the detail's lines, the toast
// stopped as soon as it cleared their words, half on the detail's frame and half on the list's.
Screen ADetailOverAList(Ref<Node> root) {
    Screen screen;
    const auto list = Theme::Window(root, "List", "Character", {1120, 660});
    screen.frames.push_back(list->node);
    screen.keepClear.push_back(list->label->node);
    AddButtonRow(screen, list, "Foot", -270);
    const auto detail = Theme::Window(root, "Detail", "Lv.1 Pip", {480, 500});
    detail->node->SetLocalPosition({0, 16, 0});
    screen.frames.push_back(detail->node);
    screen.keepClear.push_back(detail->label->node);
    for (int row = 0; row < 9; ++row) {
        screen.keepClear.push_back(
            Theme::Body(detail, Concat("Line", row), "Attack 400", {0, 160.0f - 44 * row, 400, 32})->node);
    }
    return screen;
}

// A page of cards side by side over a button, with the words of a long refusal wider than any card: across the cards'
// tops, which may be crossed, rather than over the button that the player has just pressed.
Screen ARowOfCards(Ref<Node> root) {
    Screen screen;
    for (int i = 0; i < 4; ++i) {
        const auto card = Theme::Frame(root, Concat("Card", i), {-468.0f + 312 * i, 40, 304, 508});
        screen.keepClear.push_back(Theme::Heading(card, "Name", "Crystal Mine", {0, 40, 280, 36})->node);
        for (int line = 0; line < 5; ++line) {
            screen.keepClear.push_back(
                Theme::Caption(card, Concat("Line", line), "Keep the monsters away", {0, -8.0f - 40 * line, 280, 28})
                    ->node);
        }
    }
    screen.keepClear.push_back(Theme::SecondButton(root, "SweepAll", "Sweep All", {0, -264, 296, 64})->node);
    return screen;
}

/// Lines of text as wide as a window's inside, every `step` from `top` down to `bottom`.
void AddLines(Screen& screen, Ref<Node> window, float x, float width, float top, float bottom, float step = 44) {
    int row = 0;
    for (float y = top; y >= bottom; y -= step) {
        screen.keepClear.push_back(
            Theme::Body(window, Concat("Line", row++), "While owned: Attack 1.22%", {x, y, width, 32})->node);
    }
}

// A companion's detail over the dimmed list, with words at every height and on either side of the middle: narrowed to
// two lines, the toast finds room on the dimmed field beside the window, rather than over half a line.
Screen ADetailFullOfWords(Ref<Node> root) {
    Screen screen;
    AddButtonRow(screen, Theme::Window(root, "Allies", "Allies", {1120, 660}), "Cards", 0);
    screen.keepClear.clear();  // Out of sight under the dim.
    Theme::Dim(root);
    const auto detail = Theme::Window(root, "Detail", "Lv.1 Pip the Apprentice", {704, 650});
    screen.frames.push_back(detail->node);
    screen.keepClear.push_back(detail->label->node);
    AddLines(screen, detail, 0, 640, 236, -300);
    return screen;
}

// An expedition's party, a window with no bare place on a screen that it fills: the toast that answers "Auto Select"
// lies over the row of buttons that the player has just tapped, wrapped to it where it is wider.
Screen AnExpeditionParty(Ref<Node> root) {
    Screen screen;
    Theme::Dim(root);
    const Vec2 size = UiScreen::Size() - Vec2(64, 40);
    const auto window = Theme::Window(root, "Party", "Expedition Area", size);
    screen.frames.push_back(window->node);
    screen.keepClear.push_back(window->label->node);
    const bool upright = UiScreen::IsPortrait();
    const float left = upright ? 0 : -size.x / 4;
    const float width = upright ? size.x - 48 : size.x / 2 - 48;
    const float rowY = upright ? 0 : -size.y / 2 + 56;
    AddLines(screen, window, left, width, size.y / 2 - 100, rowY + 64);
    Theme::SecondButton(window, "AutoSelect", "Auto Select", {left - 132, rowY, 248, 64});
    Theme::MainButton(window, "Start", "Set Out", {left + 132, rowY, 248, 64});
    if (upright) AddLines(screen, window, 0, width, rowY - 64, -size.y / 2 + 24);
    if (!upright) AddLines(screen, window, size.x / 4, width, size.y / 2 - 100, -size.y / 2 + 24);
    screen.tap = "Party/AutoSelect";
    return screen;
}

// A companion's detail: a portrait on one side, words on the other. With nothing to read over the portrait, a short
// toast that made way for the words lay on the companion's face.
Screen ACompanionsPortrait(Ref<Node> root) {
    Screen screen;
    Theme::Dim(root);
    const auto detail = Theme::Window(root, "Detail", "Lv.1 Pip the Apprentice", {1000, 600});
    screen.frames.push_back(detail->node);
    screen.keepClear.push_back(detail->label->node);
    screen.keepClear.push_back(Theme::Image(detail, "Portrait", "cha_a_001", {-260, 20, 300, 400})->node);
    AddLines(screen, detail, 200, 440, 200, -140);
    screen.keepClear.push_back(Theme::MainButton(detail, "LevelUp", "Level Up", {200, -220, 248, 64})->node);
    return screen;
}

TEST_F(ToastPlaceTest, AMovedToastLiesWithinOneFrameAndKeepsOffHeadingsAndButtons) {
    const std::vector<Case> cases = {
        {"choices-over-the-bag", 720, 1280, ChoicesOverTheBag,
         "No spare equipment matches the chosen grades and types."},
        {"two-windows-side-by-side", 1280, 720, TwoWindowsSideBySide, "You cannot afford this."},
        {"two-panes-side-by-side", 1280, 720, TwoPanesSideBySide, "Opens in chapter 4."},
        {"a-detail-over-a-list", 1280, 720, ADetailOverAList, "You cannot afford this."},
        {"a-detail-over-a-list-upright", 720, 1280, ADetailOverAList, "You cannot afford this."},
        {"a-row-of-cards", 1280, 720, ARowOfCards,
         "No dungeon can be swept. (Need an S-rank cleared floor and tickets)"},
        {"a-detail-full-of-words", 1280, 720, ADetailFullOfWords, "You cannot afford this."},
        {"an-expedition-party", 1280, 720, AnExpeditionParty, "Not enough allies meet this area's conditions."},
        {"an-expedition-party-upright", 720, 1280, AnExpeditionParty, "Not enough allies meet this area's conditions."},
        {"a-companions-portrait", 1280, 720, ACompanionsPortrait, "Not enough materials."},
        {"the-upgrades-over-the-hud", 1280, 720, &ToastPlaceTest::TheUpgradesOverTheHud, "Not enough gold."},
        {"the-upgrades-over-the-hud-upright", 720, 1280, &ToastPlaceTest::TheUpgradesOverTheHud, "Not enough gold."},
    };
    for (const Case& each : cases) ExpectAToastInOneFrameClearOf(each);
}

}  // namespace
}  // namespace vorlane
