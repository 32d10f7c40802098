#include "game/ui/popups/ToastPlace.h"

#include <functional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "game/ui/popups/UISystem.h"
#include "support/UiTest.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// What a screen shows: what the toast must leave in sight, and its windows and frames from the back to the front.
struct Screen {
    std::vector<Ref<Node>> keepClear;
    std::vector<Ref<Node>> frames;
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

    /// Shows the message over the screen and checks where it lies: clear of what it must leave in sight, and within
    /// the frontmost frame under it or clear of them all.
    void ExpectAToastInOneFrameClearOf(const Case& each) {
        SCOPED_TRACE(each.name);
        Resize(each.width, each.height);
        const Ref<Node> root = Theme::Group(InGameUi::PopupLayer, "Screen")->node;
        const Screen screen = each.build(root);
        UISystem::Instance->SetMsg(each.message);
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
        RunFrames();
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
    };
    for (const Case& each : cases) ExpectAToastInOneFrameClearOf(each);
}

}  // namespace
}  // namespace vorlane
