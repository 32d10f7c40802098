#pragma once

#include <string>

namespace vorlane {

namespace Tables {
struct Skill;
}

/// A skill's cooldown in seconds, with what the hero's reductions make of it. Empty for no skill.
class SkillCoolText {
public:
    static constexpr const char* REDUCE_COLOR = "[ff5a4a]";

    /// "10(-1.5) → 8.5"
    static std::string Value(const Tables::Skill* skill);
    /// "10→8.5"
    static std::string Short(const Tables::Skill* skill);
};

/// The line that tells a skill's area of effect.
class SkillRangeText {
public:
    /// Empty for a skill without an area.
    static std::string Line(const Tables::Skill* skill);
    static std::string Append(std::string desc, const Tables::Skill* skill);
};

/// What a skill does, with the values of its owner's present level and awakening.
class SkillDescription {
public:
    /// For a skill of the hero, a mercenary or a pet, wherever it is shown. Empty for an unknown key.
    static std::string Full(int skillKey);
    /// For the skill panel's selected slot.
    static std::string Summary(const Tables::Skill& skill);
    /// For the skill panel's comparison of this level with the next.
    static std::string Detail(const Tables::Skill& skill, bool nextLevel);
};

}  // namespace vorlane
