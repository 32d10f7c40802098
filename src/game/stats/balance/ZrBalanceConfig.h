#pragma once

#include <cstdint>
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The remotely tuned balance of the hero.
class ZrBalanceConfig {
public:
    static constexpr float AS_CAP = 9.3f;
    static constinit inline bool ForceHuntRules = false;
    static bool CapRules();
    static float DefAtkMul();
    static double ApplyAutoD(double damage);
    static double ApplySkillD(double damage);
    static void ApplyZrMuls(Ref<ObjectControl> attacker, std::int64_t& damage, bool fromSkill);
    static std::int64_t OnHit(Ref<ObjectControl> attacker, std::int64_t& damage, Ref<ObjectControl> victim,
                              bool fromSkill);
    static constexpr float CDR_CAP = 0.7f;
    static void ResetPool();
    static void InvalidateCaches();
};

}  // namespace vorlane
