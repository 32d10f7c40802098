// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/arcade/UIMiniGameHub.h"

namespace vorlane {

bool UIMiniGameHub::Busy() {
    return false;
}

}  // namespace vorlane
