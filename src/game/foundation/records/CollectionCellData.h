#pragma once

// The row records of the collection screens. A `slotState` holds a COLLECTION_STATE value.

#include "engine/Ref.h"
#include "game/foundation/records/ProgressEnums.h"
#include "widgets/IReuseCellData.h"

namespace vorlane {

class CollectionStatusSlot;
class UICollection_Enhance;
class UITwoCollections;

/// One member of a knowledge, memory or enhancement collection.
struct CollectionSlotCellData : IReuseCellData {
    COLLECTION_TYPE type = COLLECTION_TYPE::KNOWLEDGE;
    int key = 0;
    int slotState = -1;
    bool isCheckMark = false;  ///< Counts as collected.

    void Clear() override {
        SetIndex(0);
        key = 0;
        slotState = -1;
    }
};

/// A stage on the knowledge collection's world tab.
struct CollectionWorldCellData : IReuseCellData {
    int key = 0;  ///< The knowledge entry.
    int stageKey = 0;
    int slotState = -1;
};

/// A monster in the detail of such a stage.
struct CollectionWorldMonster : IReuseCellData {
    int monsterKey = 0;
};

/// A memory or truth combination.
struct CollectionDualCellData : IReuseCellData {
    Ref<UITwoCollections> parent;
    int key = 0;
    int slotState = -1;
    bool isSelect = false;
};

/// An enhancement collection.
struct CollectionEnhanceCellData : IReuseCellData {
    Ref<UICollection_Enhance> parent;
    int key = 0;
    int slotState = -1;
    int enhanceCount = 0;
    bool maxEnhance = false;
    bool isSelect = false;
};

/// A title.
struct CollectionTitleCellData : IReuseCellData {
    int key = 0;
    int slotState = -1;
    bool isSelect = false;
    COLLECTION_TITLE_TYPE type{};
};

/// A line of a title's detail.
struct CollectionTitleDetailCellData : IReuseCellData {
    int key = 0;
    int slotState = -1;
};

/// A bonus that a collection grants.
struct CollectionRetentionCellData : IReuseCellData {
    int key = 0;
    COLLECTION_TYPE collectionType = COLLECTION_TYPE::KNOWLEDGE;
};

/// A milestone reward of the collection status screen.
struct CollectionStatusRewardCellData : IReuseCellData {
    Ref<CollectionStatusSlot> parent;
    COLLECTION_TYPE maintype = COLLECTION_TYPE::KNOWLEDGE;
    int subtype = 0;
    COLLECTION_STATE slotState = COLLECTION_STATE::ING;

    /// Becomes the received form of `data`, at this record's own index.
    void GetRewardChangeData(const CollectionStatusRewardCellData& data) {
        parent = data.parent;
        maintype = data.maintype;
        subtype = data.subtype;
        slotState = COLLECTION_STATE::RECEIVED;
    }
};

}  // namespace vorlane
