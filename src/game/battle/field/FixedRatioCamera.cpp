/*
 * Fits a centred viewport of the wanted shape into the screen as it is at start.
 */
#include "game/battle/field/FixedRatioCamera.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"

namespace vorlane {

void FixedRatioCamera::OnStart() {
    const Ref<Camera> camera = node->Get<Camera>();
    if (!camera) return;

    // A 4:3 screen asked for 16:9 gives 0.75: full width, three quarters of the height.
    const float wider = (Screen::Size().x / Screen::Size().y) / (width / height);
    camera->viewport = Rect::FromCenter({0.5F, 0.5F}, wider < 1 ? Vec2(1, wider) : Vec2(1 / wider, 1));
}

}  // namespace vorlane
