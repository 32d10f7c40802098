#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The beam from the hero to whatever takes resonance damage.
class ResonanceFx {
public:
    static void Play(Ref<ObjectControl> victim);
};

}  // namespace vorlane
