/*
 * Both tests work from the offset alone, so the caster's position never matters here.
 */
#include "game/battle/actors/SkillAreas.h"

namespace vorlane {

bool SkillAreas::InSector(Vec3 facing, Vec3 offset, float halfAngle) {
    // However narrow a sector is, it reaches what stands straight ahead.
    constexpr float kStraightAhead = 0.99f;

    const float cosine = Clamp(Vec3::Dot(facing.Normalized(), offset.Normalized()), -1, 1);
    // The arc cosine of 0.99 is about 8 degrees, so a half-angle of 5 still takes in a point 7
    // degrees off.
    if (cosine > kStraightAhead) return true;
    if (cosine < 0 && halfAngle <= 180) return false;
    return std::acos(cosine) * Math::kRadToDeg <= halfAngle;
}

bool SkillAreas::InBar(Vec3 axis, Vec3 offset, float width, float length) {
    const float along = Vec3::Dot(axis, offset);
    return along >= 0 && along <= length && (offset - axis * along).Length() <= width / 2;
}

}  // namespace vorlane
