/*
 * Fits nodes to the screen, measuring anew at each late frame and writing to the node only on a
 * change.
 */
#include "widgets/ScreenFit.h"

#include <algorithm>

#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// Kept free on each side of a widget that has had to shrink.
constexpr float kShrunkMargin = 8;

// A length of 1000 in a room of 800 gives (800 - 16) / 1000 = 0.784.
float ScaleToFit(float length, float room) {
    return length <= room ? 1 : (room - 2 * kShrunkMargin) / length;
}

}  // namespace

void ScreenAnchor::Apply() {
    const Vec2 wanted = PointOf(screen.Convert(UiScreen::Box(), nullptr, node->Parent()), side) + offset;
    const Vec3 position = node->LocalPosition();
    if (wanted != position.XY()) node->SetLocalPosition({wanted, position.z});
}

void ShrinkToScreen::Apply() {
    const Ref<UiElement> element = UiElement::Of(node);
    if (!element) return;

    const Ref<Node> parent = node->Parent();
    // The node's own scale is left out, or the shrinking would feed back into the next
    // measurement.
    const Vec2 size = element->Size() * (parent ? parent->WorldScale().XY() : Vec2::One);
    const Vec2 room = UiScreen::Size();
    const float scale = std::min(ScaleToFit(size.x, room.x), ScaleToFit(size.y, room.y));
    if (scale == appliedScale) return;
    appliedScale = scale;
    node->SetLocalScale(scale);
}

}  // namespace vorlane
