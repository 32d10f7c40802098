/*
 * Runs the socket pages: it shows the chosen item with its slots, lets one slot be selected, and
 * puts stones in or takes them out for a price. A tap on a slot sets SelectSocket, a stone chosen
 * in the bag opens the action panel with its cost, and the panel's buttons lead to PutIn or the
 * take-outs. Those change the slot and the wearer's buffs, hand the item to NetworkManager and
 * redraw from its callback. Buffs come off before a slot is overwritten and go on after it is
 * filled. What differs between the pages comes from Traits.
 */
#include "game/content/smithy/UISocketPanel.h"

#include "base/Format.h"
#include "engine/Node.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiScreen.h"

namespace vorlane {

namespace {

using Kind = EquipSlotUnlock::Kind;

// Used for both fading in and fading out of the action panel; HideActionPanel runs when the fade
// out ends.
constexpr float kFadeSeconds = 0.1f;
// How long the burst over a filled slot stays shown before JewelEffectOn hides it.
constexpr float kEffectSeconds = 1;
/// What the bag is told of the stones that go in and come out: anything but the crafting's reason.
constexpr std::string_view kReason = "socket";

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

// Only gems are tinted by their key; other stones keep their icon's own colours.
bool ShowsOnStone(const Tables::Jewel& row) {
    return row.JewelType == ToInt(JEWEL_TYPE::GEM);
}

// Wraps the amount in a colour tag: green when the balance covers it, an exact match included, red
// when it falls short or there is no balance for those goods. With 2000 held, 1500 gives
// "[00FF00]1,500[-]".
std::string CostText(std::int64_t amount, int goods) {
    const std::optional<std::int64_t> held = SocketRules::Balance(goods);
    const bool short_ = !held || *held < amount;
    return Format("{1}{0:#,0}[-]", amount, short_ ? "[FF0000]" : "[00FF00]");
}

// Goods without a table row give an empty icon name rather than a null access.
std::string GoodsIcon(int goods) {
    const Tables::Goods* row = Tables::Goods::Get(goods);
    return row ? row->GoodsIcon : std::string();
}

}  // namespace

// ---- Opening and closing ----

void UISocketPanel::OnStart() {
    UISmithy::OnStart();
    CloseActionPanel();
}

void UISocketPanel::PopupOpen() {
    // Cleared before the bag opens, so that no selection from an earlier visit is still in force
    // while the page fills.
    SelectSocket = -1;
    UiManager::Instance->PopupType = Traits().popupType;
    RefreshAwakenTabLock();
    SetActiveChildObj(true);
    SetShown(SetJewelObj, false);
    for (const Ref<Node>& arrow : SocketArrowObjList) SetShown(arrow, false);
    for (const Ref<Node>& mark : SelectObjList) SetShown(mark, false);
    // The bag reloads every owned list when it opens, so it must open on the equipment, whose tab click chooses the
    // target again from the new lists.
    OpenBagBeside();
    SmithyEquipTabMemory::Open();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    // Runs last, since it shows whichever target the bag's opening has left in TargetInvenItem.
    Init(0, 0);
}

void UISocketPanel::PopupClose() {
    // Taken first, while the bag is still open beside the page; CloseBagBeside comes at the very
    // end.
    SmithyEquipTabMemory::SaveScroll();
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (bag && !bag->EtcTabObjList.empty() && bag->EtcTabObjList.front()) {
        // Selecting a jewel slot turns this tab off, and the page can close with the slot still
        // selected, so the tab is turned on again here or the bag would keep it dead.
        if (const Ref<Button> tab = bag->EtcTabObjList.front()->Parent()->Get<Button>()) tab->SetInteractable(true);
    }
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    CloseActionPanel();
    // The close and back buttons outlive this page, so they must not keep a handler that deselects
    // one of its slots.
    RestoreBackBtnBinding();
    SetActiveChildObj(false);
    CloseBagBeside();
}

void UISocketPanel::Init(int topTab, int sideTab) {
    UISmithy::Init(topTab, sideTab);
    ShowTarget(TargetInvenItem);
}

// ---- The target and its slots ----

void UISocketPanel::ShowTarget(const ItemPtr& item) {
    const Kind kind = Traits().kind;
    CloseActionPanel();
    if (!item) {
        TargetInvenItem = nullptr;
        targetItemTb = nullptr;
        TargetItem->SetEmpty();
        EquipSlotMods::ShowTargetBadge(TargetItem, nullptr);
        TargetNameTxt->SetText("");
        TargetInfoTxt->SetText("");
        for (const Ref<Node>& row : TargetSocketObjList) SetShown(row, false);
    } else {
        TargetInvenItem = item;
        // Done before the texts and slots are read, and only for gems and runes.
        if (kind != Kind::Socket) UIEnhancement::CheckItemComponent(item);
        TargetItem->SetAwakenStarPosOverride(-25, 18);
        TargetItem->SetItemInfo(item);
        EquipSlotMods::ShowTargetBadge(TargetItem, item);
        targetItemTb = Tables::Item::Get(item->ItemKey);
        TargetNameTxt->SetText(targetItemTb ? Text(targetItemTb->ItemName) : "");

        std::string info = Utility::FmtSafe(Text("UI_MANUFACTURING_GRADE_TITLE"), UIInventory::GetItemGradeText(item));
        for (const std::string& line : UIInventory::GetItemAbilityText(item)) info += "\n" + line;
        // The stone lines serve twice: they are added to the info text, and for gems and runes
        // line i also becomes the text of slot i.
        const UIInventory::Lines stones = kind == Kind::Socket ? UIInventory::GetItemJewelText(item)
                                          : kind == Kind::Gem  ? UIInventory::GetItemGemOptionTxt(item)
                                                               : UIInventory::GetItemRuneOptionText(item);
        for (const std::string& line : stones) info += "\n" + line;
        TargetInfoTxt->SetText(info);
        for (int i = 0; i < std::ssize(TargetSocketObjList); ++i) {
            ShowSlotRow(i);
            // Jewel slots have had their text from ShowSlotRow. The other kinds take it here, but
            // only for filled slots, so the prompt on an empty slot is not overwritten.
            if (kind != Kind::Socket && i < std::ssize(stones) && SocketRules::SlotValue(*item, kind, i) > 0) {
                TargetJewelStatTxtList.at(i)->SetText(stones.at(i));
            }
        }
    }
    SelectSocket = -1;
    for (const Ref<Node>& mark : SelectObjList) SetShown(mark, false);
    // Follows the reset of SelectSocket, so the button for a single removal goes away together
    // with the selection.
    RefreshButtons();
    RestoreBackBtnBinding();
}

// Needs a target item, which it dereferences unchecked. Rows past the item's slot count are
// hidden; the rest show as locked, empty or filled.
void UISocketPanel::ShowSlotRow(int index) {
    const Kind kind = Traits().kind;
    const InvenItem& item = *TargetInvenItem;
    const bool exists = index < SocketRules::SlotCount(item, kind);
    SetShown(TargetSocketObjList.at(index), exists);
    SetShown(SocketArrowObjList.at(index), false);
    SetShown(SelectObjList.at(index), false);
    if (!exists) return;

    const int value = SocketRules::SlotValue(item, kind, index);
    // A negative value marks a locked slot. An empty slot also shows as locked while the item's
    // count is below 1, but a filled one still shows its stone.
    const bool locked = value < 0 || (value == 0 && item.Count < 1);
    SetShown(SocketLockImgList.at(index), locked);
    SetShown(TargetJewelImgList.at(index), !locked && value > 0);
    if (locked) return TargetJewelStatTxtList.at(index)->SetText("");
    SetShown(SocketArrowObjList.at(index), true);
    if (value == 0) return TargetJewelStatTxtList.at(index)->SetText(Text(Traits().emptySlot));

    const Tables::Jewel* stone = Tables::Jewel::Get(value);
    if (!stone) return;
    TargetJewelImgList.at(index)->SetSprite(stone->JewelIcon);
    TargetJewelImgList.at(index)->SetColor(ShowsOnStone(*stone) ? GemTint::Of(stone->key) : Color::White);
    // Only jewels get their text here, from the largest coefficient as a percentage: 0.12 is shown
    // as 12. ShowTarget writes the lines of gems and runes.
    if (kind == Kind::Socket) {
        if (const Tables::BuffData* buff = Tables::BuffData::Get(stone->JewelryBuff);
            buff && !buff->coefficientMax.empty()) {
            TargetJewelStatTxtList.at(index)->SetText(
                Utility::FmtSafe(Text(stone->Jeweldescription), buff->coefficientMax.front() * 100));
        }
    }
}

// Removing all depends on any slot being filled, whereas the single removal and saving depend on
// the selected slot alone. Call it after each change of target or selection.
void UISocketPanel::RefreshButtons() {
    const bool anyFilled = TargetInvenItem && SocketRules::AnyFilled(*TargetInvenItem, Traits().kind);
    AllUnequipBtn->SetGreyed(!anyFilled);
    const bool filled = TargetInvenItem && SocketRules::SlotValue(*TargetInvenItem, Traits().kind, SelectSocket) > 0;
    SetShown(UnequipBtn, filled);
    if (SaveBtn) SaveBtn->SetGreyed(!filled);
}

void UISocketPanel::OnClickSaveJewel() {
    // Enabled only while the selected socket holds a stone, as the button is.
    if (!SocketInRange() || SocketRules::SlotValue(*TargetInvenItem, Traits().kind, SelectSocket) <= 0) return;
    // The item is handed over before the checkpoint is committed, and the toast comes last.
    NetworkManager::Instance()->RenewalEquipItem(TargetInvenItem);
    SaveCheckpoint::Commit(std::string(Traits().checkpoint));
    UISystem::Toast("UI_JEWEL_SAVED");
}

// ---- Selecting a slot ----

bool UISocketPanel::isEquip(int jewelKey) const {
    // Without a valid selection the answer is false for every key, 0 included. So isEmpty is false
    // too when no slot is selected: it means a selected slot that holds nothing.
    if (!SocketInRange()) return false;
    return SocketRules::SlotValue(*TargetInvenItem, Traits().kind, SelectSocket) == jewelKey;
}

bool UISocketPanel::isEmpty() const {
    return isEquip(0);
}

bool UISocketPanel::SocketInRange() const {
    return TargetInvenItem && SelectSocket >= 0 &&
           SelectSocket < SocketRules::SlotCount(*TargetInvenItem, Traits().kind);
}

void UISocketPanel::LeaveSocketMode() {
    // Tapping the selected index again takes the deselecting branch, which also resets the bag and
    // the back buttons. Does nothing without a selection.
    if (SelectSocket >= 0) OnClickJewelSocket(SelectSocket);
}

// Toggles the selection: a new slot is marked and the bag goes to its stones, the same slot again
// is released and the bag returns to its items.
void UISocketPanel::OnClickJewelSocket(int index) {
    // The frame's buttons can carry this handler, so a call that arrives when the page is no
    // longer open gives them back their own and closes the frame.
    if (!IsOpen()) {
        RestoreBackBtnBinding();
        if (UIFullPopup::Instance) UIFullPopup::Instance->ClosePopup();
        return;
    }
    const Kind kind = Traits().kind;
    if (!TargetInvenItem || index < 0 || index >= std::ssize(SelectObjList)) return;
    for (const Ref<Node>& mark : SelectObjList) SetShown(mark, false);

    if (index == SelectSocket) {
        SelectSocket = -1;
        for (int i = 0; i < std::ssize(SocketArrowObjList); ++i) {
            // With nothing selected, the arrows return to each slot that exists and is not locked.
            SetShown(SocketArrowObjList.at(i), SocketRules::SlotValue(*TargetInvenItem, kind, i) >= 0 &&
                                                   i < SocketRules::SlotCount(*TargetInvenItem, kind));
        }
    } else if (SocketRules::SlotValue(*TargetInvenItem, kind, index) < 0) {
        if (EquipSlotUnlock::Def(kind, index)) UISystem::Toast("UI_Enchant_Alert_Message");
        return;
    } else {
        SelectSocket = index;
        SetShown(SelectObjList.at(index), true);
        // Only the selected slot keeps its arrow.
        for (int i = 0; i < std::ssize(SocketArrowObjList); ++i) SetShown(SocketArrowObjList.at(i), i == index);
        if (kind == Kind::Socket && UIGuideMisstion::Instance) {
            UIGuideMisstion::Instance->TabClickArrow(this, 3, index + 1);
        }
        // From here the back and close buttons end the selection first, instead of leaving the
        // page.
        BindBackToSlot(index);
    }
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (kind == Kind::Socket && bag) bag->JewelInfoSet(SelectSocket);
    RefreshButtons();

    const Ref<Button> etcTab = bag && !bag->EtcTabObjList.empty() && bag->EtcTabObjList.front()
                                   ? bag->EtcTabObjList.front()->Parent()->Get<Button>()
                                   : nullptr;
    // The bag goes back to its list of items, and the tab that a jewel selection turned off works
    // again.
    if (SelectSocket < 0) {
        if (bag && bag->IsOpen()) bag->SetInvenItem();
        if (etcTab) etcTab->SetInteractable(true);
        // The deselecting tap may come from the back button itself, so its handler is put back at
        // the end of the frame and not while that click is still being handled.
        Start(BackBtnReset());
        return;
    }
    const int value = SocketRules::SlotValue(*TargetInvenItem, kind, SelectSocket);
    // An empty slot leaves no target stone; a filled one starts with the stone it holds.
    targetJewel = value > 0 ? Tables::Jewel::Get(value) : nullptr;
    if (bag && bag->IsOpen()) bag->OnClickJewelTab();
    if (etcTab && kind == Kind::Socket) etcTab->SetInteractable(false);
}

// Both buttons get a tap on the slot that is selected now, which OnClickJewelSocket takes as a
// deselection.
void UISocketPanel::BindBackToSlot(int index) {
    const Click deselect = CLICK(OnClickJewelSocket, index);
    if (UIInventory::Instance && UIInventory::Instance->CloseBtn)
        UIInventory::Instance->CloseBtn->onClick.Set(deselect);
    if (UIFullPopup::Instance && UIFullPopup::Instance->BackBtn) UIFullPopup::Instance->BackBtn->onClick.Set(deselect);
}

// The two buttons get different actions back: the bag's close button closes the frame, the frame's
// back button steps back. Without a frame nothing is changed.
void UISocketPanel::RestoreBackBtnBinding() {
    const Ref<UIFullPopup> frame = UIFullPopup::Instance;
    if (!frame) return;
    if (UIInventory::Instance && UIInventory::Instance->CloseBtn) {
        UIInventory::Instance->CloseBtn->onClick.Set(CLICK_ON(frame, ClosePopup));
    }
    if (frame->BackBtn) frame->BackBtn->onClick.Set(CLICK_ON(frame, OnClickBack));
}

Routine UISocketPanel::BackBtnReset() {
    co_await EndOfFrame();
    RestoreBackBtnBinding();
}

// ---- Choosing a stone and the action panel ----

void UISocketPanel::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {
    if (!jewel || !TargetInvenItem || !targetItemTb) return;
    const Tables::Jewel* row = Tables::Jewel::Get(jewel->JewelKey);
    if (!row) return;
    if (!SocketRules::Fits(targetItemTb->Job, *row)) return UISystem::Toast(Traits().fitRefusal);
    // Choosing the stone that the selected slot already holds means taking it out, not putting in
    // another.
    if (isEquip(row->key)) return OpenTakeOut();
    SetEquipJewelPanel(row, true, false);
}

// Refuses with a toast unless the selected slot holds something.
void UISocketPanel::OpenTakeOut() {
    if (!TargetInvenItem || SelectSocket < 0 || isEmpty() ||
        SelectSocket >= SocketRules::SlotCount(*TargetInvenItem, Traits().kind)) {
        return UISystem::Toast(Traits().noSlotToTakeOut);
    }
    if (!targetItemTb) return;
    if (Traits().kind == Kind::Socket) {
        if (UIInventory::Instance && UIInventory::Instance->IsOpen()) UIInventory::Instance->SetInvenItem();
        if (UIGuideMisstion::Instance) {
            const int job = targetItemTb->Job;
            // Job 1 counts under 13, jobs 2 to 5 under 14 and the rest under 15, so job 3 gives 14
            // and job 6 gives 15.
            const int sub = job == 1 ? 13 : job >= 2 && job <= 5 ? 14 : 15;
            UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::UNEQUIPMENT, sub, 1);
        }
    }
    const int value = SocketRules::SlotValue(*TargetInvenItem, Traits().kind, SelectSocket);
    SetEquipJewelPanel(Tables::Jewel::Get(value), false, false);
}

