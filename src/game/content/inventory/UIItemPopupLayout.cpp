#include "game/content/inventory/UIItemPopup.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Piece<UIItemPopup> UIItemPopup::Create(Under parent, std::string name, Pair2 position) {
    const Ref<UIItemPopup> popup =
        Theme::Frame(parent, std::move(name), {position, kSize}).Object()->Add<UIItemPopup>();
    popup->BuildLayout();
    return popup;
}

void UIItemPopup::BuildLayout() {
    TargetItem = ItemSlot::Create(this, "Item", {-112, 280});
    TargetItem->SetTouchable(false);
    CloseBtn = Theme::IconButton(this, "Close", "ui_close", {144, 312}, 40);

    constexpr Place kLeft{-80, 0, 152, 52};
    constexpr Place kRight{80, 0, 152, 52};
    const auto buttons = Theme::Group(this, "Buttons", {0, -304});
    const auto addSet = [&](const char* name) { return BtnObjList.emplace_back(Theme::Group(buttons, name).Hidden()); };
    EquipBtn = Theme::FaceButton(addSet("PutOn"), "Equip", "com_btn_009", "UI_INVENTORY_EQUIPED"_key, kRight);
    UnEquipBtn = Theme::FaceButton(addSet("TakeOff"), "UnEquip", "com_btn_010", "UI_INVENTORY_UNEQUIPED"_key, kRight);
    ReplaceBtn = Theme::MainButton(addSet("Replacing"), "Replace", "UI_INVENTORY_REPLACE"_key, kRight);
    const Ref<Node> useSet = addSet("Using");
    AllUseBtn = Theme::SecondButton(useSet, "UseAll", "UI_INVENTORY_USE_ALL"_key, kLeft);
    UseBtn = Theme::MainButton(useSet, "Use", "UI_INVENTORY_USE"_key, kRight);
    SellBtnObj =
        Theme::DangerButton(buttons, "SellOne", "UI_INVENTORY_SELL"_key, kLeft, CLICK(OnClickSellBtn)).Hidden();
}

}  // namespace vorlane
