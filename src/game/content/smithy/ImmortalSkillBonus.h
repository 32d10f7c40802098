#pragma once

#include <cstdint>

namespace vorlane {

/// The bonus to all of the hero's skill damage that comes from owning an immortal weapon, worn or not.
class ImmortalSkillBonus {
public:
    static constexpr float PER_STEP = 0.2F;
    static constexpr int MAX_STEP = 10;

    /// Whether the item is an immortal weapon of the hero.
    static bool IsTarget(int key);

    /// The bonus of a weapon at that awakening step, as a fraction. Step 0 counts as step 1.
    static float PctFor(int awaken);

    /// The bonus of the best weapon owned. Asked on every hit, so it is worked out at most once a second.
    static float Pct();

    /// The damage with the bonus, which does not count in the arena.
    static std::int64_t Apply(std::int64_t damage);
    static double ApplyD(double damage);
};

}  // namespace vorlane
