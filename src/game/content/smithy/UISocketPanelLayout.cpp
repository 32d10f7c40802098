/*
 * Builds the widgets of the three socket pages: the target item on the left, four slot rows beside
 * it, a footer of buttons and the action panel that starts hidden on top. The page's Member picks
 * the tab and decides whether the footer gets a save button, and the page's own click handlers are
 * bound where its steps differ. Texts that depend on the item or stone are created empty, and the
 * widgets are kept in fields through which the rest of the class reaches them.
 */
#include "engine/Node.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/UISocketPanel.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr float kItemX = -232;
// Places give centres, not corners, so the slot column runs from 116 - 212 = -96 to 116 + 212 =
// 328.
constexpr float kSlotsX = 116;
constexpr Vec2 kRowSize{424, 76};
constexpr float kFirstRowY = 176;
// Row height 76 plus a gap of 8, which puts the four rows at 176, 92, 8 and -76.
constexpr float kRowStep = 84;
constexpr int kRows = 4;
constexpr float kFooterY = -256;
constexpr float kFooterGap = 8;
constexpr float kTakeOutAllWidth = 168;
constexpr float kTakeOutWidth = 128;

constexpr Vec2 kActionSize{440, 440};
constexpr int kCostRows = 2;

}  // namespace

// The slot and cost lists are appended to and not cleared first, so this must run once per panel;
// a second run would shift new rows to index 4 and up.
void UISocketPanel::BuildLayout() {
    const Member& member = Traits();
    // A kind other than Socket or Gem falls through to the rune tab.
    const Ref<Node> window = BuildPage(member.kind == EquipSlotUnlock::Kind::Socket ? kJewelTab
                                       : member.kind == EquipSlotUnlock::Kind::Gem  ? kGemTab
                                                                                    : kRuneTab);

    // The target item.
    Theme::Inset(window, "ItemBack", {kItemX, -36, 224, 520});
    TargetItem = ItemSlot::Create(window, "TargetItem", {kItemX, 160}, 112);
    TargetNameTxt = Theme::Heading(window, "TargetNameTxt", "", {kItemX, 80, 208, 40}).Lines(2);
    TargetInfoTxt = Theme::Paragraph(window, "TargetInfoTxt", "", {kItemX, -96, 200, 300}).Font(16);

    // The slots.
    for (int i = 0; i < kRows; ++i) {
        // Each pass adds one entry to every per-slot list, so index i means the same row in all of
        // them and in the click bound below.
        const float y = kFirstRowY - i * kRowStep;
        const auto row = Theme::Card(window, "Slot" + std::to_string(i), {kSlotsX, y, kRowSize.x, kRowSize.y});
        Theme::Clickable(row, CLICK(OnClickJewelSocket, i));
        TargetSocketObjList.push_back(row);
        Theme::Image(row, "SocketBack", "item_select", {-166, 0, 60, 60}).Tint(Theme::kMuted);
        TargetJewelImgList.push_back(Theme::Icon(row, "StoneImg", "", {-166, 0}, 52).Hidden());
        // The lock starts visible while the stone, effect, arrow and selection frame start hidden,
        // so a row looks locked until it is refreshed.
        SocketLockImgList.push_back(Theme::Icon(row, "LockImg", "ui_lock", {-166, 0}, 40));
        TargetJewelEffObjList.push_back(Theme::Effect(row, "SocketFx", "burst", {-166, 0, 96, 96}).Hidden());
        TargetJewelStatTxtList.push_back(Theme::Body(row, "SlotTxt", "", {36, 0, 300, 64}).Left().Font(18).Lines(2));
        SocketArrowObjList.push_back(Theme::Icon(row, "Arrow", "ui_guide_arrow", {192, 0}, 28).Turned(90).Hidden());
        SelectObjList.push_back(
            Theme::Image(row, "Select", "item_select", {0, 0, kRowSize.x + 4, kRowSize.y + 4}).Hidden());
    }

    // The jewel page has a save button besides; the longest caption, to take out all, keeps the widest place.
    const bool saves = member.kind == EquipSlotUnlock::Kind::Socket;
    const float left = kSlotsX - kRowSize.x / 2;
    const Place takeOutAll =
        saves ? Place{left + kTakeOutAllWidth / 2, kFooterY, kTakeOutAllWidth, 56} : Place{40, kFooterY, 224, 56};
    // With the save button the three places fill the column exactly: -96 to 72, 80 to 208, and 216
    // to 328.
    const float takeOutX = left + kTakeOutAllWidth + kFooterGap + kTakeOutWidth / 2;
    const Place takeOut = saves ? Place{takeOutX, kFooterY, kTakeOutWidth, 56} : Place{240, kFooterY, 160, 56};
    AllUnequipBtn = Theme::SecondButton(window, "AllUnequipBtn", "UI_JEWEL_ALL_UNEQUIP"_key, takeOutAll,
                                        CLICK(OnClickAllUnequipJewel));
    AllUnequipTxt = AllUnequipBtn->label;
    UnequipBtn =
        Theme::PlainButton(window, "UnequipBtn", "UI_JEWEL_UNEQUIP_BTN"_key, takeOut, TakeOutOneClick()).Hidden();
    UnequipTxt = UnequipBtn->label;
    if (saves) {
        // What the other two buttons and two gaps leave over: 424 - 168 - 128 - 16 = 112.
        const float saveWidth = kRowSize.x - kTakeOutAllWidth - kTakeOutWidth - 2 * kFooterGap;
        // SaveBtn and SaveTxt are assigned on the jewel page alone, so shared code must test them
        // before use.
        SaveBtn = Theme::MainButton(window, "SaveBtn", "UI_JEWEL_SAVE_BTN"_key,
                                    {kSlotsX + kRowSize.x / 2 - saveWidth / 2, kFooterY, saveWidth, 56},
                                    CLICK(OnClickSaveJewel));
        SaveTxt = SaveBtn->label;
    }

    // The action panel, over the slots.
    SetJewelObj = Theme::Group(window, "SetJewelObj", {kSlotsX, -4});
    // The dim layer takes the same close click as the corner button, so a tap beside the frame
    // also closes the panel.
    Theme::Dim(SetJewelObj, CloseActionClick())->SetOpacity(0);
    const auto frame = Theme::Frame(SetJewelObj, "Frame", {Vec2::Zero, kActionSize});
    UiParts::CornerClose(frame, CloseActionClick());
    EquipJewelImgGroup = Theme::Group(frame, "StoneGroup", {0, 120});
    EquipJewelImg = Theme::Icon(EquipJewelImgGroup, "EquipJewelImg", "", {-150, 0}, 80);
    EquipJewelTitleTxt = Theme::Heading(EquipJewelImgGroup, "EquipJewelTitleTxt", "", {40, 24, 272, 36}).Left();
    EquipJewelStatTxt = Theme::Body(EquipJewelImgGroup, "EquipJewelStatTxt", "", {40, -24, 272, 64}).Left().Font(18);
    SetJewelSysMsgTxt = Theme::Body(frame, "SetJewelSysMsgTxt", "", {0, 8, 392, 64});
    UnequipAllJewelSysMsgTxt =
        Theme::Body(frame, "UnequipAllJewelSysMsgTxt", "UI_JEWEL_ALL_UNEQUIP_SYS"_key, {0, 72, 392, 96});
    for (int i = 0; i < kCostRows; ++i) {
        const auto cost =
            Theme::Amount(frame, "Cost" + std::to_string(i), "goods_gold", "", {0, -64 - i * 40, 240, 36});
        costRows.push_back(cost);
        costIcons.push_back(cost->icon);
        costTxts.push_back(cost->label);
    }
    // An alias of the first cost row's icon, not a widget of its own; changing one changes the
    // other.
    EquipJewelCostImg = costIcons.front();
    // The put-in and take-out buttons share one place, so only one of them may be shown at a time.
    EquipedBtnObj = Theme::MainButton(frame, "EquipBtn", "UI_JEWEL_EQUIP_BTN"_key, {0, -172, 240, 64}, PutInClick());
    EquipJewlPanelUnEquipBtn = Theme::MainButton(frame, "UnequipBtn", "UI_JEWEL_UNEQUIP_BTN"_key, {0, -172, 240, 64},
                                                 CLICK(OnClickUnEquipJewel));
    UnEquipedBtnObj = EquipJewlPanelUnEquipBtn->node;
    SetJewelObj->SetActive(false);
}

}  // namespace vorlane
