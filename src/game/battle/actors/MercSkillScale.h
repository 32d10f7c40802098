#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

namespace Tables {
struct Skill;
}

/// The reach of mercenaries' skills, which awakening can extend.
class MercSkillScale {
public:
    static float RangeF(Ref<ObjectControl> owner, const Tables::Skill* skill);
    /// Degrees to either side, for a sector.
    static float WidthF(Ref<ObjectControl> owner, const Tables::Skill* skill);

    static float Cool(const Tables::Skill* skill);
};

}  // namespace vorlane
