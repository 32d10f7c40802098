#pragma once

#include "engine/Component.h"

namespace vorlane {

class UiElement;

/// One node's adjustments for a kind of device. Its layout chooses the mode; nothing detects the device.
class SettingUIMode : public Component {
public:
    enum class Mode { NONE = 0, ALL = 1, IOS_NOTCH = 2 };

    /// Applies the scale, the move and the anchor offsets.
    void SetTransfrom();
    /// Makes the node opaque when `isActive` equals the argument, and transparent otherwise.
    void SetActive(bool shownWhen);

    Mode mode = Mode::NONE;
    float scale = 1;             ///< 1 leaves the node's scale alone.
    Vec3 movePos;                ///< From where the node started.
    bool ActiveSetting = false;  ///< In the notch mode, hides the node for as long as `isActive` is set.
    bool isActive = true;

    Ref<UiElement> rect;  ///< Gets the offsets below; optional.
    float leftOffset = 0;
    float rightOffset = 0;
    float bottomOffset = 0;
    float topOffset = 0;

private:
    void OnStart() override { originalPos = node->LocalPosition(); }
    void OnFrame() override;

    Vec3 originalPos;
};

}  // namespace vorlane
