// Neutral bodies of classes that are declared but not built yet.

#include "game/content/collections/CollectionBonus.h"

namespace vorlane {

void CollectionBonus::Invalidate() {}

}  // namespace vorlane
