#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Mounts worn as costumes.
class MountCostume {
public:
    /// Shows the chosen mount; on the hero without an actor.
    static void Sync(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
