// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/WingHoldBonus.h"

namespace vorlane {

void WingHoldBonus::OnWingChanged(int itemKey) {}

void WingHoldBonus::OnEquipListChanged() {}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeElementFx.h"

namespace vorlane {

void CostumeElementFx::Tint(Ref<ObjectControl> ctl, Ref<Node> effect) {}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeSpecialEffects.h"

namespace vorlane {

void CostumeSpecialEffects::OnPlayerDealt(std::int64_t damage) {}

}  // namespace vorlane

#include "game/content/cosmetics/HorseMount.h"

namespace vorlane {

bool HorseMount::Riding(Ref<ObjectControl> ctl) {
    return false;
}

}  // namespace vorlane

#include "game/content/cosmetics/MountCostume.h"

namespace vorlane {

void MountCostume::Sync(Ref<ObjectControl> ctl) {}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

void WingCostume::Sync(Ref<ObjectControl> ctl, bool force) {}

}  // namespace vorlane

#include "game/content/cosmetics/WingAura.h"

namespace vorlane {

bool WingAura::HoverMove(Ref<ObjectControl> ctl) {
    return false;
}

bool WingAura::ObstaclePass(Ref<ObjectControl> ctl) {
    return false;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingHoldBonus.h"

namespace vorlane {

void WingHoldBonus::AddBuffs(Ref<PlayerControl> pc, AccountManager& am) {}

}  // namespace vorlane

#include "game/content/cosmetics/WingObstaclePass.h"

namespace vorlane {

bool WingObstaclePass::Stalled(Ref<ObjectControl> ctl) {
    return false;
}

bool WingObstaclePass::NoProgressBypass(Ref<ObjectControl> ctl, Ref<ObjectControl> target, float dist) {
    return false;
}

void WingObstaclePass::Apply(Ref<ObjectControl> ctl, bool hover) {}

bool WingObstaclePass::UseHover(Ref<ObjectControl> ctl) {
    return false;
}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeElementFx.h"

namespace vorlane {

void CostumeElementFx::Untint(Ref<Node> effect) {}

}  // namespace vorlane

#include "game/content/cosmetics/CapeWind.h"

namespace vorlane {

void CapeWind::OnCostumeChanged(Ref<ObjectControl> ctl) {}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeElementFx.h"

namespace vorlane {

void CostumeElementFx::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

}  // namespace vorlane

#include "game/content/cosmetics/WingAura.h"

namespace vorlane {

void WingAura::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

}  // namespace vorlane

#include "game/content/cosmetics/MountCostume.h"

namespace vorlane {

float MountCostume::TagLift(Ref<ObjectControl> actor) {
    return 0;
}

}  // namespace vorlane

#include "game/content/cosmetics/MountCostume.h"

namespace vorlane {

int MountCostume::Equipped() {
    return 0;
}

void MountCostume::Toggle(int key) {}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

void WingCostume::Toggle() {}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeSpecialEffects.h"

namespace vorlane {

float CostumeSpecialEffects::GoblinTimerMul() {
    return 1;
}

float WingHoldBonus::RateOf(int itemKey) {
    return 0;
}

std::vector<std::string> CostumeSpecialEffects::Lines(int costumeKey) {
    return {};
}

}  // namespace vorlane
