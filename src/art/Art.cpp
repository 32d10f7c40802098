/*
 * Installs the art layer's templates in four steps: maps, season props, effects, then figures.
 */
#include "art/Art.h"

#include "art/effects/Effects.h"
#include "art/figures/Figures.h"
#include "art/maps/Maps.h"
#include "art/maps/SeasonProps.h"

namespace vorlane::art {

void InstallArt() {
    Maps::Install();
    SeasonProps::Install();
    Effects::Install();
    Figures::Install();
}

}  // namespace vorlane::art
