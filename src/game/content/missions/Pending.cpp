// Neutral bodies of classes that are declared but not built yet.

#include "game/content/missions/InGameMissionSlot.h"
#include "game/content/missions/UIMission.h"

namespace vorlane {

void InGameMissionSlot::SortiongList() {}

void UIMission::ShowOnHud(const Tables::Quest& row, const MissionProgress& progress) {}

void UIMission::ShowNormalMissionSlot() {}

}  // namespace vorlane
