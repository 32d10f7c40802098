/*
 * Keeps an element's box, alpha and anchors, and measures boxes from one node's space in
 * another's. Setting an anchor applies it at once and enters the element in a shared list; the
 * update of all anchors walks that list and drops whatever need not be followed further. Each
 * anchored edge is read from the target's box, converted to the space of the element's parent,
 * where the element's own position is given. Those conversions are remembered until the box or a
 * node's placement changes.
 */
#include "widgets/UiElement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/ScopeGuard.h"
#include "widgets/ComponentKinds.h"
#include "widgets/Panel.h"
#include "widgets/UiPainter.h"
#include "widgets/UiScreen.h"
#include "widgets/Widget.h"

namespace vorlane {
namespace {

/// Anchors leave smaller differences alone, so that rounding error never lays a label out again.
constexpr float kAnchorTolerance = 0.01f;

std::vector<Ref<UiElement>>& AnchoredElements() {
    static std::vector<Ref<UiElement>> elements;
    return elements;
}

// The kind flag is what makes the static_cast valid, so it must be asked first. The component
// itself must not be null.
const UiElement* AsElement(const Component* component) {
    return KindsOf(*component).element ? static_cast<const UiElement*>(component) : nullptr;
}

/// An interval along one axis.
struct Extent {
    float low = 0;
    float length = 0;
};

// With a present extent of low 10 and length 100: edges 20 and 50 give low 20, length 30; a low
// edge of 20 alone gives 20 and 100; a high edge of 50 alone gives -50 and 100. Edges that cross
// give length 0 at the low one.
Extent Anchored(Extent present, std::optional<float> low, std::optional<float> high) {
    if (low && high) return {*low, std::max(*high - *low, 0.0f)};
    if (low) return {*low, present.length};
    if (high) return {*high - present.length, present.length};
    return present;
}

// Bounds stay empty until the first box is found, so the origin is not drawn in by mistake. An
// element that stands for its children counts even at size zero and ends the descent, but the
// node's other components are still measured. A disabled element neither counts nor ends it.
void AddWidgetBounds(Node& at, Ref<Node> space, Search search, std::optional<Rect>& bounds) {
    bool descends = true;
    for (Component* component : at.ComponentsInPlace()) {
        const UiElement* element = AsElement(component);
        if (element == nullptr || !element->Enabled()) continue;
        const bool standsForChildren = !element->ChildrenAddToBounds();
        const bool hasBox = KindsOf(*component).widget && element->Size() != Vec2::Zero;
        if (standsForChildren || hasBox) {
            const Rect box = element->BoxIn(space);
            bounds = bounds ? bounds->Union(box) : box;
        }
        descends = descends && !standsForChildren;
    }
    if (!descends) return;
    for (Node* child : at.ChildrenInPlace()) {
        if (search == Search::All || child->ActiveSelf()) AddWidgetBounds(*child, space, search, bounds);
    }
}

}  // namespace

// One walk over the node's components, asking each class once: the anchors ask this of their targets every frame.
Ref<UiElement> UiElement::Of(Ref<Node> owner) {
    UiElement* first = nullptr;
    for (Component* component : owner->ComponentsInPlace()) {
        const ComponentKinds& kinds = KindsOf(*component);
        if (kinds.element && first == nullptr) first = static_cast<UiElement*>(component);
        // A panel that is being destroyed gives way to the first element, as the search for a panel found none.
        if (kinds.panel) return component->IsDestroyed() ? first : static_cast<UiElement*>(component);
    }
    return first;
}

void UiElement::SetSize(Vec2 value) {
    value = {std::max(value.x, 0.0f), std::max(value.y, 0.0f)};
    // Compared after clamping, so setting -5 on a width of 0 notes no change and does not call
    // OnResized.
    if (value == size) return;
    size = value;
    NoteDrawnChange();
    NoteLookChange();
    OnResized();
}

void UiElement::SetAlpha(float value) {
    value = Math::Clamp01(value);
    if (value == alpha) return;
    alpha = value;
    NoteDrawnChange();
}

void UiElement::SetPivot(Pivot value) {
    if (value == pivot) return;
    // Needs the old pivot and the new, so the member is assigned only afterwards. On a box 100
    // wide, going from fraction 0.5 to 1 shifts by 50 in the node's own space; a local scale of 2
    // makes that 100 in the parent's, before the rotation.
    const Vec3 shift(size * (FractionOf(value) - FractionOf(pivot)));
    node->SetLocalPosition(node->LocalPosition() + node->LocalRotation() * (shift * node->LocalScale()));
    pivot = value;
    NoteDrawnChange();
    NoteLookChange();
    OnResized();
}

Rect UiElement::BoxIn(Ref<Node> space) const {
    return ConvertBox(LocalBox(), node, space);
}

float UiElement::FinalAlpha() const {
    return FinalAlphaOf(node);
}

void UiElement::SetAnchor(Side side, Anchor anchor) {
    anchors.at(static_cast<std::size_t>(side)) = anchor;
    FollowAnchors();
}

void UiElement::SetAnchorOffset(Side side, float absolute) {
    Anchor anchor = GetAnchor(side);
    anchor.absolute = absolute;
    SetAnchor(side, anchor);
}

void UiElement::AnchorTo(Ref<Node> target, float inset) {
    const Anchor low{target, 0, inset, !target};
    const Anchor high{target, 1, -inset, !target};
    anchors = {low, high, low, high};
    FollowAnchors();
}

bool UiElement::IsAnchored() const {
    return std::ranges::any_of(anchors, &Anchor::IsSet);
}

void UiElement::OnEnable() {
    // Only UpdateAllAnchors sets anchoredSinceStart, so an OnStart element still follows its
    // anchors on being enabled until that has once updated it while active.
    if (anchorUpdate != AnchorUpdate::OnStart || !anchoredSinceStart) FollowAnchors();
}

void UiElement::FollowAnchors() {
    if (!IsAnchored()) return;
    UpdateAnchors();
    // The exchange keeps an element from being listed twice, however many anchors are set.
    if (!std::exchange(followsAnchors, true)) AnchoredElements().emplace_back(this);
}

void UiElement::UpdateAllAnchors() {
    // An element stays listed only while it has something to do, so a closed popup costs nothing.
    std::erase_if(AnchoredElements(), [](const Ref<UiElement>& element) {
        // The element is gone, and the lines below would read through the empty Ref.
        if (!element) return true;
        const bool active = element->IsActiveAndEnabled() && element->IsAnchored();
        if (active) {
            element->UpdateAnchors();
            element->anchoredSinceStart = true;
        }
        // The flag must agree with what is returned: were it left true on an element that is
        // dropped, FollowAnchors would not list it again.
        element->followsAnchors = active && element->anchorUpdate == AnchorUpdate::EveryFrame;
        return !element->followsAnchors;
    });
}

std::optional<float> UiElement::AnchoredEdge(Side side) const {
    const Anchor& anchor = GetAnchor(side);
    if (!anchor.IsSet()) return std::nullopt;

    RememberedBox& edgeBox = edgeBoxes.At(side);
    Rect box;
    if (anchor.toScreen) {
        box = edgeBox.Convert(UiScreen::Box(), nullptr, node->Parent());
    } else if (const Ref<UiElement> target = Of(anchor.target)) {
        // Brings the target up to date first, so that the edge does not depend on which of the two
        // comes earlier in the list.
        if (target->anchorUpdate == AnchorUpdate::EveryFrame) target->UpdateAnchors();
        box = edgeBox.Convert(target->LocalBox(), anchor.target, node->Parent());
    } else {
        // A box without size, so `relative` has no effect and the edge is the target's origin plus
        // `absolute`.
        box = edgeBox.Convert({}, anchor.target, node->Parent());
    }
    // Across a box from 0 to 200, relative 0.5 and absolute 10 give 110.
    const Vec2 line = box.Min() + box.Size() * anchor.relative;
    return (side == Side::Left || side == Side::Right ? line.x : line.y) + anchor.absolute;
}

void UiElement::UpdateAnchors() {
    // The flag ends a ring of elements that are anchored to each other.
    if (updatingAnchors || !IsAnchored()) return;
    updatingAnchors = true;
    const ScopeGuard done([this] { updatingAnchors = false; });

    const Vec3 position = node->LocalPosition();
    // The low corner in the parent's space, from position, size and pivot alone: the node's own
    // scale and rotation do not enter.
    const Vec2 low = position.XY() - size * FractionOf(pivot);
    const Extent across = Anchored({low.x, size.x}, AnchoredEdge(Side::Left), AnchoredEdge(Side::Right));
    const Extent upward = Anchored({low.y, size.y}, AnchoredEdge(Side::Bottom), AnchoredEdge(Side::Top));
    const Rect box{across.low, upward.low, across.length, upward.length};

    if (Vec2::Distance(box.Size(), size) > kAnchorTolerance) SetSize(box.Size());
    const Vec2 wanted = PointOf(box, pivot);
    // Only x and y follow the anchors; z keeps its value.
    if (Vec2::Distance(wanted, position.XY()) > kAnchorTolerance) node->SetLocalPosition({wanted, position.z});
}

Rect ConvertBox(const Rect& box, Ref<Node> from, Ref<Node> to) {
    if (from == to) return box;
    // Within one branch the local poses give the answer even while a node above has the scale 0.
    const bool climbs = from && to && from->IsWithin(to);
    const auto convert = [&](Vec3 point) {
        if (!climbs) {
            const Vec3 world = from ? from->PointToWorld(point) : point;
            return to ? to->PointToLocal(world) : world;
        }
        for (Ref<Node> at = from; at != to; at = at->Parent()) {
            // Scale, then rotation, then position, at each node on the way up. Unrotated, a point
            // at 10 under scale 2 and position 5 comes to 25.
            point = at->LocalPosition() + at->LocalRotation() * (point * at->LocalScale());
        }
        return point;
    };

    const std::array<Vec2, 4> corners = CornersOf(box);
    Vec3 low = convert(corners[0]);
    Vec3 high = low;
    // A turned box can have its extremes at any corner, so all four count: a unit square turned by
    // 45 degrees needs a box about 1.41 wide.
    for (const Vec2 corner : std::span(corners).subspan(1)) {
        const Vec3 point = convert(corner);
        low = Vec3::Min(low, point);
        high = Vec3::Max(high, point);
    }
    return Rect::FromCorners(low.XY(), high.XY());
}

RememberedBox& UiElement::EdgeBoxes::At(Side side) {
    if (!boxes) boxes = std::make_unique<std::array<RememberedBox, 4>>();
    return boxes->at(static_cast<std::size_t>(side));
}

Rect RememberedBox::Convert(const Rect& asked, Ref<Node> source, Ref<Node> space) {
    const int sourceId = source.Id();
    const int spaceId = space.Id();
    // The world has no placement that could change, so a constant 0 serves as its version.
    const std::uint32_t sourceVersion = source ? source->PlacementVersion() : 0;
    const std::uint32_t spaceVersion = space ? space->PlacementVersion() : 0;
    // By the bits: a box of -0 converts to other bits than one of 0.
    const bool same = known && std::bit_cast<std::array<float, 4>>(asked) == std::bit_cast<std::array<float, 4>>(box) &&
                      sourceId == from && spaceId == to && sourceVersion == fromVersion && spaceVersion == toVersion;
    if (same) return result;
    result = ConvertBox(asked, source, space);
    box = asked;
    from = sourceId;
    to = spaceId;
    fromVersion = sourceVersion;
    toVersion = spaceVersion;
    known = true;
    return result;
}

Rect WidgetBounds(Ref<Node> top, Ref<Node> space, Search search) {
    std::optional<Rect> bounds;
    AddWidgetBounds(*top, space, search, bounds);
    // With nothing to measure, the answer is the origin of `top` as seen from `space`.
    return bounds ? *bounds : ConvertBox({}, top, space);
}

float FinalAlphaOf(Ref<Node> target) {
    float alpha = 1;
    for (Ref<Node> at = target; at; at = at->Parent()) {
        for (const Component* component : at->ComponentsInPlace()) {
            // Every element on a node multiplies, disabled ones too: 0.5 below 0.5 gives 0.25. An
            // empty target gives 1.
            if (const UiElement* element = AsElement(component)) alpha *= element->Alpha();
        }
    }
    return alpha;
}

}  // namespace vorlane
