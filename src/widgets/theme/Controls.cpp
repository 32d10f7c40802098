// The theme's buttons, tabs, value controls and lists.
#include <algorithm>

#include "base/Numbers.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A button's face ends in a lip, so its content sits this much above the middle.
constexpr float kLip = 2;
constexpr float kTabGap = 8;
// A tab's caption keeps this much of its width clear, so that a long word in another language still reads at full size.
constexpr float kTabInset = 8;
// With few captions the tabs stop growing here, and the rest of the strip stays empty below them.
constexpr float kTallestSideTab = 72;
constexpr float kTickBox = 32;
// From this height on, a cost button sets its caption above the price; a lower one sets them side
// by side.
constexpr float kStackedCostHeight = 64;
/// Anything wider barely moves when pressed: the usual give would look like a jump.
constexpr float kWideButton = 320;
// A face 400 wide narrows by 6 units, 3 at each side.
constexpr float kWidePressedScale = 0.985f;

// Two fifths of the button's height, within limits: a height of 80 would give 32 and is held to
// 26.
int ButtonFont(float height) {
    return std::clamp(RoundToInt(height * 0.4f), Theme::kCaptionFont, 26);
}

// The face is the target's own sprite. A target without one, as the bare area of an icon button,
// must have its face set by the caller. The touch area's box, not the sprite's, decides whether
// the button counts as wide.
template <class T>
Ref<T> AddButton(Ref<Node> target, Click onClick) {
    const Ref<T> button = target->Add<T>();
    const Rect box = TouchArea::Of(target)->LocalBox();
    if (box.width > kWideButton) button->pressedScale = kWidePressedScale;
    button->face = target->Get<Sprite>();
    button->onClick.Add(std::move(onClick));
    return button;
}

// The box is 16 narrower and 12 lower than the button, and the font follows the button's height,
// not that of the box.
Piece<Label> AddCaption(Under button, const Wording& text, Vec2 size) {
    const Piece<Label> label = Theme::Body(button, "Label", text, {0, kLip, size.x - 16, size.y - 12});
    label->outlineWidth = 2;
    label->outlineColor = Color::Hex(0x1a1208, 0.9f);
    return label.Font(ButtonFont(size.y));
}

// Either mark may be null, for a control that shows only one of its states. The marks are set
// before the first value, so that the quiet change to "off" already gives them their look.
Ref<Toggle> AddToggle(Under piece, Ref<Node> onMark, Ref<Node> offMark) {
    const Ref<Toggle> toggle = piece.node->Add<Toggle>();
    TouchArea::Of(piece.node);
    toggle->onMark = onMark;
    toggle->offMark = offMark;
    toggle->SetValueQuietly(false);
    return toggle;
}

/// Makes tabs of one size, `step` apart, from `first` on.
Piece<TabStrip> AddTabs(Piece<Widget> area, const std::vector<Wording>& captions, Place first, Vec2 step,
                        const Click& onClick) {
    // The strip sits on the area's own node, so nothing but tabs may be added under that node: the
    // sibling index is the tab's number.
    const Ref<TabStrip> strip = area->node->Add<TabStrip>();
    Place place = first;
    for (const Wording& caption : captions) {
        // Count() is the number of tabs made so far, which names them Tab0, Tab1 and so on.
        const Piece<Sprite> tab = Theme::Image(strip, "Tab" + std::to_string(strip->Count()), "ui_tab_off", place);
        // The toggle comes before the button, so that the handler already finds the tab selected.
        AddToggle(tab, Theme::Image(tab, "On", "ui_tab_on", {Vec2::Zero, place.size}), nullptr)->group = strip->node;
        // Each tab gets its own copy of the one handler.
        const Ref<Button> button = AddButton<Button>(tab, onClick);
        button->label = Theme::Body(tab, "Label", caption, {Vec2::Zero, place.size - Vec2(kTabInset, 8)});
        // While the dot shows, the word ends short of it, as of a corner padlock, where it still reads so: a long
        // word, or one whose marks stand above its letters, would otherwise run under it.
        Theme::CornerPadlock(tab, Theme::RedDot(tab).Object(), button->label);
        place.center += step;
    }
    // The first tab starts selected without its handler being called, so the caller must show that
    // tab's content itself.
    strip->Select(0);
    return strip;
}

