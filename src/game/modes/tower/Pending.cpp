// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

bool InfiniteTower::Active() {
    return false;
}

}  // namespace vorlane
