/*
 * Scrolls by moving the node and shifting the panel's clip back by as much, with the clip offset
 * as the one record of the position. Drags, the wheel and the setters all end in MoveBy, which
 * does not clamp; callers clamp against OffsetRange where they need to. OnFrame runs one motion at
 * a time: a drag goes before a glide, and a glide before coasting. SetOffset and GlideTo stop what
 * was moving first.
 */
#include "widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace vorlane {
namespace {

// Rates are per second, in an exponential decay.
constexpr float kFrictionRate = 3.5f;
constexpr float kOverscrollBrakeRate = 28;
constexpr float kSpringRate = 14;
constexpr float kVelocitySmoothingRate = 25;

/// The share of a drag that still moves the content once it is past an end.
constexpr float kOverscrollDrag = 0.4f;
constexpr float kRestingSpeed = 12;
constexpr float kArrivalDistance = 0.5f;
constexpr float kUnitsPerNotch = 96;

/// The share of a distance that a decay covers in that time.
float Decayed(float rate, float seconds) {
    // Exponential, so that two short frames cover as much as one long one: at rate 14, a sixtieth
    // of a second covers about 0.21.
    return 1 - std::exp(-rate * seconds);
}

/// The lowest and highest offset along one axis. Content that fits has only its resting one.
std::pair<float, float> AxisRange(float viewLow, float viewLength, float low, float length, float restsAt) {
    const float spare = viewLength - length;
    const float lowEdgesMeet = viewLow - low;
    if (spare >= 0) return {lowEdgesMeet + spare * restsAt, lowEdgesMeet + spare * restsAt};
    // A view from 0 to 400 over content from -600 to 400 gives 0 to 600: at 0 the top edges meet,
    // at 600 the bottom ones.
    return {lowEdgesMeet + spare, lowEdgesMeet};
}

}  // namespace

Rect ScrollView::ContentBox() const {
    std::optional<Rect> content;
    for (Node* child : node->ChildrenInPlace()) {
        const Rect box = child->ActiveSelf() ? WidgetBounds(child, node) : Rect();
        if (box.Size() != Vec2::Zero) content = content ? content->Union(box) : box;
    }
    // With nothing to measure, the window itself stands in, which leaves 0 as the only offset.
    if (!content) return GetPanel()->ClipRegion();
    return Rect::FromCenter(content->Center(), content->Size() + padding * 2);
}

Rect ScrollView::OffsetRange() const {
    const Rect view = GetPanel()->ClipRegion();
    const Rect content = ContentBox();
    const Vec2 restsAt = FractionOf(contentPivot);
    const auto [left, right] = AxisRange(view.x, view.width, content.x, content.width, restsAt.x);
    const auto [bottom, top] = AxisRange(view.y, view.height, content.y, content.height, restsAt.y);
    // An axis that does not scroll gets the range 0 to 0, so clamping holds it in place.
    return Rect::FromCorners(AlongAxes({left, bottom}), AlongAxes({right, top}));
}

Vec2 ScrollView::ClampedTo(const Rect& range, Vec2 offset) {
    return {Math::Clamp(offset.x, range.x, range.Max().x), Math::Clamp(offset.y, range.y, range.Max().y)};
}

bool ScrollView::CanScrollHorizontally() const {
    return OffsetRange().width > kArrivalDistance;
}

bool ScrollView::CanScrollVertically() const {
    return OffsetRange().height > kArrivalDistance;
}

void ScrollView::MoveBy(Vec2 delta) {
    // `delta` is in the node's own units, while its position is in the parent's; hence the scale.
    node->SetLocalPosition(node->LocalPosition() + Vec3(delta) * node->LocalScale());
    GetPanel()->SetClipOffset(-Offset() - delta);
}

void ScrollView::SetOffset(Vec2 offset) {
    StopMoving();
    MoveBy(offset - Offset());
}

void ScrollView::GlideTo(Vec2 offset) {
    StopMoving();
    glideTarget = offset;
}

Vec2 ScrollView::DragAmount() const {
    const Rect range = OffsetRange();
    return {Math::InverseLerp(range.Max().x, range.x, Offset().x),
            Math::InverseLerp(range.y, range.Max().y, Offset().y)};
}

void ScrollView::SetDragAmount(Vec2 amount) {
    SetDragAmountWithin(OffsetRange(), amount);
}

void ScrollView::SetDragAmountWithin(const Rect& range, Vec2 amount) {
    SetOffset({Math::Lerp(range.Max().x, range.x, amount.x), Math::Lerp(range.y, range.Max().y, amount.y)});
}

void ScrollView::ResetPosition() {
    ResetPositionWithin(OffsetRange());
}

