// Neutral bodies of classes that are declared but not built yet.

#include "game/stats/balance/ResonanceWeaponBonus.h"

namespace vorlane {
void ResonanceWeaponBonus::Invalidate() {}
}  // namespace vorlane

#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {

int EquipDupRule::ReservedCount(const std::shared_ptr<InvenItem>& item) {
    return 0;
}

}  // namespace vorlane

#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {

float EquipDupRule::Coef(Ref<ObjectControl> unit) {
    return 1;
}

float EquipDupRule::SlotScale(const std::vector<int>& list, int i, Ref<ObjectControl> unit) {
    return 1;
}

int EquipDupRule::CountIn(const std::vector<int>& list, int key) {
    return static_cast<int>(std::ranges::count(list, key));
}

}  // namespace vorlane

#include "game/battle/actors/ObjectControl.h"
#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {

void EquipDupRule::AddItemBuffScaled(Ref<ObjectControl> c, const std::shared_ptr<InvenItem>& item, float f) {
    c->AddItemBuff(item);
}

}  // namespace vorlane

#include "game/stats/balance/EquipSlotMods.h"

namespace vorlane {

std::shared_ptr<InvenItem> EquipSlotMods::ItemForCalc(const std::vector<int>& list, int slot,
                                                      const std::shared_ptr<InvenItem>& stack) {
    return stack;
}

std::shared_ptr<InvenItem> EquipSlotMods::EnchantCopyForRebuild(const std::vector<int>& list,
                                                                const std::shared_ptr<InvenItem>& stack, float dupK) {
    return stack;
}

}  // namespace vorlane

#include "game/stats/balance/StatExtConfig.h"

namespace vorlane {

double StatExtConfig::Percent(BUFF_STAT stat) {
    return 0;
}

}  // namespace vorlane

#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {

bool ZrBalanceConfig::CapRules() {
    return false;
}

float ZrBalanceConfig::DefAtkMul() {
    return 3;
}

double ZrBalanceConfig::ApplyAutoD(double damage) {
    return damage;
}

double ZrBalanceConfig::ApplySkillD(double damage) {
    return damage;
}

void ZrBalanceConfig::ApplyZrMuls(Ref<ObjectControl> attacker, std::int64_t& damage, bool fromSkill) {}

std::int64_t ZrBalanceConfig::OnHit(Ref<ObjectControl> attacker, std::int64_t& damage, Ref<ObjectControl> victim,
                                    bool fromSkill) {
    return 0;
}

}  // namespace vorlane

#include "game/stats/balance/MercSkillHitLearn.h"

namespace vorlane {

void MercSkillHitLearn::OnHit(Ref<ObjectControl> victim) {}

void MercSkillHitLearn::OnZrCast(int skillKey, Ref<ObjectControl> target) {}

void MercSkillHitLearn::OnZrHit(int skillKey, Ref<ObjectControl> victim) {}

}  // namespace vorlane

#include "game/stats/balance/RaidDamageTotal.h"

namespace vorlane {

void RaidDamageTotal::Add(std::int64_t before, std::int64_t add, std::int64_t after) {}

void RaidDamageTotal::AddOverflow(double extra) {}

}  // namespace vorlane

#include "game/stats/balance/StatusEnchantMods.h"

namespace vorlane {

bool StatusEnchantMods::TryProc(const Tables::BuffData* row, Ref<ObjectControl> attacker) {
    return row != nullptr;
}

float StatusEnchantMods::StunDurationMul(Ref<ObjectControl> attacker, Ref<ObjectControl> target) {
    return 1;
}

std::int64_t StatusEnchantMods::ApplyDotBonus(std::int64_t value, const Tables::BuffData* row,
                                              Ref<ObjectControl> sender) {
    return value;
}

}  // namespace vorlane

#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {

void ZrBalanceConfig::ResetPool() {}

}  // namespace vorlane

#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {

void ZrBalanceConfig::InvalidateCaches() {}

}  // namespace vorlane
