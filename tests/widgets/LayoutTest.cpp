/*
 * Builds small widget trees under a root supplied by the fixture, lets frames pass, and compares
 * draw order, world boxes, alpha and tweened values with figures worked out by hand. Layout and
 * tween cases share one fixture class under two alias names, so they report as separate suites.
 * Changes to a tree mostly take effect through a run of frames, a direct Reposition or
 * UpdateAnchors, or FrameLoop::PrepareSight, so the order of change, run and check matters. Screen
 * size and the flag for making pictures are set through static calls and outlive a single
 * statement; cases that turn pictures off restore the flag with a scope guard.
 */
#include <cstring>

#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "engine/Missing.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "support/WidgetTest.h"
#include "widgets/Atlas.h"
#include "widgets/DrawOrder.h"
#include "widgets/Label.h"
#include "widgets/ScreenFit.h"
#include "widgets/TouchArea.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiInput.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using LayoutTest = WidgetTest;
using TweenTest = WidgetTest;

// Joins the node names of the sprites in draw order, back to front, so one-letter names turn an
// order into a short string. Items that carry a touch area instead of a widget hold a null widget,
// which dynamic_cast passes through as null, so they drop out along with widgets of other kinds.
std::string DrawnSprites() {
    std::string names;
    DrawOrder order;
    for (const DrawOrder::Item& item : order.Collect()) {
        if (dynamic_cast<Sprite*>(item.widget) != nullptr) names += item.widget->node->Name();
    }
    return names;
}

// Makes a card of 100 by 100 centred on its parent. The returned piece takes chained settings such
// as Depth or Alpha and can itself serve as the parent of the next Box, which is how the cases
// nest sprites in one expression.
Piece<Sprite> Box(Under parent, const char* name) {
    return Theme::Card(parent, name, {0, 0, 100, 100});
}

TEST_F(LayoutTest, DrawsByPanelThenDepthThenTree) {
    Box(Box(root, "a").Depth(5), "b");
    Box(Theme::Page(root, "lifted").Depth(1), "c");
    Box(Theme::Page(root, "inline"), "d").Depth(900);
    Box(root, "e");
    Box(root, "f").Depth(-1);
    // Traced: f has depth -1. The inline panel sits at depth 0 ahead of e in the tree, so d comes
    // next, its 900 counting only inside that panel. Then e at 0, a and b at 5, and last c, whose
    // panel has depth 1 and so follows the root panel's whole content.
    EXPECT_EQ(DrawnSprites(), "fdeabc");
    // Only a was given a depth, yet b reads 5 as well, so a child made under a sprite starts at
    // its parent's depth.
    EXPECT_EQ(root->Find<Sprite>("a/b")->Depth(), 5);

    // Sorting order outranks panel depth: at 1, the inline panel passes even the lifted one, and d
    // moves from second place to last.
    root->Find<Panel>("inline")->SetSortingOrder(1);
    EXPECT_EQ(DrawnSprites(), "feabcd");
}

/// What the walk says of each item within a tree, less the numbers that only sort it among the rest, in one order.
std::vector<std::tuple<const void*, float, Rect, float, Vec2, int, int>> Seen(std::span<const DrawOrder::Item> items,
                                                                              const Ref<Node>& tree) {
    std::vector<std::tuple<const void*, float, Rect, float, Vec2, int, int>> seen;
    for (const DrawOrder::Item& item : items) {
        // An item stands for a widget or for a touch area. Casting to the shared base gives both
        // one pointer type, so the part can serve as the key of the tuple.
        const Component* part = item.widget != nullptr ? static_cast<const Component*>(item.widget) : item.area;
        if (!part->node->IsWithin(tree)) continue;
        const DrawOrder::Inherited& state = item.state;
        seen.emplace_back(part, state.alpha, state.clip, state.drawScale, state.drawShift, state.sortingOrder,
                          state.panelDepth);
    }
    // Sorts by address, which means nothing in itself but is the same for two walks over the same
    // living tree. The default comparator, std::ranges::less, gives a total order even for
    // pointers to unrelated objects, where a plain < would not promise one.
    std::ranges::sort(seen, {}, [](const auto& one) { return std::get<0>(one); });
    return seen;
}

