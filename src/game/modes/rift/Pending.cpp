// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

std::string CrystalManager::HelpText() {
    return {};
}

}  // namespace vorlane
