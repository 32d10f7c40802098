#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/content/smithy/SocketRules.h"
#include "game/content/smithy/UISmithy.h"
#include "game/foundation/records/ItemEnums.h"
#include "widgets/Click.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class Sprite;
class UiEffect;
namespace Tables {
struct Item;
struct Jewel;
}  // namespace Tables

/// The page shared by the three socket pages: the target item with its slots, one selected at a time, and the
/// panel that puts a stone in or takes stones out. Each page gives its own slot list, texts and order of steps.
class UISocketPanel : public UISmithy {
public:
    /// What tells one socket page from another.
    struct Member {
        EquipSlotUnlock::Kind kind;
        JEWEL_TYPE stoneType;
        FULL_POPUP_TYPE popupType;
        std::string_view title;
        std::string_view fitRefusal;
        std::string_view emptySlot;
        std::string_view equipText, unequipText, socketText;
        std::string_view equipSuccess, unequipSuccess;
        std::string_view wrongKind, noSlotToPutIn, noSlotToTakeOut;
        std::string_view checkpoint;
        /// What the log says when the put-in finds no row for the item, or no price row for the stone.
        std::string_view missingItemLog, missingPriceLog;
        /// The guide's sub-kinds of its EQUIPMENT count, for the hero's, a mercenary's and the pet's gear.
        int guideBase;
        /// The stone must be in the bag before it goes in, and the price is charged after the item is saved.
        bool jewelOrder;
    };

    void PopupOpen() override;
    void PopupClose() override;
    void Init(int topTab, int sideTab) override;

    /// Shows an item as the target; null empties the page.
    void ShowTarget(const std::shared_ptr<InvenItem>& item);
    /// The bag's equip button: the stone to put in, or to take out when the selected slot holds it.
    void ChangeJewel(const std::shared_ptr<InvenJewel>& jewel);
    /// A tap on slot row `index`, or on the rebound back and close buttons while it is selected.
    void OnClickJewelSocket(int index);
    bool isEquip(int jewelKey) const override;
    bool isEmpty() const override;
    /// The target has slots of the page's kind, and one of them is selected.
    bool SocketInRange() const;
    void LeaveSocketMode() override;

    /// Opens the action panel for a stone, to put it in, to take it out, or to take out all.
    void SetEquipJewelPanel(const Tables::Jewel* row, bool isEquip, bool isAll);
    /// Puts the action panel's stone into the selected slot.
    void PutIn();
    /// Opens the action panel to take out the selected slot's stone.
    void OpenTakeOut();
    /// Takes out the selected slot's stone, or every stone in take-out-all mode.
    void OnClickUnEquipJewel();
    void OnClickAllUnequipJewel();
    /// The jewel page's save button: makes sure of the sockets as they are now, on the device and in the cloud.
    void OnClickSaveJewel();
    void CloseActionPanel();
    /// The end of the action panel's fade.
    void HideActionPanel();

    /// The back button and the bag's close button close the full-screen popup again.
    static void RestoreBackBtnBinding();

    const Tables::Jewel* targetJewel = nullptr;
    const Tables::Item* targetItemTb = nullptr;
    bool isAllUnequip = false;
    bool isNetworking = false;

    // The widgets, by slot.
    Ref<ItemSlot> TargetItem;
    Ref<Label> TargetNameTxt, TargetInfoTxt;
    std::vector<Ref<Node>> TargetSocketObjList, SelectObjList, SocketLockImgList, SocketArrowObjList;
    std::vector<Ref<Sprite>> TargetJewelImgList;
    std::vector<Ref<Label>> TargetJewelStatTxtList;
    std::vector<Ref<UiEffect>> TargetJewelEffObjList;
    Ref<Button> AllUnequipBtn, SaveBtn, UnequipBtn;
    Ref<Label> AllUnequipTxt, SaveTxt, UnequipTxt;
    // The action panel.
    Ref<Node> SetJewelObj, EquipJewelImgGroup;
    Ref<Label> SetJewelSysMsgTxt, UnequipAllJewelSysMsgTxt, EquipJewelTitleTxt, EquipJewelStatTxt, EquipJewelCostTxt;
    Ref<Sprite> EquipJewelImg, EquipJewelCostImg;
    Ref<Node> EquipedBtnObj, UnEquipedBtnObj;
    /// The action panel's take-out button, off while a take-out is under way.
    Ref<Button> EquipJewlPanelUnEquipBtn;

protected:
    virtual const Member& Traits() const = 0;
    /// The page's own handler of the action panel's put-in button.
    virtual Click PutInClick() = 0;
    /// The page's own handler of the take-out button of one slot.
    virtual Click TakeOutOneClick() = 0;
    virtual Click CloseActionClick() = 0;
    /// The stone's effect, as the action panel describes it.
    virtual std::string StoneStatText(const Tables::Jewel& row) const;

    void BuildLayout() override;  // UISocketPanelLayout.cpp
    void OnStart() override;

    using ItemPtr = std::shared_ptr<InvenItem>;
    /// Lays the stone of slot `index` on or off its wearer. Done before the slot changes when taking off.
    void ChangeWearerBuff(const ItemPtr& item, int index, bool add);

private:
    void ShowSlotRow(int index);
    void RefreshButtons();
    void BindBackToSlot(int index);
    Routine BackBtnReset();
    Routine JewelEffectOn(int socketIndex);
    void ShowCosts(const SocketRules::Bill& bill);
    void FinishPutIn(const ItemPtr& item, int index, std::int64_t powerBefore);
    void TakeOutOne(const ItemPtr& item);
    void TakeOutAll(const ItemPtr& item);
    void Release();

    bool actionPanelUp = false;
    std::vector<Ref<Node>> costRows;
    std::vector<Ref<Sprite>> costIcons;
    std::vector<Ref<Label>> costTxts;
};

}  // namespace vorlane
