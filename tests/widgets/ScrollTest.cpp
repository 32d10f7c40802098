/*
 * Drives a recycling list of 50-unit rows, and plain scroll areas, through drags, taps, wheel
 * turns and frames, then checks offsets, visible rows and how often cells are filled. The fixture
 * sets up a list of 200 before each test, and Fill replaces its content. The grid makes rows
 * through the factory and fills them through UpdateData, which counts into Row::fills, while a
 * button's click counts into Row::taps. Offsets grow as the content moves up, so row N is at the
 * top at N * 50.
 */
#include <array>
#include <string>

#include "base/RunState.h"
#include "support/WidgetTest.h"

namespace vorlane {
namespace {

constexpr Vec2 kRow{400, 50};

class Row : public RecyclingCell {
public:
    // The label comes from the data's index, so a reused cell names the row it stands for now. The
    // button is used unchecked, so the factory must set it before it returns the row.
    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int) override {
        button->SetText("Row " + std::to_string(cellData->Index()));
        ++fills;
    }
    void OnClickRow() { ++taps; }

    static inline int fills = 0;
    // Tests compare this with whole counts without zeroing it first, so each relies on starting
    // from 0. Tests that read fills zero it themselves.
    static inline int taps = 0;
    static inline const bool kKept = RunState::Keep(fills, taps);
    Ref<Button> button;
};

/// A window four rows high on a list of 200.
class ScrollTest : public WidgetTest {
protected:
    // The factory goes in before Fill, so that it is there when Refresh needs cells.
    ScrollTest() {
        grid->SetCellFactory([](Ref<Node> parent) {
            const Ref<Row> row = parent->AddChild<Row>("Row");
            row->button = Theme::SecondButton(row, "Button", "", {Vec2::Zero, kRow}, CLICK_ON(row, OnClickRow));
            return row;
        });
        Fill(200);
    }

    // The items carry no content of their own, so rows differ by index alone. Refresh comes once,
    // after the last Add.
    void Fill(int count) {
        grid->Clear();
        for (int i = 0; i < count; ++i) grid->Add(std::make_shared<IReuseCellData>());
        grid->Refresh();
    }

