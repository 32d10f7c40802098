/*
 * Keeps what the draw walk needs to know of panels: their depth, sorting order and clipping, and
 * which roots are enabled. A panel without a depth or sorting order of its own takes that of the
 * nearest panel above that has one. Two shared lists hold the enabled roots and the panels that
 * were given a sorting order. Changes are reported as they happen, since a walk's result is reused
 * while the count of changes stands.
 */
#include "widgets/Panel.h"

#include <algorithm>

#include "base/RunState.h"
#include "engine/DrawnChanges.h"
#include "engine/FrameLoop.h"
#include "engine/render/Graphics.h"
#include "widgets/DrawOrder.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

// Starts at the parent, so that a panel does not find itself and Depth and SortingOrder climb
// until they end.
Ref<Panel> PanelAbove(Ref<Node> target) {
    const Ref<Node> parent = target->Parent();
    return parent ? parent->GetInParents<Panel>() : nullptr;
}

/// Joins the toolkit to the engine when the first root appears.
std::vector<Ref<UiRoot>>& ActiveRoots() {
    // Runs once, at the first call, so the hooks are not added again for later roots.
    static std::vector<Ref<UiRoot>> roots = [] {
        FrameLoop::Add(FramePhase::Input, UiInput::Process);
        FrameLoop::Add(FramePhase::ForTheEye, UiElement::UpdateAllAnchors);
        Graphics::SetOverlay(PaintWidgets);
        Graphics::SetOverlayRests(OverlayRests);
        return std::vector<Ref<UiRoot>>();
    }();
    return roots;
}

}  // namespace

int Panel::Depth() const {
    if (depth) return *depth;
    const Ref<Panel> outer = PanelAbove(node);
    return outer ? outer->Depth() : 0;
}

namespace {

std::vector<Ref<Panel>>& SortedPanels() {
    static std::vector<Ref<Panel>> panels;
    // Registered on first use, so that each new run starts with an empty list.
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] { panels.clear(); });
    return panels;
}

}  // namespace

void Panel::SetDepth(std::optional<int> value) {
    if (value == depth) return;
    depth = value;
    NoteDrawnChange();
}

void Panel::SetDepthAsWidget(std::optional<int> value) {
    if (value == depthAsWidget) return;
    depthAsWidget = value;
    NoteDrawnChange();
}

void Panel::SetSortingOrder(std::optional<int> value) {
    // A sorting order lifts the panel over trees that no walk read.
    if (value != sortingOrder) DrawnChanges::NoteAny();
    sortingOrder = value;
    // A panel whose order is taken away stays listed, so an entry of Sorted may have no order of
    // its own.
    if (!value) return;
    std::vector<Ref<Panel>>& panels = SortedPanels();
    if (std::ranges::find(panels, Ref<Panel>(this)) != panels.end()) return;
    std::erase_if(panels, [](const Ref<Panel>& panel) { return !panel; });
    panels.emplace_back(this);
}

void Panel::OnCloned() {
    UiElement::OnCloned();
    // The clone already holds the copied order, so SetSortingOrder sees no change and would only
    // list it.
    if (sortingOrder) DrawnChanges::NoteAny();
    SetSortingOrder(sortingOrder);
}

const std::vector<Ref<Panel>>& Panel::Sorted() {
    std::erase_if(SortedPanels(), [](const Ref<Panel>& panel) { return !panel; });
    return SortedPanels();
}

int Panel::SortingOrder() const {
    if (sortingOrder) return *sortingOrder;
    const Ref<Panel> outer = PanelAbove(node);
    return outer ? outer->SortingOrder() : 0;
}

void Panel::SetClipRegion(Vec2 center, Vec2 regionSize) {
    // A change of size alone is left to SetSize.
    if (!clips || center != clipCenter) NoteDrawnChange();
    clips = true;
    clipCenter = center;
    SetSize(regionSize);
}

void Panel::SetClipOffset(Vec2 value) {
    if (value == clipOffset) return;
    clipOffset = value;
    NoteDrawnChange();
}

Rect Panel::ClipRegion() const {
    return Rect::FromCenter(BoxAround(GetPivot(), Size()).Center() + clipCenter, Size());
}

Rect Panel::LocalBox() const {
    if (!clips) return screenBox.Convert(UiScreen::Box(), nullptr, node);
    // The offset moves the box but not ClipRegion: with the region's centre at (10, 0) and an
    // offset of (0, -30), the box is centred at (10, -30).
    return Rect::FromCenter(ClipRegion().Center() + clipOffset, Size());
}

Ref<Node> UiRoot::Create(std::string name) {
    const Ref<Node> root = Node::Create(std::move(name));
    root->SetLayer(Layer::Ui);
    root->Add<UiRoot>();
    return root;
}

const std::vector<Ref<UiRoot>>& UiRoot::All() {
    return ActiveRoots();
}

void UiRoot::OnEnable() {
    Panel::OnEnable();
    std::vector<Ref<UiRoot>>& roots = ActiveRoots();
    const Ref<UiRoot> self = this;
    // Keeps the roots sorted, which `upper_bound` relies on at the next insertion.
    roots.insert(std::upper_bound(roots.begin(), roots.end(), self), self);
    DrawnChanges::NoteAny();
}

void UiRoot::OnDisable() {
    DrawnChanges::NoteAny();
    std::erase(ActiveRoots(), Ref<UiRoot>(this));
}

}  // namespace vorlane
