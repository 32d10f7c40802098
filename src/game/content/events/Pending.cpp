// Neutral bodies of classes that are declared but not built yet.

#include "base/Format.h"
#include "game/content/events/HalloweenDecor.h"

namespace vorlane {

void HalloweenDecor::OnMapShown(const Map& map) {}

}  // namespace vorlane
