// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CostumePolish.h"

namespace vorlane {

void CostumePolish::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void CostumePolish::OnSkill(Ref<ObjectControl> ctl) {}

}  // namespace vorlane
