#pragma once

#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

/// How a skill's element fares against a monster's.
class Elements {
public:
    /// The factor on the skill's damage; 1 for anything that is no element.
    static float DamageFactor(PROPERTY_TYPE skill, PROPERTY_TYPE monster);
    /// The share of the skill's damage that wears down a challenge boss's break bar.
    static float BreakFactor(PROPERTY_TYPE skill, PROPERTY_TYPE boss);
};

}  // namespace vorlane
