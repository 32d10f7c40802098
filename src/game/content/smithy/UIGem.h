#pragma once

#include "game/content/smithy/UISocketPanel.h"

namespace vorlane {

/// The smithy's page for gems, whose values are rolled as they go in.
class UIGem : public UISocketPanel {
public:
    static inline Ref<UIGem> Instance;

    void SetTargetItemInfo(const std::shared_ptr<InvenItem>& item) { ShowTarget(item); }
    void OnClickEquipGem() { PutIn(); }
    void OnClickOneUnequipJewel() { OpenTakeOut(); }
    void OnClickCloseEquipJewelPanel() { CloseActionPanel(); }
    void AddGemBuff(const ItemPtr& invenItem, int socketIndex) { ChangeWearerBuff(invenItem, socketIndex, true); }
    void RemoveGemBuff(const ItemPtr& invenItem, int socketIndex) { ChangeWearerBuff(invenItem, socketIndex, false); }
    /// Relabels the jewel tab; the strip already holds the awaken shortcut that the page would add.
    void SetupGemScreenTabs();

    // The page's own names for the shared widgets and state.
    std::vector<Ref<Node>>& TargetItemOptionObjList = TargetSocketObjList;
    std::vector<Ref<Label>>& TargetItemOptionTxtList = TargetJewelStatTxtList;
    std::vector<Ref<Sprite>>& TargetItemOptionIcon = TargetJewelImgList;
    std::vector<Ref<Node>>& GemItemLockImg = SocketLockImgList;
    std::vector<Ref<Node>>& SelectSlotImg = SelectObjList;
    Ref<Label>& TargetItemName = TargetNameTxt;
    Ref<Label>& TargetItemInfoTxt = TargetInfoTxt;
    const Tables::Item*& TargetItemTb = targetItemTb;
    const Tables::Jewel*& TargetJewel = targetJewel;

protected:
    const Member& Traits() const override;
    Click PutInClick() override { return CLICK(OnClickEquipGem); }
    Click TakeOutOneClick() override { return CLICK(OnClickOneUnequipJewel); }
    Click CloseActionClick() override { return CLICK(OnClickCloseEquipJewelPanel); }
    std::string StoneStatText(const Tables::Jewel& row) const override;
    void OnStart() override;
};

}  // namespace vorlane
