/*
 * Rearranges a popup for an upright screen and undoes it again. Refresh, reached from enabling, a
 * turn of the screen or the timed check in OnFrame, puts back the last arrangement, then measures
 * the direct children and sorts them into overlays, backdrops and content. Content that forms
 * several columns is stacked and may scroll, while a single column is only fitted to the width.
 * Anchors, sizes and poses are recorded before they are changed, and _applied tells that such
 * records wait for PutBack.
 */
#include "game/ui/layout/PortraitStackLayout.h"

#include <algorithm>
#include <optional>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/UiEffect.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

// 720 * 0.95 = 684 units, so a column 900 wide is shown at 684 / 900 = 0.76.
constexpr float kUsableWidth = PortraitStackLayout::PORTRAIT_W * PortraitStackLayout::WIDTH_MARGIN;
/// Anything wider than this has not been arranged yet.
constexpr float kWidestArranged = PortraitStackLayout::PORTRAIT_W * 1.02f;
constexpr float kColumnGap = PortraitStackLayout::COLUMN_GAP;
constexpr float kFrameBar = PortraitStackLayout::FRAME_BAR;
constexpr float kSecondsBetweenChecks = 0.4f;
// A child with more active widgets than this counts as content, however wide it is.
constexpr std::size_t kMostBackdropWidgets = 2;
constexpr Vec2 kBackdropOverreach{200, 400};
/// How far one notch of the wheel moves a stack, as it does a list, and the least overflow worth scrolling.
constexpr float kUnitsPerNotch = 96;
constexpr float kLeastOverflow = 0.5f;
constexpr std::array kSides = {Side::Left, Side::Right, Side::Bottom, Side::Top};

bool SpansScreen(const Widget& widget) {
    return widget.GetAnchor(Side::Left).toScreen && widget.GetAnchor(Side::Right).toScreen;
}

bool IsOverlay(const Ref<Node>& child) {
    const Ref<Panel> panel = child->Get<Panel>();
    return panel && panel->DepthAsWidget();
}

void Include(std::optional<Rect>& bounds, const Rect& box) {
    bounds = bounds ? bounds->Union(box) : box;
}

/// Adds the widgets that are shown at and below a node. What a panel clips is left out, and so are effects.
void AddVisibleBounds(Node& top, const Ref<Node>& space, std::optional<Rect>& bounds) {
    if (!top.ActiveSelf()) return;
    // The whole subtree is left out, so a long list behind a clipping panel does not add its
    // hidden rows to the height.
    if (const Ref<Panel> panel = top.Get<Panel>(); panel && panel->Clips()) return;

    const Ref<Widget> widget = top.Get<Widget>();
    if (widget && !widget->LocalBox().IsEmpty() && !SpansScreen(*widget) && !widget.As<UiEffect>()) {
        Include(bounds, widget->BoxIn(space));
    }
    // Children are visited even where the node's own widget was left out, so what sits on a
    // screen-wide widget still counts.
    for (Node* child : top.ChildrenInPlace()) AddVisibleBounds(*child, space, bounds);
}

Rect VisibleBounds(const Ref<Node>& top, const Ref<Node>& space) {
    std::optional<Rect> bounds;
    AddVisibleBounds(*top, space, bounds);
    return bounds.value_or(Rect());
}

template <class Blocks>
float SpanOf(const Blocks& blocks) {
    std::optional<Rect> bounds;
    for (const auto& block : blocks) Include(bounds, block.bounds);
    return bounds ? bounds->width : 0;
}

/// The scale, at most 1, at which a length fits its room.
float ScaleToFit(float length, float room) {
    // The floor of 1 keeps an empty length from dividing by zero.
    return std::min(room / std::max(length, 1.0f), 1.0f);
}

// The overlap is held against the narrower box: 0 to 200 and 150 to 250 overlap by 50, more than
// 0.3 * 100, and share a column. Boxes that lie apart give a negative overlap and never do.
bool ShareColumn(const Rect& a, const Rect& b) {
    const float overlap = std::min(a.Max().x, b.Max().x) - std::max(a.x, b.x);
    return overlap > PortraitStackLayout::OVERLAP_RATIO * std::min(a.width, b.width);
}

}  // namespace