void UISocketPanel::OnClickAllUnequipJewel() {
    if (!TargetInvenItem || !SocketRules::AnyFilled(*TargetInvenItem, Traits().kind)) return;
    // The null stone is allowed here because the last argument asks for all slots; in any other
    // case the panel would not open.
    SetEquipJewelPanel(nullptr, false, true);
}

// Forgets the target stone at once but hides the panel only after its fade. Code that still needs
// the stone after this call must have its own copy of the pointer, as PutIn has.
void UISocketPanel::CloseActionPanel() {
    targetJewel = nullptr;
    actionPanelUp = false;
    if (SetJewelObj && SetJewelObj->ActiveSelf()) {
        TweenAlpha::Begin(SetJewelObj, kFadeSeconds, 0)->Then(CLICK(HideActionPanel));
    }
}

void UISocketPanel::HideActionPanel() {
    // The panel may have been opened again during the fade, and then it must stay up.
    if (!actionPanelUp) SetShown(SetJewelObj, false);
}

std::string UISocketPanel::StoneStatText(const Tables::Jewel& row) const {
    const Tables::BuffData* buff = Tables::BuffData::Get(row.JewelryBuff);
    if (!buff) return {};
    // Jewels are described by their lowest coefficient, the other kinds by their highest. Only the
    // first value is shown.
    const std::vector<float>& values = Traits().kind == Kind::Socket ? buff->coefficientMin : buff->coefficientMax;
    if (values.empty()) return {};
    // Most names carry their own percent sign after the value.
    const std::string name = Text(buff->nameKey);
    // A value of 0.05 becomes "5". It goes in bare where the name has "{0}%" and through
    // PercentText otherwise, so the sign is not doubled.
    const std::string value = name.find("{0}%") == std::string::npos
                                  ? Utility::PercentText(Format("{0}", values.front() * 100))
                                  : Format("{0}", values.front() * 100);
    return Utility::FmtSafe(name, value);
}

