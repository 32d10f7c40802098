#pragma once

namespace vorlane {

/// Remembers where the player was in the smithy.
class SmithyEquipTabMemory {
public:
    static void Reset();
};

}  // namespace vorlane
