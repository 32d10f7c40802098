#include "art/Art.h"

#include "art/effects/Effects.h"
#include "art/maps/Maps.h"

namespace vorlane::art {

void InstallArt() {
    Maps::Install();
    Effects::Install();
}

}  // namespace vorlane::art
