/*
 * Binds the shared socket panel to jewels: the public handlers forward to the panel's actions, and
 * the Click overrides give those handlers back to the panel for its buttons.
 */
#pragma once

#include "game/content/smithy/UISocketPanel.h"

namespace vorlane {

/// The smithy's page for jewel sockets.
class UIJewel : public UISocketPanel {
public:
    static inline Ref<UIJewel> Instance;

    void SetJewelInfo(const std::shared_ptr<InvenItem>& item) { ShowTarget(item); }
    void OnClickEquipJewel() { PutIn(); }
    void OnClickUnEquipJewelOne() { OpenTakeOut(); }
    void OnClickCloseSetJewelPanel() { CloseActionPanel(); }
    // Adding and removing share one panel method and differ only in the last argument, true to add
    // and false to remove.
    void AddJewelBuff(const ItemPtr& invenItem, int socketIndex) { ChangeWearerBuff(invenItem, socketIndex, true); }
    void RemoveJewelBuff(const ItemPtr& invenItem, int socketIndex) { ChangeWearerBuff(invenItem, socketIndex, false); }

protected:
    const Member& Traits() const override;
    Click PutInClick() override { return CLICK(OnClickEquipJewel); }
    Click TakeOutOneClick() override { return CLICK(OnClickUnEquipJewelOne); }
    Click CloseActionClick() override { return CLICK(OnClickCloseSetJewelPanel); }
};

}  // namespace vorlane
