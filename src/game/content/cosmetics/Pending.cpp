// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/WingFlyPose.h"

namespace vorlane {

void CostumeSignatureFx::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void CostumeSignatureFx::OnEffect(Ref<ObjectControl> ctl) {}

bool HorseMount::Riding(Ref<ObjectControl> ctl) {
    return false;
}

void HorseMount::Apply(Ref<ObjectControl> ctl, int mountKey) {}

void WingFire::SetEquipped(Ref<ObjectControl> ctl, bool on) {}

bool WingFire::Shown(Ref<ObjectControl> ctl) {
    return false;
}

}  // namespace vorlane
