#pragma once

#include <vector>
#include "engine/Component.h"

namespace vorlane {

class ObjectControl;

/// Shows the falling pillars of one cast.
class VivuziPillarField : public Component {
public:
    void PlayVisual(Ref<ObjectControl> owner, const std::vector<Vec3>& points, float radius);
};

}  // namespace vorlane
