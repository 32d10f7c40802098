#include "game/battle/session/DeathStallWatchdog.h"

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UIDeathPanel.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr double kRecheckSeconds = 5;
constexpr float kInvisibleAlpha = 0.01F;

bool IsHeroDeadOnStageField() {
    const Ref<GameManager> session = GameManager::Instance;
    return PlayerControl::Instance && PlayerControl::Instance->m_isDead && session && UiManager::Instance &&
           Utility::nowScene == SCENE::INGAME && session->CurrentGameMode == GAME_MODE::NORMAL &&
           session->loadState == GameManager::LoadState::PLAYING_MODE;
}

}  // namespace

void DeathStallWatchdog::Tick() {
    if (!IsHeroDeadOnStageField()) {
        _deadSince = kNotCounting;
        return;
    }
    const double now = Time::RealSinceStart();
    if (_deadSince < 0) _deadSince = now;
    if (now - _deadSince < LIMIT) return;

    const auto holdsPlayer = [](const Ref<UIPopup>& popup) {
        return IsOnScreen(popup) && popup != UIDeathPanel::Instance && popup != UIItemResultPopup::Instance;
    };
    if (std::ranges::any_of(UiManager::Instance->PopupList, holdsPlayer)) {
        _deadSince = now - LIMIT + kRecheckSeconds;
        return;
    }
    _deadSince = now;
    Errors::Guard("death stall recovery", Recover);
}

float DeathStallWatchdog::Alpha(Ref<UIPopup> popup) {
    const Ref<UiElement> element = UiElement::Of(popup->node);
    return element ? element->FinalAlpha() : 1;
}

bool DeathStallWatchdog::IsOnScreen(Ref<UIPopup> popup) {
    if (!popup || !popup->node->ActiveInHierarchy()) return false;
    if (Alpha(popup) > kInvisibleAlpha) return true;
    // A window that has just opened is still fading in, as its layer may be: it is coming on screen, not lost behind
    // it, and is neither dropped from the list nor taken for a stall.
    for (Ref<Node> at = popup->node; at; at = at->Parent()) {
        const Ref<TweenAlpha> fade = at->Get<TweenAlpha>();
        if (fade && fade->IsPlaying() && fade->to > kInvisibleAlpha) return true;
    }
    return false;
}

void DeathStallWatchdog::Recover() {
    UiManager& hud = *UiManager::Instance;
    const Ref<UIDeathPanel> panel = UIDeathPanel::Instance;
    std::erase_if(hud.PopupList,
                  [&](const Ref<UIPopup>& popup) { return !popup || (popup != panel && !IsOnScreen(popup)); });

    if (panel) {
        // With the list repaired, the panel's own waits would end too, and restart the stage a second time.
        panel->CancelRestart();
        panel->IsOpen() ? hud.ClosePopup(panel) : panel->PopupClose();
    }
    ObjectControl::LoadPanelTween();
}

}  // namespace vorlane
