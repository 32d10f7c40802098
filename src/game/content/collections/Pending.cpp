// Neutral bodies of classes that are declared but not built yet.

#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/UICollection.h"

namespace vorlane {

void UICollectionStatus::RefreshRewardGrids() {}

void CollectionBonus::Invalidate() {}

double CollectionBonus::StatMul(BUFF_STAT stat, Ref<ObjectControl> target) {
    return 1;
}

std::string CollectionBonus::TagPart() {
    return {};
}

void UICollection::RefreshMainCollectionNoti(bool force) {}

bool CollectionBonus::On() {
    return false;
}

Event<>& CollectionBonus::Changed() {
    static Event<> changed;
    return changed;
}

std::string CollectionBonus::EffName() {
    return {};
}

std::string CollectionBonus::StatRowValue() {
    return {};
}

std::string UICollectionTitle::ReturnRetentionOptionTxt(const Tables::Collection_title* row) {
    return {};
}

}  // namespace vorlane
