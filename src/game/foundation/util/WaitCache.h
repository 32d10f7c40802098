#pragma once

#include "engine/Routine.h"

namespace vorlane {

/// Timed waits in steps of a twentieth of a second, which is how long effects and hit flashes last.
/// A Wait is a plain value that costs nothing to make, so none has to be kept.
class WaitCache {
public:
    static constexpr float QUANT = 0.05F;

    /// A wait in game time, rounded to the nearest step. A negative time counts as 0.
    static Wait Get(float seconds);
};

}  // namespace vorlane
