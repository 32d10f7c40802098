// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/session/ClearResultDelay.h"
#include "game/battle/session/GameManager.h"

namespace vorlane {

// The methods with empty bodies can be called at any time and change no state.
void GameManager::OnCreate() {}
void GameManager::OnStart() {}
void GameManager::OnFrame() {}
void GameManager::SetRenderScale(float scale) {}
void GameManager::SetFrameRate() {}
void GameManager::ADBuffSet() {}
void GameManager::OnTouchBack() {}
void GameManager::CalculateTeamPower() {}
void GameManager::SetEffectOption(Ref<ParticleSystem> effect) const {}
void GameManager::ChangeGameMode() {}
void GameManager::SetGame() {}
void GameManager::StopSettingGame() {}
void GameManager::SetArenaMode() {}
void GameManager::SetMercenary() {}
void GameManager::SetPet() {}

// Gives back baseStat whatever the type, so a stat of 12.5 stays 12.5.
double GameManager::GetUpgradeStatValue(UPGRADE_TYPE type, double baseStat) const {
    return baseStat;
}

// Runs the callback before returning, on the caller's own stack, and reads neither boss nor mode.
// An empty std::function here would throw std::bad_function_call.
void ClearResultDelay::Open(Ref<MonsterControl> boss, GAME_MODE mode, std::function<void()> open) {
    open();
}

}  // namespace vorlane