void ScrollView::ResetPositionWithin(const Rect& range) {
    const Vec2 start = FractionOf(contentPivot);
    // Pivots count upwards from the bottom and drag amounts downwards from the top: TopLeft, at
    // (0, 1), becomes (0, 0).
    SetDragAmountWithin(range, {start.x, 1 - start.y});
}

void ScrollView::ClampToBounds() {
    SetOffset(Clamped(Offset()));
}

void ScrollView::Reveal(Ref<Node> target) {
    RevealWithin(OffsetRange(), target);
}

void ScrollView::RevealWithin(const Rect& range, Ref<Node> target) {
    const Rect view = ViewBox();
    const Rect box = WidgetBounds(target, node);
    // The moves at which the low edges and the high edges meet. For a view from 0 to 400 and a box
    // from -100 to -20 they are 100 and 420, so the content moves by 100; a box already inside
    // gives 0.
    const Vec2 least = view.Min() - box.Min();
    const Vec2 most = view.Max() - box.Max();
    SetOffset(ClampedTo(range, Offset() + Vec2(Math::Clamp(0, least.x, most.x), Math::Clamp(0, least.y, most.y))));
}

void ScrollView::ResetPositionAndReveal(Ref<Node> target) {
    const Rect range = OffsetRange();
    ResetPositionWithin(range);
    RevealWithin(range, target);
}

void ScrollView::StopMoving() {
    coasting = false;
    velocity = Vec2::Zero;
    glideTarget.reset();
}

void ScrollView::Catch() {
    // `coasting` and `glideTarget` stay set, so content past its end still springs back under the
    // finger.
    velocity = Vec2::Zero;
}

void ScrollView::BeginDrag() {
    StopMoving();
    dragging = true;
    draggedThisFrame = Vec2::Zero;
    onDragStarted.Invoke(node);
}

void ScrollView::Drag(Vec2 delta) {
    const Vec3 scale = node->WorldScale();
    if (!dragging || scale.x == 0 || scale.y == 0) return;
    Vec2 step = AlongAxes({delta.x / scale.x, delta.y / scale.y});
    // A step that would end outside the range counts for less: 10 units move the content by 4. The
    // reduced step also feeds the velocity.
    if (Vec2::Distance(Clamped(Offset() + step), Offset() + step) > kArrivalDistance) step *= kOverscrollDrag;
    draggedThisFrame += step;
    MoveBy(step);
}

void ScrollView::EndDrag() {
    if (!std::exchange(dragging, false)) return;
    // Set before the listeners run, so that one of them can still call StopMoving or GlideTo.
    coasting = true;
    onDragFinished.Invoke(node);
}

void ScrollView::Wheel(float notches) {
    if (dragging) return;
    const Vec2 step = (vertical ? Vec2::Down : Vec2::Right) * (notches * kUnitsPerNotch);
    // Counted from where a running glide is heading, so that quick notches add up instead of being
    // lost.
    GlideTo(Clamped(glideTarget.value_or(Offset()) + step));
}

void ScrollView::OnFrame() {
    const float seconds = Time::UnscaledDelta();
    if (seconds <= 0) return;
    if (dragging) {
        // Frames without movement feed in a speed of 0, so a finger that rests before it lifts
        // leaves little momentum.
        const Vec2 speed = std::exchange(draggedThisFrame, Vec2::Zero) / seconds;
        velocity = Vec2::Lerp(velocity, speed, Decayed(kVelocitySmoothingRate, seconds));
    } else if (glideTarget) {
        Glide(seconds);
    } else if (coasting) {
        Coast(seconds);
    }
}

void ScrollView::Coast(float seconds) {
    MoveBy(velocity * seconds);
    const Vec2 back = Clamped(Offset()) - Offset();
    const bool outside = back.Length() > kArrivalDistance;
    velocity *= 1 - Decayed(outside ? kOverscrollBrakeRate : kFrictionRate, seconds);
    MoveBy(back * Decayed(kSpringRate, seconds));
    // ClampToBounds also ends the coasting, by way of StopMoving.
    if (!outside && velocity.Length() < kRestingSpeed) ClampToBounds();
}

void ScrollView::Glide(float seconds) {
    const Vec2 left = *glideTarget - Offset();
    if (left.Length() < kArrivalDistance) {
        // Passed by value, as SetOffset resets `glideTarget` before it uses the offset.
        SetOffset(*glideTarget);
    } else {
        MoveBy(left * Decayed(kSpringRate, seconds));
    }
}

void ScrollView::OnDisable() {
    // Otherwise a list that is closed while it is pulled past its end would open that way.
    const bool wasMoving = std::exchange(dragging, false) || coasting;
    if (wasMoving && GetPanel()) ClampToBounds();
}

}  // namespace vorlane
