/*
 * Finds the box in which a node takes touches and tests points against it.
 */
#include "widgets/TouchArea.h"

#include "widgets/UiElement.h"

namespace vorlane {

Rect TouchArea::LocalBox() const {
    if (box) return *box;
    const Ref<UiElement> element = UiElement::Of(node);
    return element && element->Size() != Vec2::Zero ? element->LocalBox() : WidgetBounds(node, node);
}

Rect TouchArea::WorldBox() const {
    return ConvertBox(LocalBox(), node, nullptr);
}

bool TouchArea::Contains(Vec2 world) const {
    const Vec3 scale = node->WorldScale();
    // A scale of zero cannot be undone to bring the point into the node's space.
    if (scale.x == 0 || scale.y == 0) return false;
    // The node's own depth puts the point in its plane.
    return LocalBox().Contains(node->PointToLocal({world, node->Position().z}).XY());
}

bool TouchArea::TakesTaps() const {
    return node->Get<PointerListener>() || !onClick.IsEmpty() || !onPress.IsEmpty();
}

void TouchArea::OnCloned() {
    onClick.Clear();
}

}  // namespace vorlane
