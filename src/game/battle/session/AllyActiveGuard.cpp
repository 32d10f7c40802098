#include "game/battle/session/AllyActiveGuard.h"

#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/Allies.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

/// One check alone may have caught a companion that is hidden for a moment on purpose.
constexpr int kChecksBeforeShowing = 2;

bool IsStageFieldRunning() {
    const Ref<GameManager> session = GameManager::Instance;
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!session || !hud || !hero || Utility::nowScene != SCENE::INGAME) return false;

    const bool isSetUp = session->loadState == GameManager::LoadState::PLAYING_MODE ||
                         (session->loadState == GameManager::LoadState::NONE && !AllyActiveGuard::LoadingScreen());
    return isSetUp && session->CurrentGameMode == GAME_MODE::NORMAL && !session->isWin && !hud->isEnd &&
           hud->PopupType == FULL_POPUP_TYPE::NONE && !hero->m_isDead;
}

/// Counts one check, and tells whether the companion is now due to be shown.
bool HasStayedHidden(bool isHidden, int& checks) {
    checks = isHidden ? checks + 1 : 0;
    if (checks < kChecksBeforeShowing) return false;
    checks = 0;
    return true;
}

}  // namespace

void AllyActiveGuard::Boot() {
    if (!Scene::Find<AllyActiveGuard>(Search::All)) Scene::AddPersistent<AllyActiveGuard>("AllyActiveGuard");
}

bool AllyActiveGuard::LoadingScreen() {
    const Ref<UISystem> system = UISystem::Instance;
    return !system || (system->LoadingObj && system->LoadingObj->ActiveInHierarchy());
}

void AllyActiveGuard::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + INTERVAL;
    RestFramesUntil(_next);
    // A check that fails is logged, and the hidden companions are counted afresh.
    bool checked = false;
    Errors::Guard("[AllyGuard] check", [&] {
        Check();
        checked = true;
    });
    if (!checked) _mercOff = _petOff = 0;
}

void AllyActiveGuard::Check() {
    const bool isRunning = IsStageFieldRunning();
    if (HasStayedHidden(isRunning && Allies::IsMercenaryHidden(), _mercOff)) Allies::ShowMercenary();
    if (HasStayedHidden(isRunning && Allies::IsPetHidden(), _petOff)) Allies::ShowPet();
}

}  // namespace vorlane
