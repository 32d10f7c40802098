// Neutral bodies of classes that are declared but not built yet.

#include "game/content/collections/CollectionPanels.h"

namespace vorlane {

void UICollectionStatus::RefreshRewardGrids() {}

}  // namespace vorlane