// A walk of one tree finds what the whole walk finds in it, each as faded and clipped as the trees above it make it:
// under clipping and lifted panels, in a faded or switched-off branch, in a root within a root, and in a tree that
// hangs from no root, where it finds nothing.
TEST_F(LayoutTest, AWalkOfOneTreeFindsWhatTheWholeWalkFindsInIt) {
    const Ref<Panel> outer = Theme::Page(root, "Outer").Alpha(0.8f);
    outer->SetClipRegion({50, 0}, {300, 200});
    const Ref<Panel> inner = Theme::Page(outer, "Inner").Depth(3);
    inner->SetClipRegion({-40, 20}, {150, 300});
    inner->SetSortingOrder(4);
    Theme::MainButton(inner, "A", "A", {0, 0, 200, 60});
    Theme::SecondButton(Box(inner, "Card"), "B", "B", {80, 90, 100, 40});
    Theme::MainButton(Theme::Page(root, "Faded").Alpha(0), "C", "C", {0, 0, 100, 40});
    const Ref<Widget> off = Theme::Group(outer, "Off");
    Theme::MainButton(off, "D", "D", {0, 0, 100, 40});
    off->node->SetActive(false);
    const Ref<Node> nested = UiRoot::Create("Nested");
    // Puts a second root inside the clipped and sorted panel, so E must still take its alpha and
    // clip from the trees above the nested root.
    nested->SetParent(inner->node);
    Theme::MainButton(nested, "E", "E", {-100, 0, 100, 40});
    const Ref<Node> loose = Node::Create("Loose");
    Theme::MainButton(loose, "F", "F", {0, 0, 100, 40});

    for (const char* path :
         {"", "Outer", "Outer/Inner", "Outer/Inner/A", "Outer/Inner/Card", "Outer/Inner/Card/B", "Faded", "Faded/C",
          "Outer/Off", "Outer/Off/D", "Outer/Inner/Nested", "Outer/Inner/Nested/E"}) {
        // An empty path stands for the root itself, so the list also covers the walk that should
        // equal the whole one.
        const Ref<Node> tree = *path != 0 ? root->Find(path) : root;
        ASSERT_TRUE(tree) << path;
        DrawOrder whole;
        DrawOrder one;
        const auto expected = Seen(whole.Collect(), tree);
        EXPECT_EQ(Seen(one.CollectWithin(*tree), tree), expected) << path;
        // Seen drops whatever lies outside the tree, so the comparison above can't notice a walk
        // that returned too much. The bare count does.
        EXPECT_EQ(one.CollectWithin(*tree).size(), expected.size()) << path;
        // Two empty results would compare equal and prove nothing. This pins down which paths may
        // be empty: the branch with alpha 0 and the one switched off.
        EXPECT_EQ(expected.empty(),
                  std::string_view(path).starts_with("Faded") || std::string_view(path).starts_with("Outer/Off"))
            << path;
    }
    DrawOrder one;
    EXPECT_TRUE(one.CollectWithin(*loose).empty());
    // The loose node has no parent that would take it down with the tree, so the case destroys it
    // by hand.
    loose->Destroy();
}

TEST_F(LayoutTest, AlphaIsInheritedButATintIsNot) {
    const Ref<Panel> page = Theme::Page(root, "Page").Alpha(0.5f);
    // The tint's alpha of 0.25 belongs to a alone. Its child b gets the page's 0.5 and not 0.125,
    // the product of the two.
    const Ref<Sprite> child = Box(Box(page, "a").Tint(Color::Red.WithAlpha(0.25f)), "b");
    EXPECT_EQ(child->FinalAlpha(), 0.5f);
    page->SetAlpha(0);
    // At alpha 0 the sprites leave the draw order altogether; they aren't collected and painted
    // invisibly.
    EXPECT_EQ(DrawnSprites(), "");
}

