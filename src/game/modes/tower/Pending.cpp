// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerRun.h"
#include "game/modes/tower/TowerDungeonSlot.h"

namespace vorlane {

void TowerDungeonSlot::Refresh() {}

bool InfiniteTower::Active() {
    return false;
}

double InfiniteTower::ApplyMonsterTakenD(double damage) {
    return damage;
}

std::int64_t InfiniteTower::ApplyMonsterTaken(std::int64_t damage) {
    return damage;
}

bool InfiniteTower::EnteringNow() {
    return false;
}

void InfiniteTower::OnCheckStageStep() {}

void InfiniteTower::OnPlayerDead() {}

bool InfiniteTower::TryMonsterStat(Ref<MonsterControl> monster, STAT stat, double& value) {
    return false;
}

Routine InfiniteTowerRun::WalkInCo() {
    co_return;
}

bool InfiniteTower::AlliesHidden() {
    return false;
}

void InfiniteTower::OnBattleStart() {}

void InfiniteTower::OnReturnLobby() {}

}  // namespace vorlane