// One panel serves three uses: putting in, taking out one and taking out all. It remembers the
// stone and isAllUnequip, by which OnClickUnEquipJewel later chooses its path.
void UISocketPanel::SetEquipJewelPanel(const Tables::Jewel* row, bool isEquipping, bool isAll) {
    if (!TargetInvenItem) return;
    const Member& member = Traits();
    isAllUnequip = isAll;
    targetJewel = row;
    // Without a stone, only the removal of all goes on, and only if something can be removed.
    if (!row && !(isAll && SocketRules::AnyFilled(*TargetInvenItem, member.kind))) return;

    actionPanelUp = true;
    SetShown(SetJewelObj, true);
    TweenAlpha::Begin(SetJewelObj, kFadeSeconds, 1);
    SetShown(EquipedBtnObj, isEquipping);
    SetShown(UnEquipedBtnObj, !isEquipping);
    SetShown(SetJewelSysMsgTxt, !isAll);
    SetJewelSysMsgTxt->SetText(Text(isEquipping ? member.equipText : member.unequipText));
    SetShown(UnequipAllJewelSysMsgTxt, isAll);
    SetShown(EquipJewelImgGroup, !isAll);

    if (isAll) {
        ShowCosts(SocketRules::TakeOutAllOf(*TargetInvenItem, member.kind).bill);
        // Leaves before the stone's row is read, since it is null when all are taken out.
        return;
    }
    EquipJewelImg->SetSprite(row->JewelIcon);
    EquipJewelImg->SetColor(ShowsOnStone(*row) ? GemTint::Of(row->key) : Color::White);
    EquipJewelStatTxt->SetText(StoneStatText(*row));
    // Slots are numbered from 0 inside and from 1 on screen, so index 0 reads as 1.
    EquipJewelTitleTxt->SetText(Format("{0}-{1}", Text(member.socketText), SelectSocket + 1));

    if (isEquipping) {
        // Negative values count as an empty slot, so the bill does not treat the lock mark as an
        // old stone's key.
        const int old = std::max(SocketRules::SlotValue(*TargetInvenItem, member.kind, SelectSocket), 0);
        const std::optional<SocketRules::Bill> bill = SocketRules::PutInBill(*row, old);
        // A missing price shows no cost rows. PutIn works the bill out again and refuses when
        // there is none.
        ShowCosts(bill.value_or(SocketRules::Bill{}));
    } else {
        const std::optional<SocketRules::Price> removal = SocketRules::PriceOf(row->clearCost);
        ShowCosts(removal ? SocketRules::Bill{*removal} : SocketRules::Bill{});
    }
}

