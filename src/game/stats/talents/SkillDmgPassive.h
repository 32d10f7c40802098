#pragma once

namespace vorlane {

/// The always-on skill that raises skill damage.
class SkillDmgPassive {
public:
    static bool IsPassive(int key);
    static void Invalidate();

    static double ApplyD(double damage);
};

}  // namespace vorlane
