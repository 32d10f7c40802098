#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class Collection_KnowledgeSlot;
class IconAmount;
class Label;
class Sprite;
struct CollectionEnhanceCellData;

namespace Tables {
struct Collection_Enhance;
}

/// One set of the enhancement collection: its members and what each must reach, its stats now and at the next level,
/// and the button that unlocks or enhances it.
class Collection_EnhanceSlot : public RecyclingCell {
public:
    static constexpr int MAX_MEMBERS = 8;

    static Ref<Collection_EnhanceSlot> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void ChangeItemSlotData();
    void ChangeSlotData();
    void SetRetentionOptionTxt();

    void OnClickSlot();
    void OnClickUnLockBtn();
    void OnClickEnhanceBtn();

    const Tables::Collection_Enhance* cominationTb = nullptr;
    std::shared_ptr<CollectionEnhanceCellData> data;
    int collectionGotcount = 0;
    std::int64_t needCost = 0;
    bool enoughGoods = false;
    bool isNotiActive = false;
    bool isNetworking = false;
    std::vector<Ref<Collection_KnowledgeSlot>> itemSlotList;

    Ref<Sprite> slotBg, unLockNotiImg, EnhanceNotiImg;
    Ref<Label> slotName, slotRetentionOptionTxt, slotNextRetentionOptionTxt, UseCostTxt;
    Ref<Node> UnLockObj, enhanceMaxObj, itemGrid;
    Ref<IconAmount> cost;
    Ref<Button> unLockBtn, EnhanceBtnObj;

private:
    void CompleteUnlock(double snapshot);
    void CompleteEnhance(double snapshot, int level, const std::string& before, const std::string& after);
    bool AllCollected() const;
};

}  // namespace vorlane
