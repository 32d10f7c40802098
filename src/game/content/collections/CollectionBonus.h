#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

/// The cached bonus of the collections.
class CollectionBonus {
public:
    static void Invalidate();

    /// The factor on the hero's attack or maximum health; 1 for anything else.
    static double StatMul(BUFF_STAT stat, Ref<ObjectControl> target);

    /// What the bonus adds to the formula tag of the combat power.
    static std::string TagPart();
};

}  // namespace vorlane