void PortraitStackLayout::OnCreate() {
    // A turn while the popup is disabled is skipped here, and OnEnable catches up on it.
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] {
        if (IsActiveAndEnabled()) Refresh();
    });
}

void PortraitStackLayout::OnEnable() {
    // A node shown again shows the top of its stack.
    _scroll = 0;
    _overlayScroll = 0;
    Refresh();
}

void PortraitStackLayout::OnFrame() {
    // An overlay opened again shows its top.
    if (_overlay && _overlayScroll != 0 && FinalAlphaOf(_overlay) <= UiElement::kInvisibleAlpha) ScrollOverlayTo(0);
    // Unscaled time keeps the check running whatever the game's time scale is.
    if (!UIOrientationAdapter::IsPortrait() || Time::Unscaled() < _nextCheck) return;
    _nextCheck = Time::Unscaled() + kSecondsBetweenChecks;
    // A stack that was fitted to another height, as when an upright window is made taller or shorter, fits anew.
    const bool heightChanged = _arrangedHeight && *_arrangedHeight != UiScreen::Size().y;
    if (heightChanged || VisibleBounds(node, node->Parent()).width > kWidestArranged) Refresh();
}

void PortraitStackLayout::Refresh() {
    // Measuring has to start from the untouched design, or each refresh would scale what the last
    // one had already scaled.
    if (_applied) PutBack();
    if (UIOrientationAdapter::IsPortrait()) Arrange();
}

void PortraitStackLayout::Arrange() {
    ClearExternalAnchors();
    const std::vector<Block> children = MeasureChildren();
    if (children.empty()) {
        LastApplyInfo = "항목0(측정실패)";
        return;
    }

    const float span = SpanOf(children);
    std::vector<Block> backdrops;
    std::vector<Block> content;
    for (const Block& child : children) {
        if (IsOverlay(child.node)) {
            FitOverlay(child);
            continue;
        }
        // With a span of 1000, a child of one or two widgets that is at least 850 wide is a
        // backdrop. It must not join the content, where it would overlap the columns and merge
        // them into one.
        const bool isPlain = child.node->GetAllInChildren<Widget>(Search::ActiveOnly).size() <= kMostBackdropWidgets;
        (isPlain && child.bounds.width >= BACKDROP_RATIO * span ? backdrops : content).push_back(child);
    }

    const float width = content.empty() ? span : SpanOf(content);
    for (const Block& backdrop : backdrops) StretchBackdrop(backdrop.node, width);

    const std::vector<Column> columns = GroupIntoColumns(content);
    if (columns.size() > 1) {
        Stack(columns);
        LastApplyInfo = Format("스택 columns={0} 앵커해제={1}", columns.size(), _savedAnchors.size());
    } else {
        const float scale = FitToWidth(content, width);
        LastApplyInfo = Format("단일컬럼 scale={0:F2} totalW={1:F0} content={2} 앵커해제={3}", scale, width,
                               content.size(), _savedAnchors.size());
    }
}

/// An anchor to something outside the popup would pull its widget back out of the stack.
void PortraitStackLayout::ClearExternalAnchors() {
    for (const Ref<UiElement>& element : node->GetAllInChildren<UiElement>()) {
        // One side that leads outside is enough to clear all four, so all four are recorded.
        // Anchors between widgets of the popup stay, as their targets move along.
        const bool leadsOutside = std::ranges::any_of(kSides, [&](Side side) {
            const Ref<Node>& target = element->GetAnchor(side).target;
            return target && !target->IsWithin(node);
        });
        if (!leadsOutside) continue;

        SavedAnchors saved{element, {}, element->Size()};
        std::ranges::transform(kSides, saved.anchors.begin(), [&](Side side) { return element->GetAnchor(side); });
        _savedAnchors.push_back(saved);
        _applied = true;
        element->ClearAnchors();
    }
}

