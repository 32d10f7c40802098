#pragma once

#include <cstdint>
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

namespace Tables {
struct BuffData;
}

/// What enchant options do to the status effects that their wearer causes.
class StatusEnchantMods {
public:
    static bool TryProc(const Tables::BuffData* row, Ref<ObjectControl> attacker);
    static float StunDurationMul(Ref<ObjectControl> attacker, Ref<ObjectControl> target);
    static std::int64_t ApplyDotBonus(std::int64_t value, const Tables::BuffData* row, Ref<ObjectControl> sender);
};

}  // namespace vorlane
