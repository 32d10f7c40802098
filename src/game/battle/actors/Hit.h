#pragma once

#include <cstdint>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// One blow that has got past the victim's defence: the steps that normal attacks and skills share from there on.
class Hit {
public:
    /// A random factor within one percent of 1.
    static float RollSpread();
    /// The share of a blow that gets through the victim's defence.
    /// @param heroScale against a hero, the defence that would halve the blow. @param heroFloor the least share then.
    static float DefenseFactor(ObjectControl& victim, float heroScale, float heroFloor);

    /// Applies the arena's scales and the hero's balance to `mitigated`, and reports the hit to the damage meter.
    Hit(Ref<ObjectControl> attacker, Ref<ObjectControl> victim, double mitigated, bool isSkill);

    /// Counts the hit towards the boss challenge instead of taking health. Gives the amount counted.
    std::int64_t CountForChallenge() const;
    void TakeHealth() const;
    /// Floats the number over the victim, with the resonance part apart.
    void ShowNumber(CRITICAL_TYPE critical, SKILLPROPERTILS element, int elementBonus) const;

    /// Makes the blow take exactly `amount`, and show that over the victim.
    void FixAt(std::int64_t amount);

    /// What the victim loses. Changing it does not change the number shown; FixAt changes both.
    std::int64_t damage = 0;

private:
    Ref<ObjectControl> attacker;
    Ref<ObjectControl> victim;
    double raw = 0;  ///< Before saturation to 64 bits.
    // As displayed: doubled on a stunned challenge boss.
    double shown = 0;
    std::int64_t shownDamage = 0;
    std::int64_t resonance = 0;
};

}  // namespace vorlane
