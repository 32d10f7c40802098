#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/records/ItemEnums.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class ItemSlot;
struct InvenCostume;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;

/// Shows one thing in detail, with the buttons that fit the place it was opened from. It is a panel inside another
/// screen, which shows and hides it and binds its buttons.
class UIItemPopup : public Component {
public:
    static constexpr Vec2 kSize{352, 688};

    static Piece<UIItemPopup> Create(Under parent, std::string name, Pair2 position);

    void SetInfo(const std::shared_ptr<InvenItem>& item, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenCostume>& costume, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenMaterial>& material, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenUseItem>& useItem, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenPiece>& piece, ITEM_POPUP_TYPE type);
    /// Chooses a jewel's buttons by the socket that is selected.
    void JewelCheck(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type);

    // ---- Selling what is shown (UIItemPopupSale.cpp) ----

    /// Asks first.
    void OnClickSellBtn();
    /// A stack keeps one copy, and any that are reserved.
    void SellItem();
    /// The whole stack.
    void SellMaterial();

    ITEM_POPUP_TYPE openPopupType = ITEM_POPUP_TYPE::INVENTORY;
    Ref<ItemSlot> TargetItem;
    /// The sets of buttons: put on, take off, replace, use.
    std::vector<Ref<Node>> BtnObjList;
    Ref<Node> SellBtnObj;
    // The screen around the panel binds these.
    Ref<Button> CloseBtn, EquipBtn, UnEquipBtn, ReplaceBtn, UseBtn, AllUseBtn;

private:
    void BuildLayout();  // UIItemPopupLayout.cpp
    void CloseHostPanel() const;
};

}  // namespace vorlane
