/*
 * Gives a mercenary skill's cooldown, range and width, replacing the table's values for the one
 * skill VIVUZI_PILLAR. Range and width depend on the owner's awakening; without an owner they fall
 * back to the plain table values. A null skill gives 0 throughout.
 */
#include "game/battle/actors/MercSkillScale.h"

#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {
namespace {

constexpr float kAllRound = 360;

}  // namespace

float MercSkillScale::Cool(const Tables::Skill* skill) {
    if (!skill) return 0;
    return skill->key == VIVUZI_PILLAR ? VIVUZI_COOL : static_cast<float>(skill->CoolTime);
}

float MercSkillScale::RangeF(Ref<ObjectControl> owner, const Tables::Skill* skill) {
    if (!skill) return 0;
    if (!owner || skill->key != VIVUZI_PILLAR) return static_cast<float>(skill->SkillRange);
    // RangeAt ignores the skill level, so 0 serves here.
    return RangeAt(skill, 0, owner->SenderSkillAwake(VIVUZI_KEY));
}

float MercSkillScale::WidthF(Ref<ObjectControl> owner, const Tables::Skill* skill) {
    if (!skill) return 0;
    if (!owner || skill->key != VIVUZI_PILLAR) return static_cast<float>(skill->SkillWidth);
    return owner->SenderSkillAwake(VIVUZI_KEY) >= VIVUZI_FULL_AWAKEN ? kAllRound : VIVUZI_HALF_WIDTH;
}

float MercSkillScale::RangeAt(const Tables::Skill* skill, int /*skillLevel*/, float awaken) {
    if (!skill) return 0;
    const auto range = static_cast<float>(skill->SkillRange);
    if (skill->key != VIVUZI_PILLAR) return range;
    // Below full awakening the table's range is multiplied; from there on a fixed range replaces
    // it, whatever the table says.
    return awaken >= VIVUZI_FULL_AWAKEN ? VIVUZI_FULL_RANGE : range * VIVUZI_BASE_RANGE_MUL;
}

}  // namespace vorlane