std::vector<PortraitStackLayout::Block> PortraitStackLayout::MeasureChildren() const {
    std::vector<Block> blocks;
    for (const Ref<Node>& child : node->Children()) {
        // Measured in the popup's own space, where Transform later places the children. One that
        // shows nothing is dropped and keeps its pose.
        const Rect bounds = VisibleBounds(child, node);
        if (bounds.width > 1 && bounds.height > 1) blocks.push_back({child, bounds});
    }
    return blocks;
}

void PortraitStackLayout::StretchBackdrop(Ref<Node> backdrop, float contentWidth) {
    for (const Ref<Widget>& widget : backdrop->GetAllInChildren<Widget>()) {
        // Smaller widgets on the backdrop, such as an ornament, keep their size.
        if (widget->Width() < BACKDROP_RATIO * contentWidth) continue;
        _savedWidgets.push_back({widget, widget->Size()});
        _applied = true;
        widget->SetSize(UiScreen::Size() + kBackdropOverreach);
    }
}

std::vector<PortraitStackLayout::Column> PortraitStackLayout::GroupIntoColumns(std::vector<Block> content) {
    // Sorting by centre makes the columns run from left to right, which Stack turns into top to
    // bottom. Equal centres keep the order of the children.
    std::ranges::stable_sort(content, {}, [](const Block& block) { return block.bounds.Center().x; });

    std::vector<Column> columns;
    for (const Block& block : content) {
        // A column's bounds grow with each block it takes, so later blocks are tested against the
        // union. Blocks at 0 to 300, 20 to 280 and 320 to 600 give two columns, the first holding
        // two blocks.
        const auto column =
            std::ranges::find_if(columns, [&](const Column& other) { return ShareColumn(other.bounds, block.bounds); });
        if (column == columns.end()) {
            columns.push_back({{block}, block.bounds});
        } else {
            column->blocks.push_back(block);
            column->bounds = column->bounds.Union(block.bounds);
        }
    }
    return columns;
}

float PortraitStackLayout::FitToWidth(const std::vector<Block>& blocks, float width) {
    std::optional<Rect> bounds;
    for (const Block& block : blocks) Include(bounds, block.bounds);
    if (!bounds) return 1;

    // A panel that lies to one side in landscape would be cut off there, and comes to the middle.
    const float scale = ScaleToFit(width, kUsableWidth);
    // The popup's middle is x = 0, so the screen ends at 360 on either side. A panel from 100 to
    // 500 needs no scaling but reaches past 360; moved by its centre, 300, it lies from -200 to
    // 200.
    const bool isCutOff = std::max(-bounds->x, bounds->Max().x) * scale > PORTRAIT_W / 2;
    if (scale >= 0.999f && !isCutOff) return scale;

    const Vec2 middle(isCutOff ? bounds->Center().x : 0, 0);
    // All blocks are scaled about the same point, which keeps their places relative to each other.
    for (const Block& block : blocks) Transform(block.node, scale, middle, Vec2::Zero);
    return scale;
}

void PortraitStackLayout::Stack(const std::vector<Column>& columns) {
    float total = kColumnGap * static_cast<float>(columns.size() - 1);
    for (const Column& column : columns) total += ScaleToFit(column.bounds.width, kUsableWidth) * column.bounds.height;

    const float bar = FrameBarHeight();
    const float room = heightShare * UiScreen::Size().y - bar;
    // Legibility wins over fitting. For a total of 1600 and a room of 1200 the fit would be 0.75,
    // but if the texts need 0.9 the stack stays 1440 tall and 240 of it is scrolled.
    const float fit = std::max(ScaleToFit(total, room), ReadableFit(columns));
    // A stack that stays taller than its room starts at the room's top, and scrolls from there.
    _overflow = std::max(total * fit - room, 0.0f);
    // CanScrollVertically reads the overflow set just above, so this has to come after it. A
    // refresh keeps the scroll as far as the new overflow allows.
    _scroll = CanScrollVertically() ? std::clamp(_scroll, 0.0f, _overflow) : 0;
    // The room lies below the frame's bar, so its middle is half a bar under the screen's.
    // Scrolling adds to y and moves the stack up.
    float top = (startAtTop ? room : std::min(total * fit, room)) / 2 - bar / 2 + _scroll;
    _arrangedHeight = UiScreen::Size().y;
    for (const Column& column : columns) {
        const float scale = fit * ScaleToFit(column.bounds.width, kUsableWidth);
        const float height = scale * column.bounds.height;
        for (const Block& block : column.blocks) {
            // Each block moves about its column's centre, not its own, so blocks within a column
            // keep their arrangement.
            Transform(block.node, scale, column.bounds.Center(), {0, top - height / 2});
            _stacked.push_back(block.node);
        }
        // The gap shrinks with the fit, as it is part of the total that was fitted.
        top -= height + kColumnGap * fit;
    }
}

