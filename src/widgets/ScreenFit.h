#pragma once

#include "engine/Component.h"
#include "widgets/Pivot.h"
#include "widgets/UiElement.h"

namespace vorlane {

/// Keeps a node, with or without a widget, at an edge or corner of the screen for as long as it is enabled.
class ScreenAnchor : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    ScreenAnchor() = default;
    ScreenAnchor(Pivot screenSide, Vec2 fromSide) : side(screenSide), offset(fromSide) {}

    void Apply();

    Pivot side = Pivot::Center;
    Vec2 offset;  ///< In the parent's units.

private:
    void OnEnable() override { Apply(); }
    void OnLateFrame() override { Apply(); }

    RememberedBox screen;  ///< The screen in the parent's space.
};

/// Scales a centred widget down while the screen is too small for it, as a wide window is in portrait.
/// It writes the node's scale only when the fit changes, so a tween may play with the scale in between.
class ShrinkToScreen : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

private:
    void OnEnable() override { Apply(); }
    void OnLateFrame() override { Apply(); }
    void Apply();

    float appliedScale = 1;
};

}  // namespace vorlane
