// Neutral bodies of classes that are declared but not built yet.

#include "game/app/server/ResetManager.h"

namespace vorlane {

void ResetManager::CheckAndApplyReset(const std::function<void()>& onDone) {
    if (onDone) onDone();
}

}  // namespace vorlane
