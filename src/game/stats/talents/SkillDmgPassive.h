#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class Label;

namespace Tables {
struct Skill;
}

/// The one hero skill that is never equipped: owning it raises all skill damage outside the arena.
class SkillDmgPassive {
public:
    static constexpr int SKILL_KEY = 1120601;
    static constexpr float PER_LEVEL = 0.02f;

    static bool IsPassive(int key) { return key == SKILL_KEY; }
    static float PctFor(int level);
    /// The player's bonus, as a fraction.
    static float Pct();
    /// The same, but 0 in the arena.
    static float PctNow();
    /// Call when the skill is gained, levelled or reset.
    static void Invalidate();

    static double ApplyD(double damage);
    static std::int64_t Apply(std::int64_t damage);

    /// Words the caption of the skill panel's equip button.
    static void ApplyEquipButtonLabel(Ref<Label> label, int skillKey);
    static std::string RetentionText(int level);
    static std::string Desc(const Tables::Skill* tb, int level);
};

}  // namespace vorlane
