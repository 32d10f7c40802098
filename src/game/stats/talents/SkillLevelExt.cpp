/*
 * Computes the gold price of a level and the damage coefficient after a number of level-ups. Both
 * Growth overloads compound the coefficient level by level; player skills take the overload that
 * slows down after OLD_CAP_STEPS, while other skills keep their full rate throughout.
 */
#include "game/stats/talents/SkillLevelExt.h"

#include <algorithm>
#include <cmath>

#include "base/Enum.h"
#include "base/Numbers.h"
#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {
namespace {

int WholeLevels(float levelCount) {
    return std::isfinite(levelCount) ? std::max(0, FloorToInt(levelCount)) : 0;
}

// Step by step, not as a power: the rounding of each step is part of the numbers that players know.
float Compound(float coef, float add, int levels) {
    for (int level = 0; level < levels; ++level) coef += coef * add;
    return coef;
}

}  // namespace

std::int64_t SkillLevelExt::GoldOf(const Tables::InGamePrice* price) {
    // Widened before multiplying, so the product cannot overflow an int. An increase below 1
    // counts as 1.
    return price ? std::int64_t{price->demandGoodsQty} * std::max(1, price->demandGoodsIncrease) : 0;
}

float SkillLevelExt::Growth(const Tables::Skill* skill, float levelCount) {
    if (!skill) return 0;
    if (skill->SkillUse == ToInt(SKILL_USE::PLAYER)) {
        return Growth(skill->DamageCoefficient, skill->AddDamageCoefficient, levelCount);
    }
    return Compound(skill->DamageCoefficient, skill->AddDamageCoefficient, WholeLevels(levelCount));
}

float SkillLevelExt::Growth(float coef, float add, float levelCount) {
    const int levels = WholeLevels(levelCount);
    const float early = Compound(coef, add, std::min(levels, OLD_CAP_STEPS));
    // 60 level-ups make 49 steps at the full rate and 11 at no more than GROWTH_OVER. With 10
    // level-ups the count here is -39, and the loop in Compound does not run.
    return Compound(early, Clamp(add, 0, GROWTH_OVER), levels - OLD_CAP_STEPS);
}

}  // namespace vorlane
