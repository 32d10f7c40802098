// Neutral bodies of classes that are declared but not built yet.

#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/UICollection.h"

namespace vorlane {

void UICollectionStatus::RefreshRewardGrids() {}

void UICollection::RefreshMainCollectionNoti(bool force) {}

std::string UICollectionTitle::ReturnRetentionOptionTxt(const Tables::Collection_title* row) {
    return {};
}

}  // namespace vorlane
