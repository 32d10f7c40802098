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

protected:
    const Member& Traits() const override;
    Click PutInClick() override { return CLICK(OnClickEquipGem); }
    Click TakeOutOneClick() override { return CLICK(OnClickOneUnequipJewel); }
    Click CloseActionClick() override { return CLICK(OnClickCloseEquipJewelPanel); }
    std::string StoneStatText(const Tables::Jewel& row) const override;
};

}  // namespace vorlane
