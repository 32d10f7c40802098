#pragma once

#include "base/Event.h"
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

/// Widens a pill of the HUD while the window is tall, and moves it by `shift` along the row. The pill's children keep
/// their places from its ends: an icon at its left, the "Amount" label over the rest.
class PortraitWiden : public Component {
public:
    PortraitWiden(float widening, float shift) : grow(widening), move(shift) {}

    /// Raised once the pill has changed its width, for an amount that must be fitted to the new room.
    Event<> widthChanged;

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    float grow;
    float move;
    bool isWide = false;
};

/// Pushes its node's box back inside the screen, wherever it has been put.
class KeepOnScreen : public Component {
private:
    void OnLateFrame() override;
};

}  // namespace vorlane
