// Neutral bodies of classes that are declared but not built yet.

#include "game/app/services/PipBridge.h"

namespace vorlane {

void PipBridge::SetBlocked(std::string_view reason, bool on) {}

}  // namespace vorlane
