#pragma once

#include <string>

#include "base/Event.h"
#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

/// The cached bonus of the collections.
class CollectionBonus {
public:
    static void Invalidate();

    /// Whether the operators have switched it on.
    static bool On();
    /// Raised when its tuning or its data changes.
    static Event<>& Changed();
    /// The effect's name, and its size as "+5%".
    static std::string EffName();
    static std::string StatRowValue();

    /// The factor on the hero's attack or maximum health; 1 for anything else.
    static double StatMul(BUFF_STAT stat, Ref<ObjectControl> target);

    /// What the bonus adds to the formula tag of the combat power.
    static std::string TagPart();
};

}  // namespace vorlane
