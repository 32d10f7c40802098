#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/battle/actors/MercSkillScale.h"

namespace vorlane {

class ObjectControl;

/// The splash of the pillar mercenary's normal attack.
class MercSpearAoe {
public:
    static constexpr int VIVUZI = MercSkillScale::VIVUZI_KEY;
    static constexpr float Radius = 2.6f;  ///< On the ground.

    /// Only the player's own mercenary splashes.
    static bool Is(Ref<ObjectControl> actor);
    /// Hits the monsters around `at`, but for the one that the spear has hit already.
    static void OnImpact(Ref<ObjectControl> caster, Ref<ObjectControl> primary, Vec3 at);
};

}  // namespace vorlane
