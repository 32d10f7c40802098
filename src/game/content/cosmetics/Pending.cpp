// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

void CostumeSignatureFx::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void CostumeSignatureFx::OnEffect(Ref<ObjectControl> ctl) {}

bool HorseMount::Riding(Ref<ObjectControl> ctl) {
    return false;
}

void HorseMount::Apply(Ref<ObjectControl> ctl, int mountKey) {}

void WingCostume::Sync(Ref<ObjectControl> ctl, bool force) {}

bool WingAura::HoverMove(Ref<ObjectControl> ctl) {
    return false;
}

bool WingAura::ObstaclePass(Ref<ObjectControl> ctl) {
    return false;
}

void CapeWind::OnCostumeChanged(Ref<ObjectControl> ctl) {}

void WingAura::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void WingCostume::Toggle() {}

}  // namespace vorlane
