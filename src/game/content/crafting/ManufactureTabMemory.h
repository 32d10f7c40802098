#pragma once

namespace vorlane {

/// Remembers where the player was in the crafting screens.
class ManufactureTabMemory {
public:
    static void Reset();
};

}  // namespace vorlane
