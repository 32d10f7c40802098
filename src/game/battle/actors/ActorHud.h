#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// Everything that the common actor code shows on the HUD. Each call does nothing where its widget is missing.
class ActorHud {
public:
    // ---- The hero's skill bar ----

    static void ResetSkillIcon(int slot);
    static void ShowSkillLocked(int slot);

    // ---- The boss challenge ----

    /// Changes the break bar, which is itself the state of the break, and gives its new value. Full without a bar.
    static float MoveBreakBar(float change);
    static void ShowChallengeDamage();
    /// Redraws the boss's bar when the holder is the boss: after a tick of a debuff or a heal, as after a blow.
    static void ShowBossHealth(const ObjectControl& holder);

    // ---- Buffs ----

    /// A state that has just been applied to an actor.
    struct AppliedBuff {
        const Tables::BuffData& row;
        const Buff::State& state;
        Buff::State* stored;  ///< The same state in the actor's table; null for an instant buff.
        BUFF_STAT stat;
        bool isFirstStat;
        bool isNew;  ///< It replaced no state.
        float seconds;
    };

    /// Its icon, its mark on the gauge and its floating text.
    static void ShowBuff(ObjectControl& holder, const AppliedBuff& buff);
    static void HideGaugeMark(const ObjectControl& holder, const Tables::BuffData& row);
    /// Takes the state's icon, if it has one, off the hero's bar or the boss's.
    static void RemoveBuffIcon(const ObjectControl& holder, Buff::State& state);
    /// Redraws the stats on the HUD and the character panel after the holder has lost a buff.
    static void RefreshStats(const ObjectControl& holder);
    /// Floats the damage of a debuff or the heal of a buff.
    static void ShowBuffAmount(const ObjectControl& holder, const Tables::BuffData& row, double amount,
                               Ref<ObjectControl> caster);
};

}  // namespace vorlane
