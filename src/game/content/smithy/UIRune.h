#pragma once

#include "game/content/smithy/UISocketPanel.h"

namespace vorlane {

/// The smithy's page for runes, whose values are fixed by their kind.
class UIRune : public UISocketPanel {
public:
    static inline Ref<UIRune> Instance;

    void SetJewelInfo(const std::shared_ptr<InvenItem>& item) { ShowTarget(item); }
    void OnClickEquipJewel() { PutIn(); }
    void OnClickOneUnequipJewel() { OpenTakeOut(); }
    void OnClickCloseEquipJewelPanel() { CloseActionPanel(); }
    void AddRuneBuff(const ItemPtr& invenItem, int socketIndex) { ChangeWearerBuff(invenItem, socketIndex, true); }
    void RemoveRuneBuff(const ItemPtr& invenItem, int socketIndex) { ChangeWearerBuff(invenItem, socketIndex, false); }

    // The page's own names for the shared widgets and state.
    std::vector<Ref<Node>>& TargetItemOptionObjList = TargetSocketObjList;
    std::vector<Ref<Label>>& TargetItemOptionTxtList = TargetJewelStatTxtList;
    std::vector<Ref<Sprite>>& SocketItemJewelImg = TargetJewelImgList;
    std::vector<Ref<Node>>& SocketItemLockImg = SocketLockImgList;
    std::vector<Ref<Node>>& SelectSlotImg = SelectObjList;
    Ref<Label>& TargetItemName = TargetNameTxt;
    Ref<Label>& TargetItemInfoTxt = TargetInfoTxt;
    const Tables::Item*& TargetItemTb = targetItemTb;
    const Tables::Jewel*& TargetJewel = targetJewel;

    /// The rune's name, or its key's digits when it has no row.
    static std::string RuneNameSafe(int jewelKey);

protected:
    const Member& Traits() const override;
    Click PutInClick() override { return CLICK(OnClickEquipJewel); }
    Click TakeOutOneClick() override { return CLICK(OnClickOneUnequipJewel); }
    Click CloseActionClick() override { return CLICK(OnClickCloseEquipJewelPanel); }
};

}  // namespace vorlane
