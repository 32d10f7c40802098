// Neutral bodies of classes that are declared but not built yet.

#include "game/ui/hud/HudProfileImage.h"

namespace vorlane {

void HudProfileImage::Ensure() {}

}  // namespace vorlane