TEST_F(LayoutTest, TheScreenHoldsTheDesignAtAnyShape) {
    // Each pair is a size in pixels and the size in units it must give. 2400x1080 has 1.5 pixels
    // to a unit, hence 1600x720; 1024x768 has 0.8, hence 1280x960. The upright 1080x2400 has 1.5
    // again, which leaves a width of 720.
    const std::pair<Vec2, Vec2> cases[] = {{{1920, 1080}, {1280, 720}},
                                           {{2400, 1080}, {1600, 720}},
                                           {{1024, 768}, {1280, 960}},
                                           {{1080, 2400}, {720, 1600}}};
    const Ref<Node> pinned = Box(root, "Corner").Pin(Pivot::TopRight);
    const Ref<Sprite> dim = Theme::Dim(root);
    const Ref<Node> window = Theme::Window(root, "Window", "", {1100, 600});
    for (const auto& [pixels, units] : cases) {
        Screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
        RunFrames();
        EXPECT_EQ(UiScreen::Size(), units);
        // The origin is the middle of the screen, so a corner moves by half of what the screen
        // gains or loses against the design size, and a pinned node moves with it.
        EXPECT_THAT(pinned->Position(), IsNear((units - UiScreen::kDesignSize) / 2));
        // An intersection equal to the whole screen box means the dim covers it fully; it may
        // reach further out.
        EXPECT_EQ(dim->WorldBox().Intersection(UiScreen::Box()), UiScreen::Box());
        // Bites in the last case, where the window's 1100 units must shrink to fit a width of 720.
        EXPECT_LE(window->Get<Sprite>()->WorldBox().width, units.x);
    }
}

TEST_F(LayoutTest, AnchorsStretchMoveAndChain) {
    // Made in reverse order of dependence: last hangs on middle, and middle on target. The result
    // must not rely on widgets being placed in the order they were created.
    const Ref<Widget> last = Theme::Area(root, "Last", {0, 0, 10, 10});
    const Ref<Widget> middle = Theme::Area(root, "Middle", {0, 0, 10, 10});
    const Ref<Widget> target = Theme::Area(root, "Target", {100, 0, 200, 100});
    last->SetAnchor(Side::Top, {middle->node, 0, -5});
    middle->AnchorTo(target->node, 10);
    target->SetHeight(300);
    RunFrames();
    // Theme::Area takes a centre and a size, while a Rect holds its lowest corner and a size. The
    // target spans 0 to 200 across and, once 300 tall, -150 to 150 upwards; an inset of 10 on each
    // side gives {10, -140, 180, 280}.
    EXPECT_EQ(middle->WorldBox(), (Rect{10, -140, 180, 280}));
    // The top sits 5 below the lower edge of middle, at -140 - 5 = -145. With one side anchored
    // the widget moves and keeps its height of 10, so its lower edge is at -155.
    EXPECT_EQ(last->WorldBox(), (Rect{-5, -155, 10, 10}));

    middle->node->SetActive(false);
    target->SetWidth(100);
    // No frame runs here: a direct call must place even a hidden widget. The target is now 100
    // wide, less 10 on both sides is 80.
    middle->UpdateAnchors();
    EXPECT_EQ(middle->Width(), 80);
}

// Where no picture is made, anchors and screen anchors keep their places until something looks, and a touch looks
// before it finds what lies under it.
TEST_F(LayoutTest, WhereNoPictureIsMadePlacesWaitForALook) {
    FrameLoop::SetPicturesMade(false);
    // The flag and the screen size are shared by whatever runs next in the process, so the guard
    // puts them back even if the case leaves early.
    const ScopeGuard restore([] {
        FrameLoop::SetPicturesMade(true);
        Screen::SetSize(1280, 720);
    });
    const Ref<Widget> target = Theme::Area(root, "Target", {0, 0, 100, 100});
    const Ref<Widget> follower = Theme::Area(root, "Follower", {0, 0, 10, 10});
    follower->AnchorTo(target->node, 0);
    TouchArea::Of(follower->node);
    const Ref<Node> corner = Node::Create("Corner", root);
    corner->Add<ScreenAnchor>(Pivot::TopRight, Vec2{});
    // Gives the anchors a first look, so that the stale places checked below are known ones.
    FrameLoop::PrepareSight();
    EXPECT_EQ(follower->WorldBox(), target->WorldBox());

    target->node->SetLocalPosition({300, 0, 0});
    Screen::SetSize(720, 1600);
    RunFrames(3);
    // Three frames have passed since the target moved to x 300 and the screen changed, yet both
    // places are still those of the last look.
    EXPECT_EQ(follower->WorldBox().Center(), Vec2::Zero);
    EXPECT_THAT(corner->Position(), IsNear(UiScreen::kDesignSize / 2));

    FrameLoop::PrepareSight();
    EXPECT_EQ(follower->WorldBox(), target->WorldBox());
    EXPECT_THAT(corner->Position(), IsNear(UiScreen::Size() / 2));

    target->node->SetLocalPosition({-200, 100, 0});
    RunFrames();
    // No look is asked for between the move and this touch. The follower was last placed around x
    // 300, far from the touch at -200, so it can be hit only if input brings the places up to date
    // first.
    Input::Post({.kind = InputEvent::Kind::PointerDown, .position = UiScreen::ToPixels({-200, 100})});
    RunFrames();
    EXPECT_EQ(UiInput::PressedNode(), follower->node);
    Input::Post({.kind = InputEvent::Kind::PointerUp, .position = UiScreen::ToPixels({-200, 100})});
    RunFrames();
}

