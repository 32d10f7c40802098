#pragma once

#include <string>

namespace vorlane {

namespace Tables {
struct Skill;
}

/// Adds the cooldown to the description of a companion's skill.
class MercSkillCooldownText {
public:
    /// `desc` as it is for a skill without a cooldown.
    static std::string Append(const std::string& desc, const Tables::Skill* sk);
    static std::string Append(const std::string& desc, int skillKey);
};

}  // namespace vorlane
