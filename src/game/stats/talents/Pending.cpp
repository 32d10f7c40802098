// Neutral bodies of classes that are declared but not built yet.

#include "game/stats/talents/GrowthPointDefs.h"
#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {

double GrowthPointEffects::RestCapMinutes() {
    return 480;
}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/foundation/tables/UnitTables.h"

namespace vorlane {}  // namespace vorlane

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

namespace vorlane {

std::int64_t GrowthPointEffects::ApplyConditionalDamage(std::int64_t damage, Ref<ObjectControl> victim) {
    return damage;
}

std::int64_t GrowthPointEffects::ApplySkillDamage(std::int64_t damage) {
    return damage;
}

float GrowthPointEffects::ResonanceNodeRate() {
    return 0;
}

std::string GrowthPointDefs::Text(std::string_view key, std::string_view korean) {
    return std::string(korean);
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

#include "game/stats/talents/GrowthPointGate.h"

namespace vorlane {

void GrowthPointGate::Refresh() {}

}  // namespace vorlane
