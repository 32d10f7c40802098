// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/CostumeSpecialEffects.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "game/content/cosmetics/WingObstaclePass.h"

namespace vorlane {

void WingHoldBonus::OnWingChanged(int itemKey) {}

void WingHoldBonus::OnEquipListChanged() {}

void CostumeElementFx::Tint(Ref<ObjectControl> ctl, Ref<Node> effect) {}

void CostumeSpecialEffects::OnPlayerDealt(std::int64_t damage) {}

bool HorseMount::Riding(Ref<ObjectControl> ctl) {
    return false;
}

void MountCostume::Sync(Ref<ObjectControl> ctl) {}

void WingCostume::Sync(Ref<ObjectControl> ctl, bool force) {}

bool WingAura::HoverMove(Ref<ObjectControl> ctl) {
    return false;
}

bool WingAura::ObstaclePass(Ref<ObjectControl> ctl) {
    return false;
}

void WingHoldBonus::AddBuffs(Ref<PlayerControl> pc, AccountManager& am) {}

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

void CostumeElementFx::Untint(Ref<Node> effect) {}

void CapeWind::OnCostumeChanged(Ref<ObjectControl> ctl) {}

void CostumeElementFx::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

void WingAura::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {}

float MountCostume::TagLift(Ref<ObjectControl> actor) {
    return 0;
}

int MountCostume::Equipped() {
    return 0;
}

void MountCostume::Toggle(int key) {}

void WingCostume::Toggle() {}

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
