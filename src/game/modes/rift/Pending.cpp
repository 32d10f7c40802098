// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/rift/CrystalGhosts.h"

namespace vorlane {

void CrystalGhosts::Prefetch(Ref<CrystalManager> /*cm*/) {}

Ref<CrystalGhosts> CrystalGhosts::Spawn(Ref<CrystalManager> /*cm*/, Ref<MonsterControl> /*boss*/) {
    return nullptr;
}

}  // namespace vorlane
