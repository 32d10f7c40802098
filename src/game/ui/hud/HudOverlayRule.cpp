/*
 * Decides whether the HUD's floating buttons must give way, and switches their widgets and touch
 * areas to match. Notify raises the shared event, Hidden works out the answer afresh from the HUD
 * and the battle mode, and Apply carries an answer out on one button.
 */
#include "game/ui/hud/HudOverlayRule.h"

#include "engine/Errors.h"
#include "game/battle/actors/BattleState.h"
#include "game/ui/UiManager.h"
#include "widgets/TouchArea.h"
#include "widgets/Widget.h"

namespace vorlane {

Event<>& HudOverlayRule::Changed() {
    // Created at the first call, so listeners may register at any point of start-up.
    static Event<> changed;
    return changed;
}

void HudOverlayRule::Notify() {
    Errors::Guard("HUD overlay change", [] { Changed().Raise(); });
}

bool HudOverlayRule::Hidden() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return false;
    // PopupList may hold null entries, which do not count as open popups.
    return BattleState::Mode() != GAME_MODE::NORMAL || hud->MenuObj->ActiveInHierarchy() ||
           hud->PopupType != FULL_POPUP_TYPE::NONE ||
           std::ranges::any_of(hud->PopupList, [](const auto& popup) { return static_cast<bool>(popup); });
}

void HudOverlayRule::Apply(Ref<Node> button, bool visible) {
    if (!button) return;
    for (const Ref<Widget>& widget : button->GetAllInChildren<Widget>()) widget->SetEnabled(visible);
    for (const Ref<TouchArea>& area : button->GetAllInChildren<TouchArea>()) area->SetEnabled(visible);
}

}  // namespace vorlane
