#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Measures how often a cast hits its target, for the combat power.
class MercSkillHitLearn {
public:
    static void OnHit(Ref<ObjectControl> victim);
    static void OnZrCast(int skillKey, Ref<ObjectControl> target);
    static void OnZrHit(int skillKey, Ref<ObjectControl> victim);
};

}  // namespace vorlane
