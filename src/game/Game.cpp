#include "game/Game.h"

#include "art/Art.h"

namespace vorlane {

void InstallGame() {
    art::InstallArt();
}

}  // namespace vorlane
