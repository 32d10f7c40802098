#pragma once

#include "widgets/Label.h"
#include "widgets/TouchArea.h"

namespace vorlane {

/// An on/off state that a click flips, or one choice of a group.
class Toggle : public Component, public PointerListener {
public:
    bool Value() const { return value; }
    /// Calls `onChange` if the value changes; first for the group's other toggle, when that goes off.
    void SetValue(bool on) { Set(on, true); }
    /// For showing a stored setting.
    void SetValueQuietly(bool on) { Set(on, false); }

    void OnClick() override { SetValue(group || !value); }

    ClickList onChange;
    Ref<Label> label;   ///< The caption, if any.
    Ref<Node> onMark;   ///< Active while on.
    Ref<Node> offMark;  ///< Active while off; optional.
    /// Of the toggles below this node that name it, one is on at a time, and a click never turns it off.
    Ref<Node> group;

private:
    void Set(bool on, bool notify);

    bool value = false;
};

}  // namespace vorlane
