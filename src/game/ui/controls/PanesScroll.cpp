/*
 * Moves a set of panes together by the change of one offset, held between 0 and the overflow.
 * Reset takes the panes as they stand for offset 0, so they must be placed before it is called.
 */
#include "game/ui/controls/PanesScroll.h"

#include <algorithm>
#include <utility>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "widgets/UiScreen.h"

namespace vorlane {

void PanesScroll::Reset(std::vector<Ref<Node>> moved, float overflow) {
    _moved = std::move(moved);
    _overflow = std::max(overflow, 0.0f);
    _offset = 0;
}

void PanesScroll::StackTwo(Ref<Node> upper, float upperHeight, Ref<Node> lower, float least, float bar, float gap,
                           const std::function<void(float height)>& fitLower) {
    const Vec2 screen = UiScreen::Size();
    const float top = screen.y / 2 - bar - gap;
    const float bottom = -screen.y / 2 + gap;
    upper->SetLocalPosition({0, top - upperHeight / 2, 0});
    // On a screen 1000 high with a bar of 100, a gap of 10 and an upper pane of 300, room is 570.
    // A least height of 700 then overflows by 130.
    const float room = top - upperHeight - gap - bottom;
    const float height = std::max(room, least);
    lower->SetLocalPosition({0, top - upperHeight - gap - height / 2, 0});
    if (fitLower) fitLower(height);
    Reset({upper, lower}, height - room);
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
    // The offset is in local units: a drag of 30 at scale 0.5 scrolls by 60.
    if (scale != 0) ScrollTo(_offset + delta.y / scale);
}

}  // namespace vorlane
