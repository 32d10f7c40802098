#pragma once

namespace vorlane {

namespace Tables {
struct Skill;
}

/// How skills grow with their level.
class SkillLevelExt {
public:
    /// The skill's damage coefficient after `levelCount` level-ups.
    static float Growth(const Tables::Skill* skill, float levelCount);
};

}  // namespace vorlane
