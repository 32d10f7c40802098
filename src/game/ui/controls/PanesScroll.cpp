#include "game/ui/controls/PanesScroll.h"

#include <algorithm>
#include <utility>

#include "base/Numbers.h"
#include "engine/Node.h"

namespace vorlane {

void PanesScroll::Reset(std::vector<Ref<Node>> moved, float overflow) {
    _moved = std::move(moved);
    _overflow = std::max(overflow, 0.0f);
    _offset = 0;
}

void PanesScroll::ScrollTo(float offset) {
    const float to = Clamp(offset, 0.0f, _overflow);
    const float by = to - _offset;
    _offset = to;
    if (by == 0) return;
    for (const Ref<Node>& pane : _moved) pane->SetLocalPosition(pane->LocalPosition() + Vec3(0, by, 0));
}

void PanesScroll::Drag(Vec2 delta) {
    const float scale = node->WorldScale().y;
    if (scale != 0) ScrollTo(_offset + delta.y / scale);
}

}  // namespace vorlane
