#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// A page of help in the markup of HelpTextColor. The right column may be empty.
struct HelpPage {
    std::string left;
    std::string right;
};

/// Writes the help pages of the detailed stats, with the player's own numbers in them.
class StatHelp {
public:
    /// The id of the link to the rules of the caps.
    static constexpr std::string_view LINK_OVER = "over";

    // In percent.
    static constexpr float kCriticalCap = 500;
    static constexpr float kAttackSpeedCap = 930;
    static constexpr float kCooldownCap = 70;
    static constexpr float kResistCap = 80;
    static constexpr float kAttackDownCap = 0.6f * 100;
    static constexpr float kDefenceDownCap = 75;

    static HelpPage Resonance();
    static HelpPage Caps();
    static HelpPage Skill();
    static HelpPage StatEffects();
    static HelpPage AuxiliaryEffects();
    /// Shares the entries, in order, between two columns of about the same length.
    static HelpPage TwoColumns(std::string_view title, std::string_view intro, const std::vector<std::string>& entries);

    /// Of resonance, against an ordinary target.
    static float Amplification();
    /// On the damage of all the hero's skills.
    static float SkillMultiplier();
};

}  // namespace vorlane
