#pragma once

#include "widgets/TouchArea.h"

namespace vorlane {

class Panel;

/// An on-screen stick: a knob that is dragged within a circle, and springs back. It listens to its node's TouchArea.
class UIJoystick : public Component, public PointerListener {
public:
    enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    static inline Ref<UIJoystick> Instance;

    void OnPress(bool pressed) override;
    void OnDrag(Vec2 delta) override;
    void OnWheel(float notches) override { OnScroll(notches); }
    /// Pushes the knob, between presses.
    void OnScroll(float delta);

    /// The direction, each from -1 to 1; 0 while the knob is not held.
    float joyStickPosX = 0;
    float joyStickPosY = 0;

    Ref<Node> CenterObject;  ///< The knob.
    float ClampRadius = 100;
    Vec3 targetPosition;     ///< Where the knob rests.
    float strength = 10;     ///< Of the spring that brings it back.
    Vec3 scale = Vec3::One;  ///< Of the push of the wheel along each axis.
    float scrollWheelFactor = 0;
    bool restrictWithinPanel = false;  ///< Keeps the knob inside the panel that clips it.

private:
    void OnCreate() override;
    void OnLateFrame() override;

    bool CanAct() const { return IsActiveAndEnabled() && CenterObject; }
    void FindPanel();
    void KeepInPanel();
    Routine ReturnToRest();

    Ref<Panel> mPanel;
    bool mPressed = false;
    Vec3 mMomentum;
    float mScroll = 0;
    float mThreshold = 0;  ///< How near to its rest the knob snaps; taken from the first return.
    RoutineHandle returning;
};

}  // namespace vorlane
