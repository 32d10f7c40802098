/*
 * Refreshes the HUD button when the remote configuration or the overlay rule changes, and once a
 * second besides, because activity also depends on the server clock, which raises no event.
 */
#include "game/modes/arcade/MiniGameHudButton.h"

#include "engine/Time.h"
#include "game/modes/arcade/MiniGameRemote.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {

void MiniGameHudButton::OnEnable() {
    next = 0;
    configHandler = MiniGameRemote::Changed().Add(Bind(&MiniGameHudButton::Refresh));
    overlayHandler = HudOverlayRule::Changed().Add(Bind(&MiniGameHudButton::Refresh));
    Refresh();
}

void MiniGameHudButton::OnDisable() {
    MiniGameRemote::Changed().Remove(configHandler);
    HudOverlayRule::Changed().Remove(overlayHandler);
}

void MiniGameHudButton::OnFrame() {
    if (Time::Unscaled() < next) return RestFramesUntil(next);
    next = static_cast<float>(Time::Unscaled()) + 1;
    RestFramesUntil(next);
    Refresh();
}

void MiniGameHudButton::Refresh() {
    if (!Button) return;
    if (Label) Label->SetText(UIMiniGameHub::Text("TITLE", "미니게임"));
    const bool shown = MiniGameRemote::AnyHud();
    if (Button->ActiveSelf() != shown) {
        Button->SetActive(shown);
        // The row is laid out again only when the active state flips. The overlay is kept out of
        // that state, so covering the HUD doesn't move the row.
        if (const Ref<Grid> row = Button->GetInParents<Grid>()) row->Reposition();
    }
    HudOverlayRule::Apply(Button, shown && !HudOverlayRule::Hidden());
}

Ref<UIPopup> MiniGameHudButton::EntryWindow() const {
    return UIMiniGameHub::Instance;
}

void MiniGameHudButton::OnClick() {
    // Asked again on the click, as the event may have ended since the last refresh.
    if (MiniGameRemote::AnyHud()) UIMiniGameHub::Show();
}

}  // namespace vorlane
