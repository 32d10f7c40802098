#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The splash of the pillar mercenary's normal attack.
class MercSpearAoe {
public:
    static void OnImpact(Ref<ObjectControl> caster, Ref<ObjectControl> primary, Vec3 at);
};

}  // namespace vorlane
