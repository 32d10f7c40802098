/*
 * Moves a knob in three ways: a drag puts it under the pointer within a circle and sets the
 * direction that others read, a release springs it back to rest, and the wheel pushes it between
 * presses. The wheel's turns gather in mScroll, which OnLateFrame feeds into mMomentum and spends
 * on the knob frame by frame. A press clears both and stops the return, so that only the finger
 * moves the knob.
 */
#include "game/ui/controls/UIJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "widgets/Panel.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

constexpr float kScrollPush = -0.05f;
constexpr float kScrollSpring = 20;
constexpr float kMomentumSpring = 9;
constexpr float kLeastMomentum = 0.0001f;
constexpr float kSnapShare = 0.001f;

/// The share of the way that a spring of that strength covers in this frame.
float SpringStep(float strength) {
    // Exponential, so that the way covered in a given time does not depend on the frame rate.
    // Strength 10 over 0.1 seconds covers about 0.63 of what is left.
    return 1 - std::exp(-strength * Time::UnscaledDelta());
}

/// How far an interval must move to lie within another.
float ShiftInto(float low, float high, float roomLow, float roomHigh) {
    // A knob from 90 to 110 in a room from 0 to 100 gives -10; one that already lies within gives
    // 0.
    return std::max(roomLow - low, 0.0f) + std::min(roomHigh - high, 0.0f);
}

}  // namespace

void UIJoystick::OnCreate() {
    if (!Instance) Instance = this;
    TouchArea::Of(node)->forwardsDrag = false;
}

void UIJoystick::FindPanel() {
    if (!mPanel) mPanel = CenterObject->GetInParents<Panel>();
    if (!mPanel) restrictWithinPanel = false;
}

void UIJoystick::OnPress(bool pressed) {
    if (!CanAct()) return;
    mPressed = pressed;
    if (pressed) {
        if (restrictWithinPanel) FindPanel();
        mScroll = 0;
        mMomentum = Vec3::Zero;
        // A return that went on would pull the knob from under the finger.
        returning.Stop();
        return;
    }

    KeepInPanel();
    Restart(returning, ReturnToRest());
    joyStickPosX = joyStickPosY = 0;
}

void UIJoystick::OnDrag(Vec2 /*delta*/) {
    if (!CanAct()) return;
    CenterObject->SetPosition(UiInput::Current().position);
    // Setting the world position first and reading the local one back puts the pointer into the
    // knob's own parent space, where the circle is measured. With a radius of 100, an offset of
    // (150, 200) is cut to (60, 80) and gives 0.6 and 0.8.
    Vec2 offset = CenterObject->LocalPosition().XY();
    if (offset.Length() > ClampRadius) offset = offset * (ClampRadius / offset.Length());
    CenterObject->SetLocalPosition(offset);

    joyStickPosX = offset.x / ClampRadius;
    joyStickPosY = offset.y / ClampRadius;
}

void UIJoystick::OnScroll(float delta) {
    if (!IsActiveAndEnabled()) return;
    // A turn the other way drops what is left of the old push instead of first working against it.
    if ((mScroll < 0) != (delta < 0)) mScroll = 0;
    mScroll += scrollWheelFactor * delta;
}

void UIJoystick::OnLateFrame() {
    if (!CenterObject) return;
    if (!mPressed) {
        mMomentum += scale * (mScroll * kScrollPush);
        mScroll *= 1 - SpringStep(kScrollSpring);
    }

    const bool coasting = !mPressed && mMomentum.Length() > kLeastMomentum;
    const Vec3 spent = mMomentum * SpringStep(kMomentumSpring);
    mMomentum -= spent;
    if (!coasting) {
        mScroll = 0;
        return;
    }
    FindPanel();
    if (mPanel) CenterObject->Move(spent);
}

void UIJoystick::KeepInPanel() {
    if (!restrictWithinPanel || !mPanel || !mPanel->Clips()) return;
    const Rect knob = WidgetBounds(CenterObject, nullptr);
    const Rect room = mPanel->WorldBox();
    CenterObject->Move({ShiftInto(knob.Min().x, knob.Max().x, room.Min().x, room.Max().x),
                        ShiftInto(knob.Min().y, knob.Max().y, room.Min().y, room.Max().y), 0});
}

Routine UIJoystick::ReturnToRest() {
    const auto wayLeft = [this] { return targetPosition - CenterObject->LocalPosition(); };
    // A release 100 away from rest gives 0.1. The spring covers only a share of the way left in
    // each frame, so without this snap the knob would just creep nearer. A first return that
    // starts at rest leaves 0, and the next one measures again.
    if (mThreshold == 0) mThreshold = kSnapShare * wayLeft().Length();

    while (CenterObject) {
        CenterObject->SetLocalPosition(CenterObject->LocalPosition() + wayLeft() * SpringStep(strength));
        if (wayLeft().Length() <= mThreshold) {
            CenterObject->SetLocalPosition(targetPosition);
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace vorlane