// The fill lies inside a rim of 2 on each side: a bar of 100 by 16 has a fill of 96 by 12.
template <class T>
Ref<T> AddBar(Under piece, Color color, Vec2 size) {
    constexpr float kRim = 2;
    const Ref<T> bar = piece.node->template Add<T>();
    bar->fill = Theme::Image(piece, "Fill", "ui_gauge_fill", {Vec2::Zero, size - Vec2::One * (2 * kRim)}).Tint(color);
    return bar;
}

// Counts the cells side by side across the scrolling: columns for a vertical list, rows for a
// horizontal one. A room of 330 by 200 with cells of 100 by 50 holds 3 columns or 4 rows. It is at
// least 1, so that a cell larger than the room still gets a line and callers can divide by the
// count.
int CellsAcross(Vec2 room, Vec2 cellSize, Theme::Scroll direction) {
    const bool vertical = direction == Theme::Scroll::Vertical;
    return std::max(FloorToInt(vertical ? room.x / cellSize.x : room.y / cellSize.y), 1);
}

/// The top left corner of a list whose lines are centred across its window.
Vec2 ListCorner(Vec2 room, Vec2 cellSize, Theme::Scroll direction) {
    // Only the component across the scrolling is used. In a room of 330 by 200, 3 columns of 100
    // start at x = -150, which leaves 15 clear on each side, and at the room's top, y = 100.
    const Vec2 lines = cellSize * static_cast<float>(CellsAcross(room, cellSize, direction));
    return direction == Theme::Scroll::Vertical ? Vec2(-lines.x, room.y) / 2 : Vec2(-room.x, lines.y) / 2;
}

}  // namespace

Piece<Button> Theme::MainButton(Under parent, std::string name, const Wording& text, Place place, Click onClick) {
    return FaceButton(parent, std::move(name), "ui_btn_gold", text, place, std::move(onClick));
}

Piece<Button> Theme::SecondButton(Under parent, std::string name, const Wording& text, Place place, Click onClick) {
    return FaceButton(parent, std::move(name), "ui_btn_blue", text, place, std::move(onClick));
}

Piece<Button> Theme::DangerButton(Under parent, std::string name, const Wording& text, Place place, Click onClick) {
    return FaceButton(parent, std::move(name), "ui_btn_red", text, place, std::move(onClick));
}

Piece<Button> Theme::PlainButton(Under parent, std::string name, const Wording& text, Place place, Click onClick) {
    return FaceButton(parent, std::move(name), "ui_btn_navy", text, place, std::move(onClick));
}

Piece<Button> Theme::FaceButton(Under parent, std::string name, std::string_view face, const Wording& text, Place place,
                                Click onClick) {
    const Piece<Button> button = Clickable(Image(parent, std::move(name), face, place), std::move(onClick));
    button->label = AddCaption(button, text, place.size);
    return button;
}

// The caption is centred on the lower edge of the icon's square, so half of it hangs below: at
// size 60 it spans -40 to -20. It may also be 8 wider than the square on either side.
Piece<Button> Theme::IconButton(Under parent, std::string name, std::string_view sprite, Pair2 position, float size,
                                Click onClick, const Wording& caption) {
    constexpr int kFont = 16;
    const Piece<Button> button = Clickable(Area(parent, std::move(name), {position, {size, size}}), std::move(onClick));
    // The area has no sprite of its own, so the icon serves as the face too.
    button->face = button->icon = Icon(button, "Icon", sprite, {}, size);
    button->label = Body(button, "Label", caption, {0, -size / 2, size + 16, kFont + 4}).Font(kFont).Lines(1);
    button->label->outlineWidth = 2;
    button->pressedScale = 0.88f;
    return button;
}

