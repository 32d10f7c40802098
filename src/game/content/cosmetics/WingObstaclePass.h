#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Takes the hero over obstacles: on wings, or when stuck.
class WingObstaclePass {
public:
    static bool Stalled(Ref<ObjectControl> ctl);
    static bool NoProgressBypass(Ref<ObjectControl> ctl, Ref<ObjectControl> target, float dist);
    static void Apply(Ref<ObjectControl> ctl, bool hover);
    static bool UseHover(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