    // Declared before view, whose initialiser reads it; both are ready when the constructor's body
    // runs.
    Ref<RecyclingGrid> grid = Theme::RecyclingList(root, "List", {0, 0, 400, 200}, kRow);
    Ref<ScrollView> view = grid->View();
};

TEST_F(ScrollTest, APoolOfOneLineMoreRefillsOnlyWhatScrollsIn) {
    EXPECT_EQ(grid->Cells().size(), 5U);
    Row::fills = 0;
    // The count is zeroed before these idle frames, so a refill without any scrolling would also
    // push it past 2.
    RunFrames(5);
    // The window now spans 110 to 310, which touches rows 2 to 6. Rows 0 and 1 have left, so their
    // two cells are refilled as rows 5 and 6.
    view->MoveBy({0, 110});
    RunFrames();
    EXPECT_EQ(Row::fills, 2);
    EXPECT_EQ(view->node->LocalPosition().y, 110);
    EXPECT_TRUE(player.Sees("Row 6"));
    EXPECT_FALSE(player.Sees("Row 1"));
}

TEST_F(ScrollTest, AListFittedToAnotherPlaceShowsItsTopRowsThereAndTakesTapsOnlyThere) {
    Theme::FitList(grid, {100, -50, 400, 300});
    RunFrames();
    EXPECT_TRUE(player.Sees("Row 0"));
    EXPECT_TRUE(player.Sees("Row 5")) << "the pool grows with the window";
    EXPECT_FALSE(player.Sees("Row 6"));

    player.TapAt(At(100, -175));
    EXPECT_EQ(Row::taps, 1);
    player.TapAt(At(100, -225));
    player.TapAt(At(0, 120));
    EXPECT_EQ(Row::taps, 1) << "the window's old room and what lies under the new one take no taps";
}

TEST_F(ScrollTest, ARefitKeepsTheFirstShownRowAtTheTopAsNearAsTheEndAllows) {
    // Scrolled to row 30, or with most of it in sight, or with most of it gone, or springing back past the top.
    struct Case {
        float scrolled;
        int count;
        int top;
    };
    // An offset settles on the nearest row: 1520 / 50 is 30.4 and gives 30, 1530 / 50 is 30.6 and
    // gives 31. In the last case 34 rows are 1700 long, so a window 300 high can start no lower
    // than 1400, which is row 28.
    for (const Case& turn : {Case{1500, 200, 30}, {1520, 200, 30}, {1530, 200, 31}, {-40, 200, 0}, {1500, 34, 28}}) {
        const auto row = [](int index) { return "Row " + std::to_string(index); };
        SCOPED_TRACE(row(turn.top) + " of " + std::to_string(turn.count));
        Fill(turn.count);
        // MoveBy is relative, so what the previous case left is cleared first.
        view->SetOffset({});
        view->MoveBy({0, turn.scrolled});
        RunFrames();
        Theme::FitList(grid, {100, -50, 400, 300});
        RunFrames();
        EXPECT_TRUE(player.Sees(row(turn.top)));
        EXPECT_TRUE(player.Sees(row(turn.top + 5)));
        EXPECT_FALSE(player.Sees(row(turn.top - 1)));
        Theme::FitListHeight(grid, 200);
        RunFrames();
        EXPECT_TRUE(player.Sees(row(turn.top)));
        EXPECT_FALSE(player.Sees(row(turn.top - 1)));
    }
}

TEST_F(ScrollTest, DraggingACellScrollsWithMomentumAndDoesNotClick) {
    player.Drag(At(0, -80), At(0, 80));
    // Read at release, before momentum adds to it: the pointer went 160 up, and the rest of the
    // way is checked once the view stands still.
    const float released = view->Offset().y;
    EXPECT_NEAR(released, 160, 15);
    EXPECT_TRUE(RunUntil([&] { return !view->IsMoving(); }));
    EXPECT_GT(view->Offset().y, released + 100);
    EXPECT_EQ(Row::taps, 0);

    player.TapAt(At(0, 0));
    player.TapAt(At(0, 110));
    EXPECT_EQ(Row::taps, 1) << "what is clipped away takes no taps";
}

TEST_F(ScrollTest, SpringsBackAndTheWheelStopsAtTheEnds) {
    player.Drag(At(0, 80), At(0, -80));
    EXPECT_LT(view->Offset().y, 0);
    RunSeconds(1.5);
    EXPECT_EQ(view->Offset(), Vec2::Zero);

    player.Wheel(At(0, 0), -1000);
    RunSeconds(1.5);
    EXPECT_NEAR(view->DragAmount().y, 1, 1e-4f);
    EXPECT_TRUE(player.Sees("Row 199"));
}

// Going back to the start and revealing a node in one step, the content's bounds read once, ends where the two steps
// end, to the bit: at every resting side, along either axis, on content that fits and content that does not, from a
// window moved away and scaled, for the first, a middle and the last of its cells.
TEST_F(ScrollTest, BackToTheStartAndRevealedInOneStepEndsWhereTheTwoStepsDo) {
    int cases = 0;
    for (const Pivot pivot : {Pivot::TopLeft, Pivot::Center, Pivot::BottomRight, Pivot::Right}) {
        for (const Theme::Scroll direction : {Theme::Scroll::Vertical, Theme::Scroll::Horizontal}) {
            for (const int count : {1, 3, 12}) {
                for (const int target : {0, count / 2, count - 1}) {
                    std::array<Ref<ScrollView>, 2> views;
                    for (Ref<ScrollView>& view : views) {
                        view = Theme::ScrollArea(root, "Area", {30.5f, -20.25f, 310, 170}, direction);
                        view->contentPivot = pivot;
                        view->padding = {7.5f, 3.25f};
                        view->node->SetLocalScale(Vec3(1.3f, 1.3f, 1));
                        for (int i = 0; i < count; ++i) {
                            // Cells start 61.7 apart and are 57.3 long, so three span 180.7: more
                            // than the area's height of 170, but less than its width of 310.
                            const float along = static_cast<float>(i) * 61.7f - 40.1f;
                            Theme::Card(view, "Cell",
                                        direction == Theme::Scroll::Vertical ? Place{0.3f, -along, 120, 57.3f}
                                                                             : Place{along, 0.7f, 57.3f, 90});
                        }
                        view->SetOffset({13.37f, -71.9f});
                    }
                    const Ref<Node> first = views[0]->node->Child(target);
                    views[0]->ResetPosition();
                    views[0]->Reveal(first);
                    views[1]->ResetPositionAndReveal(views[1]->node->Child(target));
                    // Compared exactly, not with a tolerance, since both ways must agree to the
                    // bit.
                    EXPECT_EQ(views[1]->Offset(), views[0]->Offset()) << cases;
                    EXPECT_EQ(views[1]->node->LocalPosition(), views[0]->node->LocalPosition()) << cases;
                    for (const Ref<ScrollView>& view : views) view->node->Destroy();
                    ++cases;
                }
            }
        }
    }
    // 4 pivots * 2 directions * 3 counts * 3 targets; with a count of 1 the three targets are the
    // same cell.
    EXPECT_EQ(cases, 72);
}

TEST_F(ScrollTest, JumpsWhileHiddenAndFollowsAShrinkingList) {
    root->SetActive(false);
    // No frame runs between the jump and the checks, so offset and cell must be right at once.
    grid->ScrollToIndex(100);
    EXPECT_EQ(view->Offset().y, 100 * kRow.y);
    EXPECT_TRUE(grid->CellOf(100));

    root->SetActive(true);
    Fill(2);
    EXPECT_EQ(view->Offset().y, 0);
    // The new item goes in front of the two others, so a Row 2 shows only if they are numbered
    // again.
    grid->Insert(0, std::make_shared<IReuseCellData>());
    RunFrames();
    EXPECT_TRUE(player.Sees("Row 2"));
}

// A closed window's list is refreshed whenever what it lists changes: hidden, it fills no cell until it is shown or
// its cells are read.
TEST_F(ScrollTest, AHiddenListFillsItsCellsOnceShownOrRead) {
    // Lets the first fills happen before the count is zeroed.
    RunFrames();
    root->SetActive(false);
    Row::fills = 0;
    for (int count = 10; count < 13; ++count) Fill(count);
    RunFrames();
    EXPECT_EQ(Row::fills, 0);
    root->SetActive(true);
    RunFrames();
    EXPECT_GT(Row::fills, 0);
    EXPECT_TRUE(player.Sees("Row 0"));

    root->SetActive(false);
    Fill(3);
    Row::fills = 0;
    // Reading one cell fills all three rows, each once. Index 3 is past the end and gives no cell.
    ASSERT_TRUE(grid->CellOf(2));
    EXPECT_EQ(Row::fills, 3);
    EXPECT_FALSE(grid->CellOf(3));
}

TEST_F(ScrollTest, AnInnerListTakesOnlyDragsAlongItself) {
    const Ref<Grid> inner = Theme::List(view, "Inner", {0, 0, 400, 100}, {100, 100}, Theme::Scroll::Horizontal);
    for (int i = 0; i < 10; ++i) Theme::Card(inner, "Card", {0, 0, 100, 100});
    RunFrames();
    const Ref<ScrollView> innerView = inner->node->GetInParents<ScrollView>();
    // Mostly sideways, so the small upward part must not move the outer list. The next drag also
    // starts on the inner list but runs upward, and must reach the outer one.
    player.Drag(At(100, 0), At(-100, 10));
    EXPECT_LT(innerView->Offset().x, -150);
    EXPECT_EQ(view->Offset().y, 0);
    player.Drag(At(0, 0), At(10, 90));
    EXPECT_GT(view->Offset().y, 50);
}

}  // namespace
}  // namespace vorlane
