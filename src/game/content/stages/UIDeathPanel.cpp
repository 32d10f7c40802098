/*
 * Fades in a panel after the hero falls, with the stage's location and a random tip, and restarts
 * the stage once the panel closes. The continue button and the timer both close it through
 * ManagerClosePopup, which queues the restart. The advice buttons keep the panel open and put
 * another popup above it, once the popups in the way are closed. Two routine handles hold the
 * pending close and the pending restart, so that either can be stopped.
 */
#include "game/content/stages/UIDeathPanel.h"

#include "base/Random.h"
#include "engine/Errors.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

/// Lets the player see the hero fall.
constexpr float kFadeInDelay = 2;
constexpr float kFadeInSeconds = 2;
// Counted from the opening in real time, so the 2 seconds of delay and 2 of fade are part of these
// 10.
constexpr float kAutoCloseSeconds = 10;

}  // namespace

void UIDeathPanel::PopupOpen() {
    SetActiveChildObj(true);
    UiElement::Of(node)->SetAlpha(0);
    TweenAlpha::Begin(node, kFadeInSeconds, 1, kFadeInDelay);
    ShowLocation();
    ShowTip();
    Restart(autoClose, AutoCloseAfterDelay());
}

void UIDeathPanel::PopupClose() {
    FadeOut();
}

void UIDeathPanel::ManagerClosePopup() {
    // Stops a restart that is already waiting, so that closing again replaces it instead of adding
    // a second one.
    CancelRestart();
    UIPopup::ManagerClosePopup();
    // UiManager runs this routine, and it is static, so it needs nothing from the panel that is
    // closing.
    restart = UiManager::Instance->Start(WaitAndRestartStage());
}

void UIDeathPanel::CancelRestart() {
    autoClose.Stop();
    restart.Stop();
}

void UIDeathPanel::ShowLocation() {
    const Tables::Stage* stage = BattleState::Stage();
    if (!stage) return;
    StageTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_DeathScene_Location"), stage->Chapter, stage->Zone));
}

void UIDeathPanel::ShowTip() {
    const Tables::Stage* best = Tables::Stage::Get(AccountManager::Instance()->BestStage());
    const Tables::TipGuide* guide = best ? Tables::TipGuide::Get(best->Stage_TipGuide) : nullptr;
    // Without a guide or tips the label keeps the text it has: the layout's first tip, or the one
    // from the last opening.
    if (!guide || guide->TipGuide_TipText.empty()) return;

    const std::vector<std::string>& tips = guide->TipGuide_TipText;
    const std::string& key = tips.at(Random::Range(0, static_cast<int>(tips.size())));
    TipText->SetText(Utility::FmtSafe(UiManager::GetText("UI_DeathScene_Tip"), UiManager::GetText(key)));
}

Routine UIDeathPanel::AutoCloseAfterDelay() {
    co_await RealSeconds(kAutoCloseSeconds);
    // If the player opens the upgrade popup at second 8, the time is up at second 10 but the panel
    // stays until that popup is gone. The item result popup does not hold it back.
    co_await Until([this] {
        const Ref<UiManager> hud = UiManager::Instance;
        const Ref<UIPopup> top = hud ? hud->TopPopup() : nullptr;
        return !top || top == this || top == UIItemResultPopup::Instance;
    });
    ManagerClosePopup();
}

Routine UIDeathPanel::WaitAndRestartStage() {
    co_await While(PlayerControl::DeathBlockedByPopup);
    ObjectControl::LoadPanelTween();
}

void UIDeathPanel::OnClickContinue() {
    // A second tap during the fade must not restart the stage again.
    if (IsOpen()) ManagerClosePopup();
}

void UIDeathPanel::OnClickUpgrade() {
    OpenAbove(UIUpgrade::Instance);
}

void UIDeathPanel::OnClickSummon() {
    OpenAbove(UISummonRenewal::Instance);
}

void UIDeathPanel::OnClickFactory() {
    OpenAbove(UIEnhancement::Instance);
}

void UIDeathPanel::OpenAbove(Ref<UIPopup> popup) {
    if (CloseOthers()) UiManager::Instance->OpenPopup(popup);
}

bool UIDeathPanel::MayStayOpen(Ref<UIPopup> popup) const {
    return !popup || popup == this || popup->isAlwaysPop || popup->m_PopUpType == POPUP_TYPE::Summon;
}

bool UIDeathPanel::CloseOthers() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || CraftBusyGate::Block()) return false;

    // Closing a popup can change PopupList, so the loop walks a copy, from the topmost popup down.
    const std::vector<Ref<UIPopup>> topFirst(hud->PopupList.rbegin(), hud->PopupList.rend());
    for (const Ref<UIPopup>& popup : topFirst) {
        if (MayStayOpen(popup) || !popup->IsOpen()) continue;
        Errors::Guard("closing a popup for the death panel", [&popup] { popup->ManagerClosePopup(); });
    }
    // Asks the live list, not the copy: a popup that is still listed and may not stay makes the
    // answer false, and OpenAbove then opens nothing.
    return std::ranges::all_of(hud->PopupList, [this](const Ref<UIPopup>& popup) { return MayStayOpen(popup); });
}

}  // namespace vorlane
