#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

namespace Tables {
struct Skill;
}

/// The cooldown and reach of mercenaries' skills: those of the row, but for the pillar skill. All give 0 for no skill.
class MercSkillScale {
public:
    static constexpr int VIVUZI_KEY = 109005;
    static constexpr int VIVUZI_PILLAR = 1090051;
    static constexpr float VIVUZI_COOL = 5.5f;
    static constexpr float VIVUZI_BASE_RANGE_MUL = 1.25f;
    static constexpr float VIVUZI_FULL_AWAKEN = 5;
    static constexpr float VIVUZI_FULL_RANGE = 55;
    static constexpr float VIVUZI_HALF_WIDTH = 90;

    static float Cool(const Tables::Skill* skill);
    static float RangeF(Ref<ObjectControl> owner, const Tables::Skill* skill);
    /// Degrees to either side, for a sector.
    static float WidthF(Ref<ObjectControl> owner, const Tables::Skill* skill);
    /// The range at a given awakening, for screens that have no actor.
    static float RangeAt(const Tables::Skill* skill, int skillLevel, float awaken);
    /// The mercenary whose awakening changes the skill's reach, or 0.
    static int OwnerKey(int skillKey) { return skillKey == VIVUZI_PILLAR ? VIVUZI_KEY : 0; }
};

}  // namespace vorlane
