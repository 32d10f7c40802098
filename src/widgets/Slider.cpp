/*
 * Keeps a value between 0 and 1 in step with its fill and thumb, and lets a press or drag set it
 * from the pointer's place along the track.
 */
#include "widgets/Slider.h"

#include <cmath>

#include "widgets/UiInput.h"

namespace vorlane {

void ProgressBar::SetValue(float amount) {
    const float before = value;
    SetValueQuietly(amount);
    // Compared after snapping, so a drag within one step stays silent.
    if (value != before) onChange.Invoke(node);
}

void ProgressBar::SetValueQuietly(float amount) {
    value = std::isnan(amount) ? 0 : Math::Clamp01(amount);
    if (steps > 1) {
        const auto intervals = static_cast<float>(steps - 1);
        // With 5 steps there are 4 intervals: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
        value = std::nearbyint(value * intervals) / intervals;
    }
    if (!fill) return;
    fill->SetFillAmount(value);
    if (!thumb) return;
    const Rect track = fill->BoxIn(thumb->Parent());
    thumb->SetLocalPosition(thumb->LocalPosition().WithX(track.x + track.width * value));
}

void Slider::OnPress(bool down) {
    if (down) {
        FollowPointer();
    } else {
        onRelease.Invoke(node);
    }
}

void Slider::FollowPointer() {
    const Rect track = fill ? fill->WorldBox() : TouchArea::Of(node)->WorldBox();
    SetValue(Math::InverseLerp(track.x, track.Max().x, UiInput::Current().position.x));
}

}  // namespace vorlane
