// Neutral bodies of classes that are declared but not built yet.

#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

void UIGuideMisstion::UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {}

}  // namespace vorlane