void UISocketPanel::ShowCosts(const SocketRules::Bill& bill) {
    for (int i = 0; i < std::ssize(costRows); ++i) {
        // Rows beyond the bill, and entries whose goods have no table row, are hidden: a bill of
        // one entry fills just the first row.
        const bool shown = i < std::ssize(bill) && Tables::Goods::Get(bill.at(i).goods);
        SetShown(costRows.at(i), shown);
        if (!shown) continue;
        costIcons.at(i)->SetSprite(GoodsIcon(bill.at(i).goods));
        costTxts.at(i)->SetText(CostText(bill.at(i).amount, bill.at(i).goods));
    }
}

// ---- Putting in ----

void UISocketPanel::PutIn() {
    const Member& member = Traits();
    // Copied now, because CloseActionPanel clears targetJewel before the work is done.
    const Tables::Jewel* stone = targetJewel;
    // Swapped for the record that stands for the item now, as a reload of the bag may have
    // replaced it; changes to the old one would miss the owned item.
    TargetInvenItem = Current(TargetInvenItem);
    const ItemPtr item = TargetInvenItem;
    if (!stone || !item) return;
    GameManager::CalculateTeamPower();
    // Kept from before the change, so that TeamPowerUIRenewal has the earlier power to work from
    // at the end.
    const std::int64_t powerBefore = PlayerControl::LastTeamPower();
    if (stone->JewelType != ToInt(member.stoneType)) return UISystem::Toast(member.wrongKind);
    const int count = SocketRules::SlotCount(*item, member.kind);
    if (count == 0) return;
    if (SelectSocket < 0 || SelectSocket >= count) return UISystem::Toast(member.noSlotToPutIn);
    if (!Tables::Item::Get(item->ItemKey)) return Debug::LogError(member.missingItemLog, item->ItemKey);
    const bool inBag = std::ranges::any_of(AccountManager::Instance()->JewelList, [&](const auto& held) {
        return held && held->JewelKey == stone->key && held->Count > 0;
    });
    if (member.jewelOrder && !inBag) return UISystem::Toast("UI_NOT_ENOUGH_COST");
    // The bill depends on the stone being replaced as well as on the new one, so it is worked out
    // from the slot as it stands now.
    const std::optional<SocketRules::Bill> bill =
        SocketRules::PutInBill(*stone, std::max(SocketRules::SlotValue(*item, member.kind, SelectSocket), 0));
    if (!bill) return Debug::LogError(member.missingPriceLog, stone->mountingCost, stone->key);
    if (!SocketRules::CanPay(*bill)) return UISystem::Toast("UI_NOT_ENOUGH_COST");

    // The price, the stone that goes in and the one that comes back land together: a kill keeps all or none.
    const auto whole = SaveTransaction::Scope();
    NetworkManager& network = *NetworkManager::Instance();
    const int index = SelectSocket;
    // Each kind pays once: gems and runes here, jewels in the renewal's callback below.
    if (!member.jewelOrder) {
        SocketRules::Charge(*bill);
        network.RenewalGoods();
    }
    if (member.kind != Kind::Gem) {
        FirebaseManager::LogEvent(
            "AddEquip", "place",
            Format("{0}_{1}",
                   Tables::TextKey::Get(stone->JewelName) ? Tables::TextKey::Get(stone->JewelName)->Eng.view()
                                                          : std::string_view(stone->JewelName),
                   stone->JewelGrade));
    }

    // Holds the item, index, stone, bill and power by value, because it can run from a callback
    // after this function's locals are gone. The index matters most, as ShowTarget resets
    // SelectSocket.
    const auto place = [this, item, index, stone, bill = *bill, powerBefore] {
        const Member& traits = Traits();
        // The old stone comes off before the slot changes, so that exactly what it once gave is taken away.
        if (SocketRules::SlotValue(*item, traits.kind, index) > 0) ChangeWearerBuff(item, index, false);
        SocketRules::SetSlot(*item, traits.kind, index, SocketRules::NewLine(*stone, traits.kind));
        UIInventory::Instance->UseJewel(stone, std::string(kReason), 1);
        UISystem::Toast(traits.equipSuccess);
        CloseActionPanel();
        if (traits.kind == Kind::Socket) Start(JewelEffectOn(index));
        NetworkManager::Instance()->RenewalEquipItem(item, [this, item, index, bill, powerBefore](std::int64_t) {
            if (Traits().jewelOrder) {
                SocketRules::Charge(bill);
                NetworkManager::Instance()->RenewalGoods();
            }
            FinishPutIn(item, index, powerBefore);
        });
    };
    const int old = SocketRules::SlotValue(*item, member.kind, index);
    if (old > 0) {
        // A replaced stone is given back first, and the placing is handed over as the step to
        // follow. An empty slot goes straight to it.
        network.AddJewelReturn({old}, {1}, std::string(kReason), place);
    } else {
        place();
    }
    if (UiManager::Instance) {
        UiManager::Instance->SetPlayerHpUI();
        UiManager::Instance->SetPlayerMpUI();
    }
}

