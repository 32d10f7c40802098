// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/session/GameManager.h"

namespace vorlane {

void GameManager::AddQuestCount(QUEST_TYPE questType, std::int64_t count) {}

void GameManager::CalculateTeamPower() {}

double GameManager::GetUpgradeStatValue(UPGRADE_TYPE type, double baseStat) const {
    return baseStat;
}

}  // namespace vorlane

#include "game/battle/session/BossFarmConfig.h"

namespace vorlane {

int BossFarmConfig::DurationSec() {
    return DEFAULT_DURATION_SEC;
}

float BossFarmConfig::RewardMul() {
    return DEFAULT_REWARD_MUL;
}

}  // namespace vorlane
