#pragma once

#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"

namespace vorlane {

/// A value from 0 to 1, shown as the fill amount of a picture.
class ProgressBar : public Component {
public:
    float Value() const { return value; }
    /// Clamps, snaps to `steps`, and calls `onChange` if the value changes. Not-a-number counts as 0.
    void SetValue(float amount);
    void SetValueQuietly(float amount);

    ClickList onChange;
    int steps = 0;  ///< How many values there are, both ends included; 0 for any.
    Ref<PictureWidget> fill;
    Ref<Node> thumb;   ///< Kept at the end of the fill; optional.
    Ref<Label> label;  ///< A caption for the screen to write; optional.

private:
    float value = 1;
};

/// A horizontal bar that the player sets by pressing or dragging.
class Slider : public ProgressBar, public PointerListener {
public:
    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override { FollowPointer(); }

    ClickList onRelease;

private:
    void FollowPointer();
};

}  // namespace vorlane