Piece<PriceButton> Theme::CostButton(Under parent, std::string name, const Wording& text, std::string_view costSprite,
                                     Place place, Click onClick) {
    const Piece<Sprite> face = Image(parent, std::move(name), "ui_btn_gold", place);
    const Ref<PriceButton> button = AddButton<PriceButton>(face, std::move(onClick));
    button->label = AddCaption(button, text, place.size);

    // The caption's box, already inset from the button's edge, is the room that caption and price
    // share.
    const Vec2 room = button->label->Size();
    Place price(0, kLip, room.x, std::min(room.y, 32.0f));
    // Taken before the room is split, so this is the middle that the caption returns to when the
    // price is hidden.
    button->captionAlone = price.center;
    // Without a caption the price keeps the middle to itself. Otherwise the two move apart by the
    // same shift in opposite directions. A button of 200 by 80 is stacked: the room is 184 by 68,
    // the shift is 17 up, and the caption lies at y = 19, the price at y = -15. One of 200 by 50
    // puts them at x = -46 and x = 46.
    if (!text.value.empty()) {
        const bool stacked = place.size.y >= kStackedCostHeight;
        const Vec2 half = stacked ? Vec2(room.x, room.y / 2) : Vec2(room.x / 2, room.y);
        const Vec2 shift = stacked ? Vec2(0, half.y / 2) : Vec2(-half.x / 2, 0);
        button->label->SetSize(half);
        // Stacked, the caption has only half the room, so its font is worked out from that half,
        // enlarged by 1.7, rather than from the whole button.
        button->label->SetFontSize(stacked ? ButtonFont(half.y * 1.7f) : ButtonFont(place.size.y));
        button->label->node->SetLocalPosition(price.center + shift);
        price = {price.center - shift, {half.x, std::min(half.y, 28.0f)}};
    }
    // Red on gold would not read, so the price has a dark ground.
    button->captionBesidePrice = button->label->node->LocalPosition();
    button->costBack = Image(button, "CostBack", "ui_pill", price).Tint(Color::Hex(0x3a2004, 0.72f));
    button->cost = Amount(button, "Cost", costSprite, "", {price.center, price.size - Vec2(8, 2)}).Font(20);
    // The button's icon is the one in the price, so a new sprite set through SetCost changes it as
    // well.
    button->icon = button->cost->icon;
    return button;
}

Piece<Button> Theme::Clickable(Under piece, Click onClick) {
    return AddButton<Button>(piece.node, std::move(onClick));
}

Piece<TabStrip> Theme::TopTabs(Under parent, std::string name, const std::vector<Wording>& captions, Place place,
                               Click onClick) {
    // One gap is added to the width because the last tab has none after it. A width of 408 with 4
    // tabs gives a step of 104 and tabs 96 wide. The first is centred at -156, so its left edge
    // meets the strip's at -204.
    const float step = (place.size.x + kTabGap) / static_cast<float>(captions.size());
    const Place first((step - kTabGap - place.size.x) / 2, 0, step - kTabGap, place.size.y);
    return AddTabs(Area(parent, std::move(name), place), captions, first, {step, 0}, onClick);
}

Piece<TabStrip> Theme::SideTabs(Under parent, std::string name, const std::vector<Wording>& captions, Place place,
                                Click onClick) {
    // A height of 400 gives 6 tabs 60 each, but 4 tabs would get 94 and are held to 72. The first
    // tab's top edge meets the top of the place, and the step is negative because y grows upwards.
    const float shared = (place.size.y + kTabGap) / static_cast<float>(captions.size()) - kTabGap;
    const float height = std::min(shared, kTallestSideTab);
    const Place first(0, (place.size.y - height) / 2, place.size.x, height);
    return AddTabs(Area(parent, std::move(name), place), captions, first, {0, -height - kTabGap}, onClick);
}

Piece<Toggle> Theme::Checkbox(Under parent, std::string name, const Wording& text, Place place, Click onChange) {
    constexpr float kIndent = kTickBox + 8;
    const Piece<Widget> row = Area(parent, std::move(name), place);
    // The toggle sits on the whole row, so a tap on the words works as well as one on the box. At
    // a width of 200 the box spans -100 to -68 and the label -60 to 100.
    const Ref<Toggle> toggle = AddToggle(row, TickBox(row, "Box", {(kTickBox - place.size.x) / 2, 0}), nullptr);
    toggle->label = Body(row, "Label", text, {kIndent / 2, 0, place.size.x - kIndent, place.size.y}).Left().Font(20);
    toggle->onChange.Add(std::move(onChange));
    return toggle;
}

