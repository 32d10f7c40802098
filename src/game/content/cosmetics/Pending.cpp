// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CostumeRevealGate.h"

namespace vorlane {

bool CostumeRevealGate::IsImmortalParty(int partyKey) {
    return partyKey == 109005 || partyKey == 209006;
}

bool CostumeRevealGate::CraftExcluded(int key) {
    return false;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"
#include "game/foundation/account/AccountManager.h"

namespace vorlane {

void WingCostume::TrimLegacySlots(AccountManager& account) {
    if (account.EquipList.size() < AccountManager::kEquipSlots) account.EquipList.resize(AccountManager::kEquipSlots);
}

}  // namespace vorlane

#include "game/content/cosmetics/Appearance.h"

namespace vorlane {

int Appearance::CostumeSlot() {
    return 0;
}

int Appearance::WingSlot() {
    return 0;
}

int Appearance::Costume() {
    return 0;
}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeRevealGate.h"

namespace vorlane {

int CostumeRevealGate::DisplayGrade(int key, int grade) {
    return grade;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

int WingCostume::VisualKeyOfItem(int itemKey) {
    return 0;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

bool WingCostume::IsEquippedCostumeOrWing(int key) {
    return false;
}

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