float PortraitStackLayout::ReadableFit(const std::vector<Column>& columns) const {
    float least = 0;
    for (const Column& column : columns) {
        const float width = ScaleToFit(column.bounds.width, kUsableWidth);
        // The most demanding text decides. A result of 0 means that no text sets a limit.
        for (const Block& block : column.blocks) least = std::max(least, ReadableFit(block.node, width, false));
    }
    return least;
}

float PortraitStackLayout::ReadableFit(const Ref<Node>& top, float scale, bool withEmpty) const {
    const float own = std::abs(node->WorldScale().y);
    if (own <= 0) return 0;
    float least = 0;
    for (const Ref<Label>& label : top->GetAllInChildren<Label>(Search::ActiveOnly)) {
        if (!withEmpty && label->PlainText().empty()) continue;
        // Dividing by the popup's own world scale leaves the size in the popup's units. A font of
        // 20 at a width scale of 0.95 shows at 19, and may shrink further to 16 / 19 = 0.84. As
        // only texts of 16 or more count, the result never exceeds 1.
        const float shown =
            static_cast<float>(label->FinalFontSize()) * std::abs(label->node->WorldScale().y) / own * scale;
        // A text that is smaller than that even at full size is no reason to keep the stack tall.
        if (shown >= SMALLEST_TEXT) least = std::max(least, SMALLEST_TEXT / shown);
    }
    return least;
}

float PortraitStackLayout::FrameBarHeight() const {
    // A full-screen popup, whose first child is its backdrop, has the frame's bar over its top.
    const Ref<Node> first = node->ChildCount() > 0 ? node->Child(0) : Ref<Node>();
    return first && first->Name() == "Backdrop" ? kFrameBar : 0;
}

void PortraitStackLayout::FitOverlay(const Block& overlay) {
    const Rect& bounds = overlay.bounds;
    const float width = ScaleToFit(bounds.width, kUsableWidth);
    const float bar = FrameBarHeight();
    const Vec2 screen = UiScreen::Size();
    // This tests the box as scaled about y = 0, which is how FitToWidth would leave it.
    const bool isCut = bounds.Max().y * width > screen.y / 2 - bar || bounds.y * width < -screen.y / 2;
    if (!isCut) {
        FitToWidth({overlay}, bounds.width);
        return;
    }

    // One that would lose its top under the frame's bar, or its foot under the screen's edge, is fitted to the room
    // that a stack takes, as a stack is: no smaller than its texts read at 16, and scrolled through what then stays.
    const float room = heightShare * screen.y - bar;
    // ReadableFit gives a scale on top of the width's, so the two are multiplied.
    const float scale =
        width * std::max(ScaleToFit(bounds.height * width, room), ReadableFit(overlay.node, width, true));
    const float height = bounds.height * scale;
    _overlayOverflow = std::max(height - room, 0.0f);
    _overlayScroll = std::clamp(_overlayScroll, 0.0f, _overlayOverflow);
    const float top = std::min(height, room) / 2 - bar / 2 + _overlayScroll;
    const bool isCutOff = std::max(-bounds.x, bounds.Max().x) * scale > PORTRAIT_W / 2;
    Transform(overlay.node, scale, {isCutOff ? bounds.Center().x : 0, bounds.Center().y}, {0, top - height / 2});
    // Only an overlay fitted to the height is kept here; one that FitToWidth handled does not
    // scroll.
    _overlay = overlay.node;
}

