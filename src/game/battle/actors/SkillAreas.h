#pragma once

#include "engine/Math.h"

namespace vorlane {

/// The shapes that attacks and skills cover. `offset` leads from the caster to the point in question.
class SkillAreas {
public:
    /// @param halfAngle degrees to either side of `facing`. Up to 180, it reaches no further than straight sideways.
    static bool InSector(Vec3 facing, Vec3 offset, float halfAngle);
    /// @param axis a unit vector along the bar.
    static bool InBar(Vec3 axis, Vec3 offset, float width, float length);
};

}  // namespace vorlane
