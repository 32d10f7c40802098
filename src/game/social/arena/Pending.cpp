// Neutral bodies of classes that are declared but not built yet.

#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/records/Records.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/social/arena/ArenaTopHud.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/social/arena/ArenaRecordExtras.h"
#include "game/social/arena/UIRankerInfo.h"

namespace vorlane {

void UIArenaResult::OpenPending(bool isWin) {}

void UIArenaResult::SetResultUI(bool isWin, int score, int rank) {}

void ArenaEnemyControl::ArenaResetSkillState() {}
void UIRankerInfo::SetRankerInfo(std::shared_ptr<RankerInfo> entry) {}

void ArenaTopHud::PlayCountdown() {}

void UIArena::RefreshEnemyCostume() {}

void ArenaEnemyControl::InitForGameMode() {
    ObjectType = OBJ_TYPE::ARENA_ENEMY;
}

void ArenaMercenaryControl::InitForGameMode() {}

void ArenaPetControl::InitForGameMode() {}

void ArenaEnemyControl::Dead() {
    m_isDead = true;
}
void ArenaRecordExtras::ClearForServerSwitch() {}

}  // namespace vorlane
