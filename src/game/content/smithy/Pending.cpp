// Neutral bodies of classes that are declared but not built yet.

#include "game/content/smithy/SmithyEquipTabMemory.h"

namespace vorlane {

void SmithyEquipTabMemory::Reset() {}

}  // namespace vorlane
