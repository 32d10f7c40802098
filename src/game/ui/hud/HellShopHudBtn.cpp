/*
 * Shows the button while the gate is open and hides it otherwise, checking once a second of
 * unscaled time and also whenever HudOverlayRule reports a change; both ways end in Tick.
 */
#include "game/ui/hud/HellShopHudBtn.h"

#include "engine/Time.h"
#include "game/content/stages/World7Stone.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "widgets/Grid.h"

namespace vorlane {

bool HellShopHudBtn::GateOpen() {
    return !UIShop::HellMarketDisabled || World7Stone::ShopOpen();
}

Ref<UIPopup> HellShopHudBtn::EntryWindow() const {
    return UIShop::Instance;
}

void HellShopHudBtn::OnEnable() {
    _next = 0;
    subscription = HudOverlayRule::Changed().Add(Bind(&HellShopHudBtn::Tick));
}

void HellShopHudBtn::OnDisable() {
    HudOverlayRule::Changed().Remove(subscription);
}

void HellShopHudBtn::OnFrame() {
    // With _next at 5.0, a frame at 4.3 goes back to rest, and one at 5.1 ticks and sets 6.1.
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + 1;
    RestFramesUntil(_next);
    Tick();
}

void HellShopHudBtn::Tick() {
    if (!Button) return;
    const bool open = GateOpen();
    if (Button->ActiveSelf() != open) {
        Button->SetActive(open);
        if (const Ref<Grid> row = Button->GetInParents<Grid>()) row->Reposition();
    }
    HudOverlayRule::Apply(Button, open && !HudOverlayRule::Hidden());
}

}  // namespace vorlane