bool PortraitStackLayout::IsOverlayScrolled() const {
    // Once the overlay has faded out, dragging and the wheel go to the stack again.
    return _overlay && _overlayOverflow > kLeastOverflow && FinalAlphaOf(_overlay) > UiElement::kInvisibleAlpha;
}

bool PortraitStackLayout::CanScrollVertically() const {
    return IsOverlayScrolled() || _overflow > kLeastOverflow;
}

void PortraitStackLayout::ScrollTo(float offset) {
    if (IsOverlayScrolled()) {
        ScrollOverlayTo(offset);
        return;
    }
    const float to = std::clamp(offset, 0.0f, _overflow);
    // The children's positions already contain the old scroll, so they move by the difference
    // alone. From 30, a request for 500 with an overflow of 200 moves them by 170.
    const float by = to - _scroll;
    _scroll = to;
    if (by == 0) return;
    for (const Ref<Node>& child : _stacked) {
        if (child) child->SetLocalPosition(child->LocalPosition() + Vec3(0, by, 0));
    }
}

void PortraitStackLayout::ScrollOverlayTo(float offset) {
    const float to = std::clamp(offset, 0.0f, _overlayOverflow);
    const float by = to - _overlayScroll;
    _overlayScroll = to;
    if (by != 0 && _overlay) _overlay->SetLocalPosition(_overlay->LocalPosition() + Vec3(0, by, 0));
}

float PortraitStackLayout::ScrollOffset() const {
    return IsOverlayScrolled() ? _overlayScroll : _scroll;
}

float PortraitStackLayout::Overflow() const {
    return IsOverlayScrolled() ? _overlayOverflow : _overflow;
}

void PortraitStackLayout::Drag(Vec2 delta) {
    const float scale = node->WorldScale().y;
    // A drag is divided by the world scale to follow the pointer: 10 at a scale of 0.5 is 20 units
    // here.
    if (scale != 0) ScrollTo(ScrollOffset() + delta.y / scale);
}

void PortraitStackLayout::Wheel(float notches) {
    ScrollTo(ScrollOffset() - notches * kUnitsPerNotch);
}

void PortraitStackLayout::Transform(Ref<Node> child, float scale, Vec2 from, Vec2 to) {
    // The pose is read before anything changes, as PutBack needs the original.
    const SavedPose saved{child, child->LocalPosition(), child->LocalScale()};
    _saved.push_back(saved);
    _applied = true;
    child->SetLocalScale(saved.scale * scale);
    // A child at (300, 50), scaled by 0.5 from (300, 0) to (0, -200), lands at (0, -175). Its
    // depth stays.
    child->SetLocalPosition({to + (saved.pos.XY() - from) * scale, saved.pos.z});
}

// Leaves both scroll offsets alone, so that a refresh can keep the reader's place.
void PortraitStackLayout::PutBack() {
    _applied = false;
    _stacked.clear();
    _overflow = 0;
    _overlay = nullptr;
    _overlayOverflow = 0;
    _arrangedHeight.reset();
    // Taking each list with exchange leaves it empty for the next arrangement. Nodes that have
    // gone since are skipped.
    for (const SavedPose& saved : std::exchange(_saved, {})) {
        if (!saved.t) continue;
        saved.t->SetLocalPosition(saved.pos);
        saved.t->SetLocalScale(saved.scale);
    }
    for (const SavedSize& saved : std::exchange(_savedWidgets, {})) {
        if (saved.w) saved.w->SetSize(saved.size);
    }
    for (const SavedAnchors& saved : std::exchange(_savedAnchors, {})) {
        if (!saved.r) continue;
        saved.r->SetSize(saved.size);
        for (std::size_t i = 0; i < kSides.size(); ++i) saved.r->SetAnchor(kSides.at(i), saved.anchors.at(i));
    }
}

}  // namespace vorlane
