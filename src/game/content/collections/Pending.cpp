// Neutral bodies of classes that are declared but not built yet.

#include "game/content/collections/CollectionPanels.h"

namespace vorlane {

void UICollectionStatus::RefreshRewardGrids() {}

std::string UICollectionTitle::ReturnRetentionOptionTxt(const Tables::Collection_title* row) {
    return {};
}

}  // namespace vorlane