// Returns the tick, not the box around it, since the tick is what a toggle shows and hides; the
// box is the tick's parent. The tick is 4 larger than the box and shifted by 2, so it sticks out
// at the top right only.
Piece<Sprite> Theme::TickBox(Under parent, std::string name, Pair2 position) {
    const Piece<Sprite> box = Image(parent, std::move(name), "ui_field", {position, {kTickBox, kTickBox}});
    return Icon(box, "Check", "ui_check", {2, 2}, kTickBox + 4);
}

Piece<Toggle> Theme::Switch(Under parent, std::string name, Pair2 position, Click onChange) {
    constexpr Vec2 kSize{80, 40};
    const Piece<Widget> area = Area(parent, std::move(name), {position, kSize});
    // Each state is a whole picture with its own track and knob, so switching swaps one for the
    // other and moves nothing. The knob's centre lies 20 to the left or right of the middle.
    const auto addState = [&](const char* stateName, const char* track, float side) {
        const Piece<Sprite> state = Image(area, stateName, track, {Vec2::Zero, kSize});
        Icon(state, "Knob", "ui_knob", {side * (kSize.x - kSize.y) / 2, 0}, kSize.y - 8);
        return state.Object();
    };
    const Ref<Node> off = addState("Off", "ui_switch_off", -1);
    const Ref<Toggle> toggle = AddToggle(area, addState("On", "ui_switch_on", 1), off);
    toggle->onChange.Add(std::move(onChange));
    return toggle;
}

Piece<Slider> Theme::SliderBar(Under parent, std::string name, Place place, Click onChange) {
    constexpr float kKnob = 32;
    // The track is one knob shorter than the place, so that a knob centred on either end of it
    // stays inside.
    const Vec2 track(place.size.x - kKnob, 16);
    const Piece<Widget> area = Area(parent, std::move(name), place);
    Image(area, "Track", "ui_gauge_back", {Vec2::Zero, track});
    const Ref<Slider> slider = AddBar<Slider>(area, kGold, track);
    slider->thumb = Icon(area, "Thumb", "ui_knob", {}, kKnob);
    // Starts full. The caller's handler is added only afterwards.
    slider->SetValueQuietly(1);
    slider->onChange.Add(std::move(onChange));
    TouchArea::Of(area)->forwardsDrag = false;
    return slider;
}

Piece<ProgressBar> Theme::Gauge(Under parent, std::string name, Color color, Place place) {
    constexpr float kLeastLabelHeight = 16;
    const Piece<Sprite> back = Image(parent, std::move(name), "ui_gauge_back", place);
    const Ref<ProgressBar> gauge = AddBar<ProgressBar>(back, color, place.size);
    // On a thin gauge the label is higher than the bar: at a height of 12 it keeps 16 and hangs
    // over by 2 above and below.
    const Vec2 labelSize(place.size.x - 8, std::max(place.size.y - 4, kLeastLabelHeight));
    gauge->label = Body(back, "Label", "", {Vec2::Zero, labelSize}).Font(kCaptionFont).Lines(1);
    return gauge;
}

Piece<TextInput> Theme::InputBox(Under parent, std::string name, const Wording& placeholder, Place place,
                                 int characterLimit) {
    constexpr float kCaretHeight = kBodyFont + 6;
    const Vec2 inner = place.size - Vec2(24, 8);
    const Piece<Sprite> field = Image(parent, std::move(name), "ui_field", place);
    TouchArea::Of(field)->forwardsDrag = false;

    const Ref<TextInput> input = field->node->Add<TextInput>();
    input->characterLimit = characterLimit;
    input->placeholder = Body(field, "Placeholder", placeholder, {Vec2::Zero, inner}).Left().Tint(kMuted.Shaded(0.7f));
    input->window = Page(field, "Window");
    // The label below may grow past the field with a long text, and this region cuts off what lies
    // outside it.
    input->window->SetClipRegion(Vec2::Zero, inner);
    input->label = Body(input->window, "Label", "", {Vec2::Zero, inner}).Left().Literal().Fit(Overflow::GrowFreely);
    // Highlight and caret are children of the label, so they move with the text when it shifts
    // inside the window. The highlight has no width until something is selected.
    input->highlight = Solid(input->label, "Highlight", kBlue.WithAlpha(0.4f), {0, 0, 0, kCaretHeight});
    input->caret = Solid(input->label, "Caret", kTitle, {0, 0, 2, kCaretHeight});
    // Comes last, when the label, placeholder, caret and highlight are all in place for it to work
    // on.
    input->SetValue("");
    return input;
}

