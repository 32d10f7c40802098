#pragma once

#include <vector>
#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Where the pillars fall, and whom they hit.
class VivuziPillarSkill {
public:
    static float Radius(float awaken);
    static std::vector<Vec3> Points(Ref<ObjectControl> owner, Vec3 forward);
    static std::vector<Ref<ObjectControl>> HitsAt(Ref<ObjectControl> owner, const std::vector<Vec3>& points,
                                                  float radius);
};

}  // namespace vorlane
