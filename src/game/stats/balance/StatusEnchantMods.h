#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

namespace Tables {
struct BuffData;
struct Skill;
}  // namespace Tables

/// What the status enchants of worn equipment do. A proc line has a chance to inflict its status on a hit;
/// a modifier line never fires, but makes its wearer's stuns longer or damage over time stronger.
class StatusEnchantMods {
public:
    static constexpr float STUN_DURATION_MUL_MAX = 3;
    static constexpr float DOT_DAMAGE_MUL_MAX = 3;
    static constexpr const char* CFG_PATH = "config/combat/enchantProcEnabled";

    static bool IsModifierRow(const Tables::BuffData* row);
    static bool IsProcRow(const Tables::BuffData* row);
    /// Whether an enchant line may fire on this attacker's hit.
    static bool TryProc(const Tables::BuffData* row, Ref<ObjectControl> attacker);
    /// Off until the server's answer to the one read that the first call starts.
    static bool ProcEnabled();

    static float StunDurationMul(Ref<ObjectControl> attacker, Ref<ObjectControl> target);
    /// The sum of the unit's stun modifiers, without bounds.
    static float StunDurationBonus(Ref<ObjectControl> unit);
    /// @param value one tick; negative for damage.
    static std::int64_t ApplyDotBonus(std::int64_t value, const Tables::BuffData* row, Ref<ObjectControl> sender);

    /// The buff's duration as the hero inflicts it: coloured when a bonus lengthens it.
    static std::string StunSecondsShown(const Tables::BuffData* row);
    // Both are empty without a bonus.
    static std::string StunBonusLine(const Tables::BuffData* row);
    static std::string StunPlusSecText(const Tables::BuffData* row, Ref<ObjectControl> unit);

    /// Who in the party casts the skill; empty for nobody.
    static Ref<ObjectControl> SkillOwnerUnit(const Tables::Skill* sk);
};

}  // namespace vorlane
