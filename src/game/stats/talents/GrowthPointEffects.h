#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

/// What the current talent preset adds to the rules. Everything is neutral while the feature is switched off.
class GrowthPointEffects {
public:
    static constexpr int RAGE_MAX_STACK = 10;
    static constexpr double RAGE_WINDOW_SEC = 5;
    static constexpr double LOW_HP_RATIO = 0.3;
    static constexpr double REST_BASE_MINUTES = 480;

    /// Has the effects summed again at their next use.
    static void MarkDirty();
    /// A node's effect at its rank, in its own unit, and as a fraction.
    static double Raw(std::string_view nodeId);
    static double Pct(std::string_view nodeId) { return Raw(nodeId) / 100; }

    // ---- The hero's stats and damage ----

    /// The fraction added to one of the hero's stats.
    static double Percent(BUFF_STAT stat);
    /// The stats to which Percent can give anything: the buffs' sums ask it only of these.
    static constexpr bool Raises(BUFF_STAT stat) {
        return stat == BUFF_STAT::TOTAL_DMG || stat == BUFF_STAT::DROPRATE || stat == BUFF_STAT::DMG_RESIST ||
               stat == BUFF_STAT::SKILL_RESIST;
    }
    /// Flat attack that the hero borrows from the mercenary, while resonance does not apply.
    static double MercAttackShare();
    static float ResonanceNodeRate();
    static float PetBuffMul();

    /// Adds the bonuses that depend on the victim, the fever and the rage.
    static double ApplyConditionalDamageD(double damage, Ref<ObjectControl> victim);
    static std::int64_t ApplyConditionalDamage(std::int64_t damage, Ref<ObjectControl> victim);
    static double ApplySkillDamageD(double damage);
    static std::int64_t ApplySkillDamage(std::int64_t damage);
    /// Those bonuses on average, for the combat power. @param rank 0 common, 1 elite, 2 boss.
    /// @param live also counts a running fever and the rage.
    static double ConditionalExpected(int rank, bool live);

    // ---- Kills ----

    /// The party has killed a monster: rage builds and the hero may heal.
    static void OnAllyKill();
    static int RageStack();
    static double RagePct();
    static void ResetRage();
    /// The bonus during a fever, whether or not one runs.
    static double FrenzyPct();

    // ---- Rewards ----

    static double RestExtraMinutes();
    /// The longest rest that is paid.
    static double RestCapMinutes() { return REST_BASE_MINUTES + RestExtraMinutes(); }
    static std::string RestCapHoursText();
    static float RestRewardMul();
    static float GoblinTimerMul();
    static float GoblinRewardMul();
};

}  // namespace vorlane
