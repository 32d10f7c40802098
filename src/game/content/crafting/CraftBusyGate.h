#pragma once

namespace vorlane {

/// Keeps the player on the crafting screen while a craft runs.
class CraftBusyGate {
public:
    /// Tells the player so, when one runs.
    static bool Block();
};

}  // namespace vorlane
