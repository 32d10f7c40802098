#pragma once

#include <cstdint>

namespace vorlane {

struct SkillInfo;

namespace Tables {
struct InGamePrice;
}

/// What a hero skill's next level and awakening cost, and whether the player can have them now. Both are paid in gold,
/// whatever goods their row names.
class SkillGrowth {
public:
    static constexpr int kLevelsPerAwakening = 10;

    static int LevelCap(const SkillInfo& skill);
    /// Null when the skill has no further level.
    static const Tables::InGamePrice* LevelPrice(const SkillInfo& skill);
    /// Null when it is fully awakened.
    static const Tables::InGamePrice* AwakenPrice(const SkillInfo& skill);

    static bool CanLevelUp(const SkillInfo& skill);
    static bool CanAwaken(const SkillInfo& skill);
};

}  // namespace vorlane