// Builds an area with the place's position and size, and under it a panel that clips and also
// carries the scroll view. The methods that refit a list rely on this nesting: they take the
// view's parent for the area.
Piece<ScrollView> Theme::ScrollArea(Under parent, std::string name, Place place, Scroll direction) {
    const Piece<Panel> panel = Page(Area(parent, std::move(name), place), "View");
    panel->SetClipRegion(Vec2::Zero, place.size);
    const Ref<ScrollView> view = panel.Cover()->node->Add<ScrollView>();
    view->vertical = direction == Scroll::Vertical;
    view->horizontal = !view->vertical;
    return view;
}

// Changes the window only. The content's place in it and the scroll offset are left to the caller,
// which for a list sets both afterwards.
void Theme::FitScrollArea(Ref<ScrollView> view, Place place) {
    const Ref<Node> area = view->node->Parent();
    area->SetLocalPosition(Vec2(place.center));
    UiElement::Of(area)->SetSize(place.size);
    view->GetPanel()->SetClipRegion(Vec2::Zero, place.size);
}

// The grid hangs by its top left corner from the corner worked out here and fills along its lines
// from there. The count passed to it is columns for a vertical list and rows for a horizontal one.
Piece<Grid> Theme::List(Under parent, std::string name, Place place, Pair2 cellSize, Scroll direction) {
    const Piece<Grid> grid =
        Cells(ScrollArea(parent, std::move(name), place, direction), "Grid",
              ListCorner(place.size, cellSize, direction), cellSize, CellsAcross(place.size, cellSize, direction));
    grid->pivot = Pivot::TopLeft;
    grid->columnFirst = direction == Scroll::Horizontal;
    return grid;
}

namespace {

/// The window of a list made by Theme::List or Theme::RecyclingList takes another height, at the offset it had.
void FitViewHeight(Ref<Node> grid, float height) {
    const Ref<Node> view = grid->Parent();
    const Ref<UiElement> area = UiElement::Of(view->Parent());
    const Vec2 size(area->Size().x, height);
    area->SetSize(size);
    // The clip region is centred on the view's node, so the new top edge lies at half the height,
    // where the grid's corner is put below. Area, region and corner have to change together.
    view->Get<Panel>()->SetClipRegion(Vec2::Zero, size);
    const Vec3 corner = grid->LocalPosition();
    grid->SetLocalPosition({corner.x, height / 2, corner.z});
}

/// How far the top of a vertical list's window lies below the top of its content, the node that the cells hang from.
float ScrolledDistance(Ref<ScrollView> view, Ref<Node> content) {
    // The content's top is at y = 0 and its cells lie below, so a window whose top is at -150 has
    // scrolled 150. Pulled past its top, a list gives a negative distance.
    return -ConvertBox(view->ViewBox(), view->node, content).Max().y;
}

/// The line at the window's top: the one that the window's top cuts when most of it shows, else the next. A list that
/// springs back past its top is at its first line.
int FirstShownLine(Ref<ScrollView> view, Ref<Node> content, float lineHeight) {
    view->StopMoving();
    return std::max(RoundToInt(ScrolledDistance(view, content) / lineHeight), 0);
}

/// Scrolls a list, laid out anew, so that a line is at the window's top, or as near it as the list's end allows.
void ShowLineAtTop(Ref<ScrollView> view, Ref<Node> content, int line, float lineHeight) {
    view->ResetPosition();
    if (line < 1) return;
    view->MoveBy(Vec2::Up * (static_cast<float>(line) * lineHeight - ScrolledDistance(view, content)));
    view->ClampToBounds();
}

/// The first cell of the first shown line, so that a line of another length can be found for it.
int FirstShownCell(Ref<Grid> grid, Ref<ScrollView> view) {
    const int line = FirstShownLine(view, grid->node, grid->cellSize.y);
    return grid->columnFirst ? line : line * std::max(grid->perLine, 1);
}

void ShowCellAtTop(Ref<Grid> grid, Ref<ScrollView> view, int cell) {
    const int line = grid->columnFirst ? cell : cell / std::max(grid->perLine, 1);
    ShowLineAtTop(view, grid->node, line, grid->cellSize.y);
}

int FirstShownCell(Ref<RecyclingGrid> grid) {
    return FirstShownLine(grid->View(), grid->node, grid->CellSize().y) * grid->Columns();
}

void ShowCellAtTop(Ref<RecyclingGrid> grid, int cell) {
    ShowLineAtTop(grid->View(), grid->node, cell / std::max(grid->Columns(), 1), grid->CellSize().y);
    // The refresh waits until the list has its final position, so that the cells are filled for
    // the lines that now show.
    grid->Refresh();
}

}  // namespace