void UISocketPanel::FinishPutIn(const ItemPtr& item, int index, std::int64_t powerBefore) {
    if (UIInventory::Instance && UIInventory::Instance->IsOpen() &&
        UIInventory::Instance->EquipTopToggleObj->ActiveSelf()) {
        UIInventory::Instance->SetInvenItem();
    }
    // The slot holds the new stone by now, and the adding calls read it from the item.
    ChangeWearerBuff(item, index, true);
    // Also drops the selection, so another stone needs a slot to be chosen again.
    ShowTarget(item);
    UiManager::Instance->TeamPowerUIRenewal(powerBefore);
    SaveCheckpoint::Commit(std::string(Traits().checkpoint));
}

Routine UISocketPanel::JewelEffectOn(int socketIndex) {
    // Slots without an effect node are passed over, and so is an index past the list.
    if (socketIndex >= std::ssize(TargetJewelEffObjList) || !TargetJewelEffObjList.at(socketIndex)) co_return;
    const Ref<UiEffect> effect = TargetJewelEffObjList.at(socketIndex);
    SetShown(effect, true);
    UiManager::SetSkeletonAnimation(effect, "explosion", false);
    if (SoundManager::Instance()) SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_25);
    co_await Seconds(kEffectSeconds);
    SetShown(effect, false);
}

