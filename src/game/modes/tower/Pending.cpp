// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/tower/TowerDungeonSlot.h"

namespace vorlane {

void TowerDungeonSlot::Refresh() {}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

bool InfiniteTower::Active() {
    return false;
}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

double InfiniteTower::ApplyMonsterTakenD(double damage) {
    return damage;
}

std::int64_t InfiniteTower::ApplyMonsterTaken(std::int64_t damage) {
    return damage;
}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

bool InfiniteTower::EnteringNow() {
    return false;
}

void InfiniteTower::OnCheckStageStep() {}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

void InfiniteTower::OnPlayerDead() {}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

bool InfiniteTower::TryMonsterStat(Ref<MonsterControl> monster, STAT stat, double& value) {
    return false;
}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTowerRun.h"

namespace vorlane {

Routine InfiniteTowerRun::WalkInCo() {
    co_return;
}

}  // namespace vorlane

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

bool InfiniteTower::AlliesHidden() {
    return false;
}

void InfiniteTower::OnBattleStart() {}

void InfiniteTower::OnReturnLobby() {}

}  // namespace vorlane
