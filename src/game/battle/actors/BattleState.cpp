/*
 * Answers from the session, interface, settings and map singletons; without a UiManager the battle
 * counts as neither ended nor asleep, and without a MapManager there is no stage.
 */
#include "game/battle/actors/BattleState.h"

#include "game/app/settings/UISetting.h"
#include "game/battle/field/MapManager.h"
#include "game/ui/UiManager.h"

namespace vorlane {

bool BattleState::IsOver() {
    return IsWon() || (UiManager::Instance && UiManager::Instance->isEnd);
}

bool BattleState::IsAsleep() {
    return UiManager::Instance && UiManager::Instance->IsSleepMode;
}

bool BattleState::EffectsOn() {
    return UISetting::canPlayEffect;
}

const Tables::Stage* BattleState::Stage() {
    return MapManager::Instance ? MapManager::Instance->CurrentStageTable : nullptr;
}

}  // namespace vorlane
