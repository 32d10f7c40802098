/*
 * Builds the chapter goal window and its rows, and rearranges them when the screen turns. Two
 * constant shapes hold the positions, one for a lying screen and one for an upright one.
 * BuildLayout and ChapterGoalSlot::Make always build the lying shape; UIChapterGoal::Arrange then
 * moves the same nodes, through Put, to the shape needed and passes the change on to every slot.
 * NeedsArranging compares the screen with what the last Arrange recorded, so an unchanged screen
 * costs no work.
 */
#include "game/content/stages/UIChapterGoal.h"

#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// In the order of GoalStats. The keys give the header's captions and also serve as node names for
// the stat labels.
constexpr std::array kStatKeys = {"UI_Goal_Attack", "UI_Goal_Health", "UI_Goal_Defence"};

/// Where the pieces of the window and of a row lie, on a screen lying or upright.
struct Shape {
    Vec2 window;
    Place header;
    Place chapter;
    Place zone;
    // Shared by the header and the rows. Both are centred at x 0 in the window, so one set of
    // numbers keeps the columns in line.
    std::array<float, 3> statX;
    float statWidth;
    float statNameY;
    float statValueY;
    Place list;
    Vec2 cell;
    // A row, about its centre.
    Pair2 arrow;
    // Taken by both the hurdle and the cleared badge, which SetData never shows together.
    Pair2 badge;
    Place title;
    float rowStatY;
    float rowStatHeight;
    int rowStatFont;
    Place status;
};

constexpr float kWide = ChapterGoalSlot::kCellSize.x;

// The header spans 240 down to 160 and the list 148 down to -292, inside a window that reaches
// from 320 to -320. The list has room for six whole rows of 64 and part of a seventh, so the
// thirteen chapters scroll.
constexpr Shape kLying = {
    .window = {kWide + 56, 640},
    .header = {0, 200, kWide + 8, 80},
    .chapter = {-392, 14, 176, 32},
    .zone = {-392, -16, 176, 24},
    .statX = {-172, 52, 276},
    .statWidth = 216,
    .statNameY = 16,
    .statValueY = -14,
    .list = {0, -72, kWide, 440},
    .cell = ChapterGoalSlot::kCellSize,
    .arrow = {-480, 0},
    .badge = {-450, 0},
    .title = {-356, 0, 144, 32},
    .rowStatY = 0,
    .rowStatHeight = 48,
    .rowStatFont = 18,
    .status = {438, 0, 104, 32},
};

/// As narrow as an upright screen leaves a window without shrinking it; the rows take two lines.
constexpr float kNarrow = 628;

// The header ends at 328 and the list runs from 304 to -504, 32 above the window's foot at -536.
// In a row, the title and status lie around 22 and the stats around -20, which makes the two
// lines.
constexpr Shape kUpright = {
    .window = {kNarrow + 56, 1072},
    .header = {0, 392, kNarrow + 8, 128},
    .chapter = {-206, 40, 208, 32},
    .zone = {-206, 12, 208, 24},
    .statX = {-208, 0, 208},
    .statWidth = 200,
    .statNameY = -12,
    .statValueY = -42,
    .list = {0, -100, kNarrow, 808},
    .cell = {kNarrow, 100},
    .arrow = {-292, 22},
    .badge = {-262, 22},
    .title = {-94, 22, 300, 32},
    .rowStatY = -20,
    .rowStatHeight = 40,
    .rowStatFont = 16,
    .status = {226, 22, 156, 32},
};

const Shape& ShapeFor(bool upright) {
    return upright ? kUpright : kLying;
}

/// Puts a piece's box at a place, whichever point of the box its node stands for.
void Put(Ref<Node> node, Place place) {
    const Ref<UiElement> element = UiElement::Of(node);
    element->SetSize(place.size);
    // The position belongs to the pivot, so the offset from the box's centre is added. A label 176
    // wide with its pivot on the left edge and its centre meant for -392 is placed at -392 - 88 =
    // -480.
    const Vec2 anchor = Vec2(place.size) * (FractionOf(element->GetPivot()) - Vec2(0.5f, 0.5f));
    node->SetLocalPosition(Vec2(place.center) + anchor);
}

void Put(const Ref<Label>& label, Place place) {
    Put(label->node, place);
}

}  // namespace

Ref<ChapterGoalSlot> ChapterGoalSlot::Make(Ref<Node> list) {
    const Shape& shape = kLying;
    // The image is 8 narrower and 6 lower than its cell, which leaves the gaps between rows.
    // Arrange takes off the same amounts.
    const auto row = Theme::Image(list, "Chapter", normalBgName, {0, 0, shape.cell.x - 8, shape.cell.y - 6});
    const Ref<ChapterGoalSlot> slot = row->node->Add<ChapterGoalSlot>();
    slot->background = row;
    slot->currentArrow = Theme::Icon(row, "Current", "ui_arrow", shape.arrow, 24).Tint(Theme::kGold);
    slot->hurdleBadge = Theme::Icon(row, "Hurdle", "goal_hurdle", shape.badge, 36);
    slot->clearBadge = Theme::Icon(row, "Cleared", "ui_check", shape.badge, 28).Tint(Theme::kGood);
    slot->titleTxt = Theme::Body(row, "Title", "", shape.title).Left().Font(20).Lines(1);
    for (std::size_t i = 0; i < shape.statX.size(); ++i) {
        slot->statTxts[i] =
            Theme::Body(row, kStatKeys[i], "", {shape.statX[i], shape.rowStatY, shape.statWidth, shape.rowStatHeight})
                .Font(shape.rowStatFont);
    }
    slot->statusTxt = Theme::Body(row, "Status", "", shape.status).Font(18).Lines(1);
    return slot;
}