void Theme::FitListHeight(Ref<Grid> grid, float height) {
    const Ref<ScrollView> view = grid->node->GetInParents<ScrollView>();
    // Must be read before the window changes, because the distance scrolled is measured from the
    // window's top edge.
    const int kept = FirstShownCell(grid, view);
    FitViewHeight(grid->node, height);
    // The cells are laid out before the scrolling, which resets and clamps against the content as
    // it then stands.
    grid->Reposition();
    ShowCellAtTop(grid, view, kept);
}

void Theme::FitListHeight(Ref<RecyclingGrid> grid, float height) {
    const int kept = FirstShownCell(grid);
    FitViewHeight(grid->node, height);
    ShowCellAtTop(grid, kept);
}

void Theme::FitList(Ref<Grid> grid, Place place, Pair2 cellSize) {
    const Ref<ScrollView> view = grid->node->GetInParents<ScrollView>();
    // Read while the grid still has its old cell size and line length; with the new ones the same
    // offset would name another cell.
    const int kept = FirstShownCell(grid, view);
    const Vec2 size = place.size;
    FitScrollArea(view, place);
    grid->cellSize = cellSize;
    // A column-first grid keeps its count, since its lines do not run across the width.
    if (!grid->columnFirst) grid->perLine = CellsAcross(size, cellSize, Scroll::Vertical);
    grid->node->SetLocalPosition(ListCorner(size, cellSize, Scroll::Vertical));
    grid->Reposition();
    ShowCellAtTop(grid, view, kept);
}

void Theme::FitList(Ref<RecyclingGrid> grid, Place place) {
    const Ref<ScrollView> view = grid->View();
    const int kept = FirstShownCell(grid);
    const Vec2 size = place.size;
    FitScrollArea(view, place);
    grid->node->SetLocalPosition(ListCorner(size, grid->CellSize(), Scroll::Vertical));
    // The number of columns may change here, which is why a cell and not a line was remembered.
    // The cell size stays as it was.
    grid->SetColumns(CellsAcross(size, grid->CellSize(), Scroll::Vertical));
    ShowCellAtTop(grid, kept);
}

Piece<RecyclingGrid> Theme::RecyclingList(Under parent, std::string name, Place place, Pair2 cellSize,
                                          Scroll direction) {
    const Piece<ScrollView> view = ScrollArea(parent, std::move(name), place, direction);
    // The grid must be a direct child of the view's node, as FitViewHeight reaches the clipping
    // panel through the grid's parent.
    const Ref<RecyclingGrid> grid = view->node->AddChild<RecyclingGrid>("Grid");
    grid->node->SetLocalPosition(ListCorner(place.size, cellSize, direction));
    grid->SetCellSize(cellSize);
    grid->SetColumns(CellsAcross(place.size, cellSize, direction));
    return grid;
}

}  // namespace vorlane
