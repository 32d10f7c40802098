#pragma once

#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

/// What the talent tree adds to the rules.
class GrowthPointEffects {
public:
    /// The longest rest that is paid.
    static double RestCapMinutes();

    /// The fraction added to one of the hero's stats.
    static double Percent(BUFF_STAT stat);
    /// Flat attack that the hero borrows from the mercenary.
    static double MercAttackShare();
    static float PetBuffMul();
    static double ApplyConditionalDamageD(double damage, Ref<ObjectControl> victim);
    static double ApplySkillDamageD(double damage);
    static float GoblinRewardMul();
    /// The party has killed a monster: rage builds and the hero may heal.
    static void OnAllyKill();
    static void ResetRage();

    static std::int64_t ApplyConditionalDamage(std::int64_t damage, Ref<ObjectControl> victim);
    static std::int64_t ApplySkillDamage(std::int64_t damage);
    static float ResonanceNodeRate();
};

}  // namespace vorlane
