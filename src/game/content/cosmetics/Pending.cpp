// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/WingFlyPose.h"

namespace vorlane {

void CostumeSignatureFx::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void CostumeSignatureFx::OnEffect(Ref<ObjectControl> ctl) {}

void WingFire::SetEquipped(Ref<ObjectControl> ctl, bool on) {}

bool WingFire::Shown(Ref<ObjectControl> ctl) {
    return false;
}

}  // namespace vorlane
