#pragma once

#include <cstdint>
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

namespace Tables {
struct Stage;
}

/// The harder rules of the seventh world.
class World7Rules {
public:
    static bool InWorld7Now();
    static double ApplyMonsterTakenD(double damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                     Ref<ObjectControl> attacker);
    static std::int64_t ApplyMonsterTaken(std::int64_t damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                          Ref<ObjectControl> attacker);

    static std::string FxBaseName(const std::string& model);
    static double AttackMul(const Tables::Stage* stage, bool boss, Ref<ObjectControl> self);
};

}  // namespace vorlane
