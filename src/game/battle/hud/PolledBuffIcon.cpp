/*
 * Runs a subclass's Poll at spaced intervals on the frame callback, resting in between, and gives
 * subclasses shared helpers for the hero's buff bar.
 */
#include "game/battle/hud/PolledBuffIcon.h"

#include "base/ScopeGuard.h"
#include "engine/Time.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"

namespace vorlane {

void PolledBuffIcon::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + pollSeconds;
    RestFramesUntil(_next);

    // Leaving Poll by an exception skips Dismiss, so the guard disables the component on the way
    // out.
    ScopeGuard giveUpOnFailure([this] { SetEnabled(false); });
    Poll();
    giveUpOnFailure.Dismiss();
}

void PolledBuffIcon::ShowOnHeroBar(const Ref<BuffSlot>& slot, bool shown) {
    SetShown(slot, shown);
    if (shown && slot) slot->node->MoveToFirst();
    RepositionBar();
}

void PolledBuffIcon::RepositionBar() {
    if (UiManager::Instance && UiManager::Instance->BuffGrid) UiManager::Instance->BuffGrid->Reposition();
}

}  // namespace vorlane
