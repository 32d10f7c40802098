/*
 * Picks the column of one enhancement row that matches an ability code.
 */
#include "game/foundation/tables/ItemTables.h"

#include "game/foundation/records/ItemEnums.h"

namespace vorlane::Tables {

float EnhancementData::AbilityGain(int abilityKey) const {
    // A new ITEM_ABILITY needs its own case here, since a code without one falls to `default` and
    // silently gains 0.
    switch (static_cast<ITEM_ABILITY>(abilityKey)) {
        case ITEM_ABILITY::ATTACK: return atk;
        case ITEM_ABILITY::HP: return maxHp;
        case ITEM_ABILITY::HP_REGEN: return hpgen;
        case ITEM_ABILITY::DEFENCE: return def;
        case ITEM_ABILITY::ATTACK_SPEED: return attackspeed;
        case ITEM_ABILITY::MP: return ManaPoint;
        case ITEM_ABILITY::MP_REGEN: return ManaPointRegen;
        case ITEM_ABILITY::CRI_DAMAGE: return CriticalDamagePoint;
        case ITEM_ABILITY::CRI_RATE: return CriticalChancePoint;
        // HitPoint belongs to HIT, not to health, which HP reads from maxHp above.
        case ITEM_ABILITY::HIT: return HitPoint;
        case ITEM_ABILITY::DODGE: return DodgePoint;
        default: return 0;
    }
}

}  // namespace vorlane::Tables
