#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Moves its node's ScreenAnchor while the window is tall.
class PortraitShift : public Component {
public:
    explicit PortraitShift(Vec2 distance) : shift(distance) {}

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    Vec2 shift;
    bool isShifted = false;
};

/// Pushes its node's box back inside the screen, wherever it has been put.
class KeepOnScreen : public Component {
private:
    void OnLateFrame() override;
};

}  // namespace vorlane
