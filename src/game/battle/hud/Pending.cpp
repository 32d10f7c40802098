// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/hud/CharacterInfoTagManager.h"

namespace vorlane {

void CharacterInfoTagManager::RefreshPlayerProfileTags() {}

}  // namespace vorlane
