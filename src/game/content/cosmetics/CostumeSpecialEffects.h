#pragma once

#include <string>
#include <vector>

#include <cstdint>

namespace vorlane {

/// The passives of costumes.
class CostumeSpecialEffects {
public:
    static void OnPlayerDealt(std::int64_t damage);
    static float GoblinTimerMul();

    /// The costume's special effects in words.
    static std::vector<std::string> Lines(int costumeKey);
};

}  // namespace vorlane