// ---- Taking out ----

void UISocketPanel::Release() {
    isNetworking = false;
    if (EquipJewlPanelUnEquipBtn) EquipJewlPanelUnEquipBtn->SetInteractable(true);
}

void UISocketPanel::OnClickUnEquipJewel() {
    // While a removal is under way the target is left alone, and the check below then turns the
    // tap away.
    if (!isNetworking) TargetInvenItem = Current(TargetInvenItem);
    const ItemPtr item = TargetInvenItem;
    if (!item || !targetItemTb || SocketRules::SlotCount(*item, Traits().kind) == 0 || isNetworking) return;
    isNetworking = true;
    if (EquipJewlPanelUnEquipBtn) EquipJewlPanelUnEquipBtn->SetInteractable(false);
    isAllUnequip ? TakeOutAll(item) : TakeOutOne(item);
}

void UISocketPanel::TakeOutOne(const ItemPtr& item) {
    const Member& member = Traits();
    const Tables::Jewel* stone = targetJewel;
    // The panel may outlive its slot: a deselected slot, or one whose stone has changed, takes nothing out.
    if (!stone || SelectSocket < 0 || SelectSocket >= SocketRules::SlotCount(*item, member.kind) ||
        SocketRules::SlotValue(*item, member.kind, SelectSocket) != stone->key) {
        return Release();
    }
    // A stone whose clearing cost has no price cannot be taken out; the guard is released and
    // nothing changes.
    const std::optional<SocketRules::Price> removal = SocketRules::PriceOf(stone->clearCost);
    if (!removal) return Release();
    if (!SocketRules::CanPay({*removal})) {
        UISystem::Toast("UI_NOT_ENOUGH_COST");
        return Release();
    }
    GameManager::CalculateTeamPower();
    const std::int64_t powerBefore = PlayerControl::LastTeamPower();
    // The price, the emptied slot and the stone given back land together.
    const auto whole = SaveTransaction::Scope();
    SocketRules::Charge({*removal});
    const int index = SelectSocket;
    // Read before the slot is emptied, since the callback needs the key to give the stone back.
    const int key = SocketRules::SlotValue(*item, member.kind, index);
    // Must precede SetSlot: the removal finds what to take away by reading the slot's present
    // content.
    ChangeWearerBuff(item, index, false);
    SocketRules::SetSlot(*item, member.kind, index, OptionData{});

    NetworkManager::Instance()->RenewalEquipItem(item, [this, item, key, powerBefore](std::int64_t) {
        const Member& traits = Traits();
        UISystem::Toast(traits.unequipSuccess);
        CloseActionPanel();
        if (traits.kind == Kind::Socket && UIInventory::Instance) UIInventory::Instance->OnClickCloseInfoPanel();
        ShowTarget(item);
        SelectSocket = -1;
        if (UIInventory::Instance && UIInventory::Instance->IsOpen()) UIInventory::Instance->SetInvenItem();
        NetworkManager::Instance()->RenewalGoods();
        // The guard is released only after the stone has been given back, so a second removal
        // cannot start in between.
        NetworkManager::Instance()->AddJewelReturn({key}, {1}, std::string(kReason), [this] { Release(); });
        UiManager::Instance->TeamPowerUIRenewal(powerBefore);
    });
}