// An anchor remembers the box it read last: every move of a node above it or above its target must still reach it.
TEST_F(LayoutTest, AnchorsFollowEveryMoveAboveThemOrTheirTarget) {
    const Ref<Widget> group = Theme::Area(root, "Group", {0, 0, 10, 10});
    const Ref<Widget> other = Theme::Area(root, "Other", {300, 100, 10, 10});
    const Ref<Widget> target = Theme::Area(group, "Target", {50, 0, 100, 40});
    const Ref<Widget> holder = Theme::Area(root, "Holder", {0, 0, 10, 10});
    const Ref<Widget> follower = Theme::Area(holder, "Follower", {0, 0, 1, 1});
    follower->AnchorTo(target->node, 5);
    const Ref<Node> corner = Node::Create("Corner", holder->node);
    corner->Add<ScreenAnchor>(Pivot::TopRight, Vec2{-10, -10});

    // The moves pile up, as none is undone before the next. The expected boxes are therefore
    // worked out afresh from the live nodes in each round.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"the target's parent moves", [&] { group->node->SetLocalPosition({-200, 30, 0}); }},
        {"the target grows", [&] { target->SetWidth(260); }},
        {"the follower's parent moves", [&] { holder->node->SetLocalPosition({40, -60, 0}); }},
        {"the follower's parent is scaled", [&] { holder->node->SetLocalScale(0.5f); }},
        {"the target moves to another parent", [&] { target->node->SetParent(other->node); }},
        {"the screen changes its shape", [] { Screen::SetSize(720, 1600); }},
        {"the root is scaled", [&] { root->SetLocalScale(2); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        // Lets the anchors settle and remember the current boxes. Without it a move could be
        // caught by a first reading and would not show that a remembered box is renewed.
        RunFrames();
        move();
        RunFrames();
        const Rect moved = ConvertBox(target->LocalBox(), target->node, nullptr);
        // The inset is in units of the follower's parent. With the holder scaled to 0.5 it is 2.5
        // in world units, and when the root is then scaled by 2 it is 5 again.
        const float by = 5 * holder->node->WorldScale().x;
        const Rect inset{moved.x + by, moved.y + by, moved.width - 2 * by, moved.height - 2 * by};
        EXPECT_THAT(Vec3(follower->WorldBox().Center(), 0), IsNear(Vec3(inset.Center(), 0)));
        EXPECT_THAT(Vec3(follower->WorldBox().Size(), 0), IsNear(Vec3(inset.Size(), 0)));
        // The screen's corner is taken in world units and stays unscaled, while the offset of -10
        // shrinks and grows with the holder.
        EXPECT_THAT(corner->Position(), IsNear(Vec3(PointOf(UiScreen::Box(), Pivot::TopRight), 0) +
                                               Vec3(-10, -10, 0) * holder->node->WorldScale().x));
    }
}

TEST_F(LayoutTest, AClonesAnchorsFollowItsOwnTarget) {
    const Ref<Widget> row = Theme::Area(root, "Row", {0, 0, 100, 100});
    Theme::Area(row, "Back", {0, 0, 1, 1})->AnchorTo(row->node);
    const Ref<Widget> copy = CloneOf(row, root);
    copy->SetWidth(300);
    RunFrames();
    // Had the clone kept its anchors on the original row, its Back would be 100 wide like the
    // other one.
    EXPECT_EQ(copy->node->Find<Widget>("Back")->Width(), 300);
    EXPECT_EQ(row->node->Find<Widget>("Back")->Width(), 100);
}

TEST_F(LayoutTest, GridsAndTablesSkipHiddenChildren) {
    const Ref<Grid> grid = Theme::Cells(root, "Grid", {}, {100, 50}, 2);
    for (const char* name : {"a", "b", "c", "d"}) Box(grid, name);
    grid->node->Child(1)->SetActive(false);
    grid->Reposition();
    // Cells of 100 by 50, two to a line, lie centred on the grid: columns at -50 and 50, rows at
    // 25 and -25. With b hidden, c takes the second cell and d starts the next row.
    EXPECT_EQ(grid->node->Find("c")->LocalPosition(), Vec3(50, 25));
    EXPECT_EQ(grid->node->Find("d")->LocalPosition(), Vec3(-50, -25));
    grid->columnFirst = true;
    grid->Reposition();
    // Filling columns first, a and c share the left column, so c drops to the lower row.
    EXPECT_EQ(grid->node->Find("c")->LocalPosition(), Vec3(-50, -25));

    const Ref<TableLayout> table = root->AddChild<TableLayout>("Table");
    table->sortsByName = true;
    const Ref<Sprite> second = Theme::Card(table, "2", {0, 0, 50, 20});
    Theme::Card(table, "1", {7, 7, 80, 40});
    Box(table, "0").Hidden();
    table->Reposition();
    // Sorted by name, "2" comes below "1" although it was made first. Its top is at -48: 40 for
    // the height of "1" and 8 that the table adds. The hidden "0" takes no room, or its 100 would
    // push the row much lower.
    EXPECT_EQ(second->WorldBox(), (Rect{0, -68, 50, 20}));
}

// A tab's red dot hangs over its top right corner: while it shows, the tab's word ends short of it, so that a long word
// or one with marks above its letters never runs under it, and the word has its whole box again once the dot goes. A
// word that would show under the theme's least size keeps its box.
TEST_F(LayoutTest, ATabsWordEndsShortOfItsRedDotWhereItStillReads) {
    const Ref<TabStrip> strip =
        Theme::TopTabs(root, "Tabs", {"Longest caption", "Two", "Unbreakablecaptionword"}, {0, 0, 480, 48});
    const Ref<Label> word = strip->Tab(0)->label;
    const Ref<Node> dot = strip->Dot(0);
    FrameLoop::Step(0.02, false);
    const Rect whole = word->WorldBox();

    dot->SetActive(true);
    FrameLoop::Step(0.02, false);
    const Rect shown = UiElement::Of(dot)->WorldBox();
    EXPECT_LT(word->WorldBox().Max().x, shown.Min().x);
    // A box that ends short of the dot doesn't prove that the letters do, so the printed extent is
    // checked as well.
    EXPECT_LT(ConvertBox(word->PrintedBox(), word->node, nullptr).Max().x, shown.Min().x);
    EXPECT_EQ(word->WorldBox().Min().x, whole.Min().x) << "it keeps its start";
    EXPECT_GE(word->FinalFontSize(), 16);

    dot->SetActive(false);
    FrameLoop::Step(0.02, false);
    EXPECT_EQ(word->WorldBox(), whole);
    // The three tabs are equally wide, so the first word's untouched box also serves as the
    // measure for the second.
    EXPECT_FLOAT_EQ(strip->Tab(1)->label->WorldBox().width, whole.width)
        << "a tab whose dot never showed keeps its word";

    // This caption has no space to break at, so a narrower box could be met only with smaller
    // letters. Both box and size must stay as they were, dot or no dot.
    const Ref<Label> longWord = strip->Tab(2)->label;
    const Rect longBox = longWord->WorldBox();
    const int size = longWord->FinalFontSize();
    strip->Dot(2)->SetActive(true);
    FrameLoop::Step(0.02, false);
    EXPECT_EQ(longWord->WorldBox(), longBox) << "a cut would have shrunk it further";
    EXPECT_EQ(longWord->FinalFontSize(), size);
}

TEST_F(LayoutTest, SpritesAreFoundByNameAndMissingOnesReported) {
    const Ref<Sprite> sprite = Box(root, "a");
    EXPECT_TRUE(Atlas::Find("Some/Path/Theme")->Has("ui_card"));
    sprite->SetSprite("");
    sprite->SetSprite("no_such_sprite");
    EXPECT_EQ(sprite->GetAtlas(), nullptr);
    // ElementsAre asks for the whole list, so a further report would fail the case too.
    EXPECT_THAT(Missing::Take(), ElementsAre("sprite \"no_such_sprite\""));
}

TEST_F(TweenTest, EndsExactlyOnItsTargetAfterItsDelay) {
    // 0.137 has no exact binary form, and the checks compare with plain equality. An end value
    // computed through the ease, which overshoots on its way, could miss by a rounding step.
    const Ref<Sprite> sprite = Box(root, "a").Alpha(0.137f);
    int ends = 0;
    const Ref<TweenAlpha> tween = TweenAlpha::Begin(sprite->node, 0.33f, 1, 0.5f);
    tween->ease = Ease::OutBack;
    tween->Then([&] { ++ends; });
    // 0.45 seconds falls just inside the delay of 0.5, so the tween must not have touched the
    // alpha yet.
    RunSeconds(0.45);
    EXPECT_EQ(sprite->Alpha(), 0.137f);
    RunSeconds(1);
    EXPECT_EQ(sprite->Alpha(), 1);

    tween->PlayReverse();
    RunSeconds(1);
    EXPECT_EQ(sprite->Alpha(), 0.137f);
    // The callback ran at the first finish and not again after the way back.
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, NoLengthAppliesAtOnceAndReplacesTheRunningOne) {
    const Ref<Node> node = root->AddChild("Bare");
    std::string ended;
    TweenAlpha::Begin(node, 1, 0.5f)->Then([&] { ended += "old"; });
    node->SetActive(false);
    // With no length the value lands at once, even on a node that is switched off. It also takes
    // the place of the running fade, whose callback must never come: the two seconds below would
    // outlast its one.
    TweenAlpha::Begin(node, 0, 0)->Then([&] { ended += "new"; });
    EXPECT_EQ(FinalAlphaOf(node), 0);
    node->SetActive(true);
    RunSeconds(2);
    EXPECT_EQ(ended, "new");
}

TEST_F(TweenTest, WaitsWhileHiddenAndCanChainFromItsCallback) {
    const Ref<Node> node = Box(root, "a").Hidden();
    // The callback starts a tween of the same kind on the same node while the first is just
    // finishing, so the finishing one must not overwrite or drop its successor. Both together need
    // 0.2 of the one second allowed.
    TweenPosition::Begin(node, 0.1f, {10, 0})->Then([node] { TweenPosition::Begin(node, 0.1f, {10, 20}); });
    RunSeconds(1);
    EXPECT_EQ(node->LocalPosition(), Vec3::Zero);
    node->SetActive(true);
    RunSeconds(1);
    EXPECT_EQ(node->LocalPosition(), Vec3(10, 20));
}

TEST_F(TweenTest, PingPongTurnsAtBothEnds) {
    const Ref<Sprite> sprite = Box(root, "a");
    TweenAlpha::PingPong(sprite->node, 0.5f, 0.2f, 1);
    for (const float expected : {1.0f, 0.2f, 1.0f, 0.2f}) {
        RunSeconds(0.5);
        // A turn can fall between two frames, so the extremes are met within a small margin and
        // not exactly.
        EXPECT_NEAR(sprite->Alpha(), expected, 0.01f);
    }
}

// A tween for the eye alone, where no picture is made, leaves its value to a look, to its stop and to its next begin:
// each then finds, to the bit, the value that setting it in every frame gives.
TEST_F(TweenTest, AValueForTheEyeAloneIsWhatEveryFrameWouldHaveSetAtEachLookStopAndBegin) {
    // Runs one fixed script of frames, looks, stops and begins, and returns the values seen.
    // Called with pictures made and without, it must give the same list, the first being the
    // reference.
    const auto play = [this](bool picturesMade) {
        FrameLoop::SetPicturesMade(picturesMade);
        const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
        const Ref<Node> spun = Box(root, "Spun");
        const Ref<Node> bobbed = Box(root, "Bobbed");
        const Ref<TweenRotation> spin = TweenRotation::Begin(spun, 2, {0, 0, -360});
        spin->style = TweenStyle::Loop;
        spin->forTheEye = true;
        const Ref<TweenPosition> bob = TweenPosition::PingPong(bobbed, 0.4f, {0, 14, 0}, {0, 24, 0});
        bob->ease = Ease::InOut;
        bob->forTheEye = true;
        std::vector<Vec3> seen;
        const auto look = [&] {
            FrameLoop::PrepareSight();
            seen.push_back(spun->LocalEulerAngles());
            seen.push_back(bobbed->LocalPosition());
        };
        // The gaps are uneven on purpose of coverage: at 60 frames a second the bob turns every 24
        // frames, so the last gap, from frame 38 to 99, spans three turns that a waiting tween has
        // to catch up on in one look.
        for (const int frames : {1, 7, 30, 61}) {
            RunFrames(frames);
            look();
        }
        RunFrames(13);
        spin->Stop();
        // Read without a look, so Stop itself must have written the value that was due.
        seen.push_back(spun->LocalEulerAngles());
        RunFrames(5);
        // A new play of the bob starts from where the last frame left it.
        const Ref<TweenPosition> down = TweenPosition::Begin(bobbed, 0.5f, {0, 0, 0});
        down->forTheEye = true;
        seen.push_back(down->from);
        RunFrames(11);
        look();
        RunSeconds(1);
        // Again no look: the tween ended after half a second, and its finish must have set the
        // target by itself.
        seen.push_back(bobbed->LocalPosition());
        spun->Destroy();
        bobbed->Destroy();
        return seen;
    };
    const std::vector<Vec3> everyFrame = play(true);
    const std::vector<Vec3> waiting = play(false);
    ASSERT_EQ(waiting.size(), everyFrame.size());
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // Compares bytes because float equality would let 0 and -0 pass as the same.
        EXPECT_EQ(std::memcmp(&waiting[i], &everyFrame[i], sizeof(Vec3)), 0) << i;
    }
    // Two equal lists could both be wrong, so this checks that the last move really arrived.
    EXPECT_EQ(waiting.back(), Vec3::Zero);
}

