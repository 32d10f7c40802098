/*
 * Applies one node's settings on request, and in one mode updates its opacity every frame.
 */
#include "game/ui/layout/SettingUIMode.h"

#include "widgets/Tween.h"
#include "widgets/UiElement.h"

namespace vorlane {

void SettingUIMode::OnFrame() {
    // Passing false gives alpha 0 while isActive is set, and 1 once it is cleared.
    if (mode == Mode::IOS_NOTCH && ActiveSetting) SetActive(false);
}

void SettingUIMode::SetActive(bool shownWhen) {
    TweenAlpha::Begin(node, 0, isActive == shownWhen ? 1 : 0);
}

void SettingUIMode::SetTransfrom() {
    if (scale != 1) node->SetLocalScale(scale);
    // Starting from originalPos, which OnStart records, keeps repeated calls from adding up.
    if (movePos != Vec3::Zero) node->SetLocalPosition(originalPos + movePos);
    if (!rect) return;

    rect->SetAnchorOffset(Side::Left, leftOffset);
    rect->SetAnchorOffset(Side::Right, rightOffset);
    rect->SetAnchorOffset(Side::Bottom, bottomOffset);
    rect->SetAnchorOffset(Side::Top, topOffset);
}

}  // namespace vorlane
