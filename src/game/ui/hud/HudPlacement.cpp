/*
 * Adjusts HUD nodes to the screen: one component shifts an anchor when the orientation changes,
 * the other corrects a box's position late in each frame.
 */
#include "game/ui/hud/HudPlacement.h"

#include "widgets/ScreenFit.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// The move that brings the span from `low` to `high` within `reach` of 0.
float PushInside(float low, float high, float reach) {
    // With a reach of 632, a span from -700 to -600 moves by 68; one already inside moves by 0.
    return std::max(-reach - low, 0.0f) - std::max(high - reach, 0.0f);
}

}  // namespace

void PortraitShift::Apply() {
    // Apply runs every frame, so the flag makes sure the shift is added or taken back once per
    // turn.
    if (isShifted == UiScreen::IsPortrait()) return;
    isShifted = !isShifted;
    node->Get<ScreenAnchor>()->offset += isShifted ? shift : -shift;
}

void KeepOnScreen::OnLateFrame() {
    constexpr float kMargin = 8;
    const Rect box = UiElement::Of(node)->WorldBox();
    const Vec2 half = UiScreen::Size() / 2;
    node->Move({PushInside(box.Min().x, box.Max().x, half.x - kMargin),
                PushInside(box.Min().y, box.Max().y, half.y - kMargin), 0});
}

}  // namespace vorlane