void UISocketPanel::TakeOutAll(const ItemPtr& item) {
    const Member& member = Traits();
    // Keys, counts and bill are gathered while the slots are still full; the callback uses this
    // copy once they are empty.
    const SocketRules::TakeOutAll all = SocketRules::TakeOutAllOf(*item, member.kind);
    if (all.keys.empty()) return Release();
    if (!SocketRules::CanPay(all.bill)) {
        UISystem::Toast("UI_NOT_ENOUGH_COST");
        return Release();
    }
    GameManager::CalculateTeamPower();
    const std::int64_t powerBefore = PlayerControl::LastTeamPower();
    // The price, the emptied slots and the stones given back land together.
    const auto whole = SaveTransaction::Scope();
    SocketRules::Charge(all.bill);
    for (int i = 0; i < SocketRules::SlotCount(*item, member.kind); ++i) {
        // Passes over empty slots, at 0, and locked ones, below 0, so a lock is not overwritten
        // with an empty line.
        if (SocketRules::SlotValue(*item, member.kind, i) <= 0) continue;
        ChangeWearerBuff(item, i, false);
        SocketRules::SetSlot(*item, member.kind, i, OptionData{});
    }
    NetworkManager::Instance()->RenewalEquipItem(item, [this, item, all, powerBefore](std::int64_t) {
        CloseActionPanel();
        SelectSocket = -1;
        UISystem::Toast(Traits().unequipSuccess);
        ShowTarget(item);
        if (UIInventory::Instance) {
            UIInventory::Instance->OnClickCloseInfoPanel();
            if (UIInventory::Instance->IsOpen()) UIInventory::Instance->SetInvenItem();
        }
        NetworkManager::Instance()->RenewalGoods();
        NetworkManager::Instance()->AddJewelReturn(all.keys, all.counts, std::string(kReason), [this] { Release(); });
        UiManager::Instance->TeamPowerUIRenewal(powerBefore);
    });
}

