#pragma once

#include <cstdint>

namespace vorlane {

/// The passives of costumes.
class CostumeSpecialEffects {
public:
    static void OnPlayerDealt(std::int64_t damage);
    static float GoblinTimerMul();
};

}  // namespace vorlane
