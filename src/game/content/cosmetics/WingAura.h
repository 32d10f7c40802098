#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// What wings let their wearer do.
class WingAura {
public:
    static bool HoverMove(Ref<ObjectControl> ctl);
    static bool ObstaclePass(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
