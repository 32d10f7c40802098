// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CostumeSignatureFx.h"

namespace vorlane {

void CostumeSignatureFx::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void CostumeSignatureFx::OnEffect(Ref<ObjectControl> ctl) {}

}  // namespace vorlane
