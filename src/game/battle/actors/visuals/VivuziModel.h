#pragma once

#include "engine/Ref.h"

namespace vorlane {

class AniEventListener;

/// Gives the pillar mercenary's model and effects, which the art layer makes bare, their behaviour.
class VivuziModel {
public:
    /// Call it once `EffectList` is filled, and before the pool is made from it.
    static void Equip(Ref<AniEventListener> model);
};

}  // namespace vorlane
