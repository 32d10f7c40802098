// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/tower/InfiniteTowerRun.h"
#include "game/modes/tower/TowerDungeonSlot.h"

namespace vorlane {

void TowerDungeonSlot::Refresh() {}

Ref<InfiniteTowerRun> InfiniteTowerRun::Create(int, std::shared_ptr<Tables::Dungeon>, bool) {
    return nullptr;
}

void InfiniteTowerRun::DestroyNow() {}

void InfiniteTowerRun::OnCheckStageStep() {}

void InfiniteTowerRun::OnBattleStart() {}

void InfiniteTowerRun::OnPlayerDead() {}

void InfiniteTowerRun::Teardown() {}

Routine InfiniteTowerRun::WalkInCo() {
    co_return;
}

std::string InfiniteTowerRun::PhaseName() const {
    return {};
}

}  // namespace vorlane
