#pragma once

#include "engine/render/Material.h"

namespace vorlane::art {

/// The materials that vertex-coloured models share.
struct Materials {
    /// Lit, with a rim that lifts a figure off the ground.
    static const MaterialPtr& Figure();
    /// Lit, for what stands on a map.
    static const MaterialPtr& Scenery();
};

}  // namespace vorlane::art
