#pragma once

#include <cstdint>

namespace vorlane {

namespace Tables {
struct InGamePrice;
struct Skill;
}  // namespace Tables

/// What a skill's levels cost and give.
class SkillLevelExt {
public:
    /// After this many level-ups a hero skill grows by no more than GROWTH_OVER a level.
    static constexpr int OLD_CAP_STEPS = 49;
    static constexpr float GROWTH_OVER = 0.03f;

    static std::int64_t GoldOf(const Tables::InGamePrice* price);
    /// The skill's damage coefficient after `levelCount` level-ups.
    static float Growth(const Tables::Skill* skill, float levelCount);
    /// The capped growth of a hero skill.
    static float Growth(float coef, float add, float levelCount);
};

}  // namespace vorlane