TEST_F(TweenTest, EffectsPlayOnceOrLoopUnderAnyClipName) {
    const Ref<UiEffect> effect = Theme::Effect(root, "Effect", "burst", {0, 0, 100, 100});
    effect->AddClip("action", "flame");
    effect->Play("animation");
    // The effect was made with "burst" and no clip was added as "animation", yet that name plays
    // and measures as the first clip.
    EXPECT_EQ(effect->Duration("animation"), effect->Duration("burst"));
    EXPECT_TRUE(RunUntil([&] { return !effect->IsPlaying(); }, 1));
    effect->Play("action", true);
    RunSeconds(3);
    EXPECT_TRUE(effect->IsPlaying());
}

// The HUD's layer paints a tile again whenever a shape in it moved: an effect shows a new picture only at its own pace.
TEST_F(TweenTest, EffectsMoveOnAtTheirOwnPaceWhateverTheFrameRate) {
    Theme::Effect(root, "Effect", "sparkle", {0, 0, 100, 100})->Play({}, true);
    RunSeconds(0.5);
    // Paints the widgets into a fresh list and flattens each vertex to its position and alpha, so
    // two pictures can be compared as plain vectors. A changed number of vertices counts as a
    // difference too.
    const auto picture = [] {
        DrawList2D list;
        PaintWidgets(list);
        std::vector<float> corners;
        for (const DrawList2D::PackedVertex& vertex : list.Vertices()) {
            corners.insert(corners.end(), {vertex.corner.position.x, vertex.corner.position.y,
                                           static_cast<float>(vertex.corner.color.a)});
        }
        return corners;
    };
    std::vector<float> last = picture();
    // An effect that draws nothing would never change, and the count below would then say nothing
    // about its pace.
    ASSERT_FALSE(last.empty());
    int changes = 0;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        std::vector<float> now = picture();
        changes += now != last;
        last = std::move(now);
    }
    // Two seconds at 60 frames a second.
    EXPECT_GE(changes, 2 * static_cast<int>(UiEffect::kPicturesPerSecond) - 2);
    EXPECT_LE(changes, 2 * static_cast<int>(UiEffect::kPicturesPerSecond) + 1);
}

}  // namespace
}  // namespace vorlane