// Moves what Make built and leaves texts and visibility alone, so it can run before or after
// SetData.
void ChapterGoalSlot::Arrange(bool upright) {
    const Shape& shape = ShapeFor(upright);
    UiElement::Of(background->node)->SetSize(shape.cell - Vec2(8, 6));
    currentArrow->SetLocalPosition(Vec2(shape.arrow));
    hurdleBadge->SetLocalPosition(Vec2(shape.badge));
    clearBadge->SetLocalPosition(Vec2(shape.badge));
    Put(titleTxt, shape.title);
    for (std::size_t i = 0; i < statTxts.size(); ++i) {
        Put(statTxts[i], {shape.statX[i], shape.rowStatY, shape.statWidth, shape.rowStatHeight});
        statTxts[i]->SetFontSize(shape.rowStatFont);
    }
    Put(statusTxt, shape.status);
}

void UIChapterGoal::BuildLayout() {
    // The popup lays itself out for an upright screen, instead of being shrunk to fit.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    // The lying shape matches arrangedUpright starting as false: a popup first opened on a lying
    // screen needs no Arrange at all.
    const Shape& shape = kLying;
    window = Theme::ModalWindow(this, "Window", "UI_Goal_Title"_key, shape.window, CLICK(OnClickClose))->node;

    header = Theme::Card(window, "Header", shape.header)->node;
    chapterTxt = Theme::Heading(header, "Chapter", "", shape.chapter).Left().Font(24);
    zoneTxt = Theme::Caption(header, "Zone", "", shape.zone).Left();
    for (std::size_t i = 0; i < shape.statX.size(); ++i) {
        statNames[i] = Theme::Caption(header, "Name", Wording::Key(kStatKeys[i]),
                                      {shape.statX[i], shape.statNameY, shape.statWidth, 24});
        statTxts[i] = Theme::Body(header, kStatKeys[i], "", {shape.statX[i], shape.statValueY, shape.statWidth, 32});
    }

    // 8 larger than the list each way, so a rim of 4 shows around it.
    listBack = Theme::Inset(window, "ListBack", {shape.list.center, Vec2(shape.list.size) + Vec2(8, 8)})->node;
    list = Theme::List(window, "List", shape.list, shape.cell);
    // Chapter n lands in slots[n - 1], where Refresh looks for it.
    for (int chapter = 1; chapter <= kChapters; ++chapter) slots.push_back(ChapterGoalSlot::Make(list->node));
}

void UIChapterGoal::OnOpenLateFrame() {
    if (NeedsArranging()) Arrange(UiScreen::IsPortrait());
}

// A change of height matters only upright, because the lying shape does not depend on it.
bool UIChapterGoal::NeedsArranging() const {
    return UiScreen::IsPortrait() != arrangedUpright || (arrangedUpright && UiScreen::Size().y != arrangedHeight);
}

void UIChapterGoal::Arrange(bool upright) {
    constexpr float kScreenMargin = 16;
    arrangedUpright = upright;
    arrangedHeight = UiScreen::Size().y;
    // A copy, since the heights may be cut below and the shapes themselves are constant.
    Shape shape = ShapeFor(upright);
    // Upright on a screen shorter than the window, the header keeps its place under the title bar and the list ends
    // as far above the foot as before: it is shorter about the same centre.
    const float spare = shape.window.y - std::min(shape.window.y, arrangedHeight - 2 * kScreenMargin);
    // On a screen 1000 high the window may take 968, so spare is 1072 - 968 = 104. The header's
    // centre drops from 392 to 340 and the list shrinks from 808 to 704; the gap of 24 between
    // them and the 32 under the list stay the same.
    if (upright && spare > 0) {
        shape.window.y -= spare;
        shape.header.center.y -= spare / 2;
        shape.list.size.y -= spare;
    }
    Theme::ResizeWindow(window, shape.window);

    Put(header, shape.header);
    Put(chapterTxt, shape.chapter);
    Put(zoneTxt, shape.zone);
    for (std::size_t i = 0; i < statTxts.size(); ++i) {
        Put(statNames[i], {shape.statX[i], shape.statNameY, shape.statWidth, 24});
        Put(statTxts[i], {shape.statX[i], shape.statValueY, shape.statWidth, 32});
    }

    Put(listBack, {shape.list.center, Vec2(shape.list.size) + Vec2(8, 8)});
    for (const Ref<ChapterGoalSlot>& slot : slots) slot->Arrange(upright);
    // The list gets the new cell size along with its box, as the rows were resized just above.
    Theme::FitList(list, shape.list, shape.cell);
    // Comes last, when the window and its pieces have their final sizes.
    for (const Ref<UiElement>& element : window->GetAllInChildren<UiElement>()) element->UpdateAnchors();
}

}  // namespace vorlane
