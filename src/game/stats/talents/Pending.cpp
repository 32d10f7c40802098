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
