/*
 * Keeps the spend event's HUD button and red dot in step with the configuration, the player's
 * claim status and the HUD overlay rule. All updates go through Tick, which is run by the three
 * Changed events and by a poll about once a second. A click leads to the spend tab of the pay
 * shop.
 */
#include <exception>

#include "engine/Time.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/content/shop/UIPayShop.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"

namespace vorlane {

void SpendEventHudBtn::OnEnable() {
    // Zero makes the next OnFrame call Tick without waiting out the interval.
    _next = 0;
    const Ref<SpendEventHudBtn> self(this);
    _handlers = {SpendRewardService::Changed().Add(self, [this] { Tick(); }),
                 SpendRewardRemote::Changed().Add(self, [this] { Tick(); }),
                 HudOverlayRule::Changed().Add(self, [this] { Tick(); })};
}

void SpendEventHudBtn::OnDisable() {
    // Handlers are removed by position, so these indexes must match the order in which OnEnable
    // added them.
    if (_handlers.size() == 3) {
        SpendRewardService::Changed().Remove(_handlers[0]);
        SpendRewardRemote::Changed().Remove(_handlers[1]);
        HudOverlayRule::Changed().Remove(_handlers[2]);
    }
    _handlers.clear();
}

void SpendEventHudBtn::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    // The poll is needed because an event can open or close simply by time passing, which raises
    // no Changed event.
    _next = Time::Unscaled() + 1;
    RestFramesUntil(_next);
    Tick();
}

void SpendEventHudBtn::Tick() {
    if (!Button) return;
    try {
        const bool shown = SpendRewardRemote::AnyHud();
        if (Button->ActiveSelf() != shown) {
            Button->SetActive(shown);
            if (const Ref<Grid> row = Button->Parent() ? Button->Parent()->Get<Grid>() : Ref<Grid>()) row->Reposition();
            // Fetches the status when the button appears; a successful answer raises Changed,
            // which runs Tick again and updates the red dot.
            if (shown) SpendRewardService::Refresh(false);
        }
        SetShown(RedDot, shown && SpendRewardService::AnyClaimable());
        HudOverlayRule::Apply(Button, shown && !HudOverlayRule::Hidden());
    } catch (const std::exception&) {
    }
}

Ref<UIPopup> SpendEventHudBtn::EntryWindow() const {
    return UIPayShop::Instance;
}

void SpendEventHudBtn::OnClick() {
    try {
        const Ref<UIPayShop> shop = UIPayShop::Instance;
        const Ref<UiManager> hud = UiManager::Instance;
        if (!shop || !hud) return;
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
        // The shop has to be open before its spend tab is selected; one that is already open only
        // switches tab.
        if (!shop->IsOpen()) hud->OpenPopup(shop);
        shop->OpenSpendTab();
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