// ---- The wearer's buffs ----

void UISocketPanel::ChangeWearerBuff(const ItemPtr& item, int index, bool add) {
    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    if (!row) return;
    const Member& member = Traits();
    const Kind kind = member.kind;
    const int job = row->Job;
    // Jobs up to 1 belong to the player, 2 to 5 to the mercenary and 6 to the pet; higher jobs
    // have no wearer here and end the call.
    const int wearer = job <= 1 ? 0 : job <= 5 ? 1 : job == 6 ? 2 : -1;
    if (wearer < 0) return;
    if (UIGuideMisstion::Instance && (add || kind == Kind::Socket)) {
        // A gem put into a mercenary's item reports 30 + 1 + 1 = 32. It counts even when the item
        // is not worn.
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::EQUIPMENT, member.guideBase + wearer + 1,
                                                           1);
    }

    const AccountManager& account = *AccountManager::Instance();
    Ref<ObjectControl> actor;
    // Items for which RebuildsOnSave holds get no direct buff change here, even when the player
    // wears them.
    if (wearer == 0 && account.IsCharEquipItem(item) && !WingHoldBonus::RebuildsOnSave(item))
        actor = PlayerControl::Instance;
    if (wearer == 1 && account.IsMerEquipItem(item)) actor = MercenaryControl::Instance;
    if (wearer == 2 && account.IsPetEquipItem(item)) actor = PetControl::Instance;
    if (actor) {
        const int value = SocketRules::SlotValue(*item, kind, index);
        switch (kind) {
            // Jewels are removed by the key in the slot, gems and runes by their whole option
            // line. Both are read from the item, hence the order that callers keep around SetSlot.
            case Kind::Socket: add ? actor->AddJewelBuff(item, index) : actor->RemoveJewelBuff(value); break;
            case Kind::Gem:
                add ? actor->AddGemBuff(item, index) : actor->RemoveGemBuff(item->GemOptionList.at(index));
                break;
            default:
                add ? actor->AddRuneBuff(item, index) : actor->RemoveRuneBuff(item->RuneOptionList.at(index));
                break;
        }
    }
    // Only for mercenary and pet items, and only when more than one copy is active, are the
    // duplicates' effects rebuilt.
    if (wearer > 0 && EquipDupRule::ActiveCount(item) > 1) EquipDupRule::RebuildDeferred();
}

}  // namespace vorlane
