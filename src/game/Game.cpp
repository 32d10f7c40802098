#include "game/Game.h"

namespace vorlane {

void InstallGame() {}

}  // namespace vorlane
