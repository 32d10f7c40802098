// Neutral bodies of classes that are declared but not built yet.

#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/UIRankerInfo.h"

namespace vorlane {

void UIArenaResult::OpenPending(bool isWin) {}

void UIArenaResult::SetResultUI(bool isWin, int score, int rank) {}

void ArenaEnemyControl::ArenaResetSkillState() {}
void UIRankerInfo::SetRankerInfo(std::shared_ptr<RankerInfo> entry) {}

}  // namespace vorlane
