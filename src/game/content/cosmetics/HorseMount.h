#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The mount that an actor rides.
class HorseMount {
public:
    static bool Riding(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
