#pragma once

#include <memory>

#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class Label;
class Sprite;
class UICollectionTitle;
struct CollectionTitleCellData;

namespace Tables {
struct Collection_title;
}

/// One title of the list: its goal and how far the player has come, its stats, and the buttons to unlock and wear it.
class Collection_TitleSlot : public RecyclingCell {
public:
    static Ref<Collection_TitleSlot> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void ChangeSlotData();
    void ChangeItemSlotData() {}
    void SetRetentionOptionTxt();

    void OnClickSlot();
    void OnClickUnLockBtn();
    void OnClickChangeTitle();
    void OnClickUnEquipTitle();

    const Tables::Collection_title* titleTb = nullptr;
    std::shared_ptr<CollectionTitleCellData> data;
    Ref<UICollectionTitle> parent;
    int collectionGotcount = 0;

    Ref<Sprite> slotBg, unLockNotiImg;
    Ref<Label> slotName, slotRetentionOptionTxt, TitleConditionTxt, TitleCountTxt, TitleConditionPercentageTxt;
    Ref<Button> unLockBtn, equipBtnObj, changeBtnObj, unEquipBtnObj;

private:
    void AfterWearing();
};

}  // namespace vorlane
