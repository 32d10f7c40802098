#pragma once

#include <memory>
#include <vector>

#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class Collection_KnowledgeSlot;
class IconAmount;
class Label;
class Sprite;
class UITwoCollections;
struct CollectionDualCellData;

namespace Tables {
struct Collection_Combination;
}

/// One memory or truth: its members and which of them are known, its stats and its price.
class Collection_MemorySlot : public RecyclingCell {
public:
    static constexpr int MAX_MEMBERS = 8;

    static Ref<Collection_MemorySlot> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void ChangeSlotData();
    void ChangeItemSlotData();
    void SetRetentionOptionTxt();
    void OnClickSlot();
    void OnClickUnLockBtn();
    int Index() const { return m_index; }

    /// Fills member cells as the list and the information panel show them.
    static void FillMembers(const Tables::Collection_Combination& row,
                            const std::vector<Ref<Collection_KnowledgeSlot>>& cells, bool checked);

    int m_index = 0;
    const Tables::Collection_Combination* cominationTb = nullptr;
    std::shared_ptr<CollectionDualCellData> data;
    int collectionGotcount = 0;
    bool isUnLock = false;
    std::vector<Ref<Collection_KnowledgeSlot>> itemSlotList;

    Ref<Sprite> slotBg, unLockNotiImg;
    Ref<Label> slotName, slotRetentionOptionTxt;
    Ref<Node> completeImg, unLockBtnObj, itemGrid;
    Ref<IconAmount> unLockCost;
    Ref<Button> unLockBtn;
};

}  // namespace vorlane
