#pragma once

#include "engine/Ref.h"

namespace vorlane {

class MonsterControl;

/// The phases of the rift boss.
class CrystalBossPhaseControl {
public:
    /// The phase's factor on the stats of the rift boss; 1 for any other monster.
    static float StatMulOf(Ref<MonsterControl> m);
};

}  // namespace vorlane
