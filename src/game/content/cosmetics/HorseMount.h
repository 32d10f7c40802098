#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The mount that an actor rides.
class HorseMount {
public:
    static bool Riding(Ref<ObjectControl> ctl);
    /// Seats the actor on the mount of that costume key, or takes it off for 0.
    static void Apply(Ref<ObjectControl> ctl, int mountKey);
};

}  // namespace vorlane
