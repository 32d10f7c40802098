#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// How many hits one cast of a skill lands, for the combat power.
/// The figures come from the table; what is measured in battle is only recorded in the preferences.
class MercSkillHitLearn {
public:
    static constexpr const char* PREF = "PV_MercSkillHits_";
    static constexpr const char* PREF_ZR = "PV_ZrSkillHits_";
    static constexpr int MAX_HITS = 30;
    /// Game seconds after a cast in which hits count towards it.
    static constexpr double WINDOW = 3;

    // Of a mercenary's skill, and of the hero's.
    static double Factor(int skillKey);
    static double ZrFactor(int skillKey) { return Factor(skillKey); }

    static void OnCast(int skillKey, Ref<ObjectControl> target);
    static void OnHit(Ref<ObjectControl> victim);
    static void OnZrCast(int skillKey, Ref<ObjectControl> target);
    static void OnZrHit(int skillKey, Ref<ObjectControl> victim);
};

}  // namespace vorlane
