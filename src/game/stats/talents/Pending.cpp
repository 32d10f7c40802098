// Neutral bodies of classes that are declared but not built yet.

#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {

double GrowthPointEffects::RestCapMinutes() {
    return 480;
}

}  // namespace vorlane

#include "game/stats/talents/SkillDmgPassive.h"

namespace vorlane {

bool SkillDmgPassive::IsPassive(int key) {
    return false;
}

void SkillDmgPassive::Invalidate() {}

}  // namespace vorlane

#include "game/foundation/tables/UnitTables.h"
#include "game/stats/talents/SkillLevelExt.h"

namespace vorlane {

float SkillLevelExt::Growth(const Tables::Skill* skill, float levelCount) {
    return skill ? skill->DamageCoefficient : 0;
}

}  // namespace vorlane

#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {

double GrowthPointEffects::Percent(BUFF_STAT stat) {
    return 0;
}

double GrowthPointEffects::MercAttackShare() {
    return 0;
}

float GrowthPointEffects::PetBuffMul() {
    return 1;
}

double GrowthPointEffects::ApplyConditionalDamageD(double damage, Ref<ObjectControl> victim) {
    return damage;
}

double GrowthPointEffects::ApplySkillDamageD(double damage) {
    return damage;
}

}  // namespace vorlane

#include "game/stats/talents/SkillDmgPassive.h"

namespace vorlane {

double SkillDmgPassive::ApplyD(double damage) {
    return damage;
}

}  // namespace vorlane

#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {

float GrowthPointEffects::GoblinRewardMul() {
    return 1;
}

}  // namespace vorlane

#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {

void GrowthPointEffects::OnAllyKill() {}

}  // namespace vorlane

#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {

void GrowthPointEffects::ResetRage() {}

}  // namespace vorlane
