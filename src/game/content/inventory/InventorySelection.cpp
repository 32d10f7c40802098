// A tap on a cell: the selection, the info panel, and the worn item to compare with.

#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/JewelLockReason.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using namespace BagFeedback;

void ReportCellClick(int key) {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->CilckSlotChecker(key);
}

// The tab memory receives the item as it was tapped, while every screen except enhancement is
// given what ResolveClick makes of it. A host outside these five gets nothing.
void HandToSmithy(const UIInventory::ItemPtr& item) {
    SmithyEquipTabMemory::OnItemPicked(item);
    switch (Host()) {
        case FULL_POPUP_TYPE::ENHANCEMENT: return UIEnhancement::Instance->SetEnhanceInfo(item, 0);
        case FULL_POPUP_TYPE::JEWEL: return UIJewel::Instance->SetJewelInfo(EquipSlotMods::ResolveClick(item));
        case FULL_POPUP_TYPE::GEM: return UIGem::Instance->SetTargetItemInfo(EquipSlotMods::ResolveClick(item));
        case FULL_POPUP_TYPE::RUNE: return UIRune::Instance->SetJewelInfo(EquipSlotMods::ResolveClick(item));
        case FULL_POPUP_TYPE::ENCHANT:
            // Set before the call below, so that SetEnchantInfo already finds it true.
            UIEnchant::Instance->isFirstSettingItem = true;
            return UIEnchant::Instance->SetEnchantInfo(EquipSlotMods::ResolveClick(item));
        default: return;
    }
}

int CompanionRival(const CompanionInfo* companion, InventoryRules::SlotRange slots, int key) {
    // Checks the whole list rather than just the range: a companion already wearing the key in any
    // slot gives no rival.
    if (!companion || std::ranges::count(companion->EquipList, key) > 0) return 0;
    return InventoryRules::FirstWorn(companion->EquipList, slots);
}

/// The key of what the item's wearer has on in its place; 0 for nothing, or when that is the item itself.
int WornRival(const Tables::Item& row) {
    const AccountManager& account = *AccountManager::Instance();
    // The -1 sends a job without a tab to the default case.
    switch (InventoryRules::WearerTab(row.Job).value_or(-1)) {
        case UIInventory::kHeroTab: {
            // The hero's list has one slot per item type, starting from type 1: type 3 is found at
            // index 2.
            const UIInventory::ItemPtr worn = ValueAt(account.EquipList, row.ItemType - 1);
            return worn && worn->ItemKey != row.key ? worn->ItemKey : 0;
        }
        case UIInventory::kMercenaryTab: {
            const auto type = static_cast<ITEM_TYPE>(row.ItemType);
            // MercenarySlots counts every unknown type as a ring, so other types are turned away
            // here before they could be compared with one.
            if (type != ITEM_TYPE::WEAPON && type != ITEM_TYPE::RING && type != ITEM_TYPE::NECKLACE) return 0;
            return CompanionRival(account.Mercenary.get(), InventoryRules::MercenarySlots(row.ItemType), row.key);
        }
        case UIInventory::kPetTab:
            return CompanionRival(account.Pet.get(), InventoryRules::PetSlots(row.ItemType), row.key);
        default: return 0;
    }
}

/// The worn costume, wing or mount: whichever kind the key is.
int WornLookLike(int key) {
    if (WingCostume::IsWing(key)) return WingCostume::Equipped();
    return MountCostume::IsMount(key) ? MountCostume::Equipped() : AccountManager::Instance()->equippedCostume;
}

}  // namespace

void UIInventory::ItemClickAct(const Tables::Item*, const std::string& transformName) {
    SetClickItemInfo(transformName);
    // Comes after the selection, as the button's mode depends on whether something is selected.
    UpdateCombineBtnMode();
}

void UIInventory::SetClickItemInfo(const std::string& uid) {
    if (uid.empty()) return;
    // What the number means depends on the tab: a table key for equipment, costumes, materials and
    // pieces, but a UID for jewels and boxes. Text that is no number becomes 0.
    const int number = ParseInt(uid).value_or(0);

    if (EquipTopToggleObj->ActiveInHierarchy()) {
        ClearSelection();
        SelectItem = GetItem(number);
        // The wing side lists two kinds of record, mounts as costumes and wings as items, so there
        // the key itself decides which path is taken.
        if (selectSideTab == kCostumeSide || (selectSideTab == kWingSide && MountCostume::IsMount(number))) {
            SelectLook(number);
        } else {
            SelectEquipment(number);
        }
    } else if (EtcTopToggleObj->ActiveInHierarchy()) {
        ClearSelection();
        if (selectEtcTab == kMaterialTab) SelectMaterialOrPiece(number);
        if (selectEtcTab == kJewelTab) SelectStone(number);
        if (selectEtcTab == kUseItemTab) SelectBox(number);
    }
}

void UIInventory::SelectEquipment(int key) {
    const Tables::Item* row = ItemTbOf(SelectItem);
    if (!row) return;
    // Inside another screen the tap picks the item for that screen, and no info panel opens here.
    if (!IsStandalone()) return HandToSmithy(SelectItem);

    // Being worn is not enough to offer taking off: while another copy can still be put on, the
    // button keeps offering to equip.
    const bool takesOff = IsWornByAnyone(SelectItem) && !EquipDupRule::CanEquipMore(SelectItem);
    EquipBtnTxt->SetTextKey(takesOff ? "UI_INVENTORY_UNEQUIPED" : "UI_INVENTORY_EQUIPED");
    EquipBtnImg->node->Get<Button>()->SetNormalSprite(takesOff ? "com_btn_010" : "com_btn_009");

    // The sell panel and the character's info panel are closed before this one opens.
    OnClickCloseAllSellPanel();
    if (UICharInfo::Instance) UICharInfo::Instance->OnClickCloseInfoPanel();
    itemPopup->SetInfo(SelectItem, ITEM_POPUP_TYPE::INVENTORY);

    // WornRival's 0 stands for nothing to compare with. The second popup is shown and filled only
    // when a worn stack is found.
    const ItemPtr rival = GetItem(WornRival(*row));
    ShowInfoPanel(rival != nullptr);
    if (rival) equipedItemPopup->SetInfo(rival, ITEM_POPUP_TYPE::ETC);
    Play(SOUND_EFFECT::NO_26);
    ReportCellClick(key);
}

void UIInventory::SelectLook(int key) {
    const RecordList<InvenCostume>& costumes = AccountManager::Instance()->CostumeList;
    SelectCostume = FindRecord(costumes, &InvenCostume::key, key);
    // SelectItem was set by the caller, but the rest of the panel is left alone when the account
    // has no such costume.
    if (!SelectCostume) return;

    Play(SOUND_EFFECT::NO_26);
    OnClickCloseAllSellPanel();
    // The button may still be as the last equipment left it.
    EquipBtnTxt->SetTextKey("UI_INVENTORY_EQUIPED");
    EquipBtnImg->node->Get<Button>()->SetNormalSprite("com_btn_009");
    itemPopup->SetInfo(SelectCostume, ITEM_POPUP_TYPE::INVENTORY);

    const std::shared_ptr<InvenCostume> worn = FindRecord(costumes, &InvenCostume::key, WornLookLike(key));
    // A costume that is itself worn would be compared with itself, so then the second popup stays
    // off.
    const bool compares = worn && !isEquipedCostume(SelectCostume);
    ShowInfoPanel(compares);
    if (compares) equipedItemPopup->SetInfo(worn, ITEM_POPUP_TYPE::ETC);
}

void UIInventory::SelectMaterialOrPiece(int key) {
    // Pieces are searched only when no material has the key, in line with SetConsumeItem, which
    // adds materials before pieces.
    SelectMaterial = GetMaterial(key);
    if (SelectMaterial) {
        itemPopup->SetInfo(SelectMaterial, ITEM_POPUP_TYPE::ETC);
    } else {
        SelectPiece = FindRecord(AccountManager::Instance()->PieceList, &InvenPiece::PieceKey, key);
        if (SelectPiece) itemPopup->SetInfo(SelectPiece, ITEM_POPUP_TYPE::ETC);
    }
    ShowInfoPanel(false);
    if (SelectMaterial || SelectPiece) ReportCellClick(key);
}

void UIInventory::SelectStone(int uid) {
    SelectJewel = FindRecord(AccountManager::Instance()->JewelList, &InvenJewel::UID, uid);
    if (!SelectJewel) return;

    // Relies on the order of FULL_POPUP_TYPE: every value from RUNE to JEWEL counts, both ends
    // included. A value moved into or out of that span changes which popup style a jewel gets.
    const bool besideSockets = Host() >= FULL_POPUP_TYPE::RUNE && Host() <= FULL_POPUP_TYPE::JEWEL;
    itemPopup->SetInfo(SelectJewel, besideSockets ? ITEM_POPUP_TYPE::ETC : ITEM_POPUP_TYPE::INVENTORY);
    ShowInfoPanel(false);
    if (besideSockets) JewelLockReason::Notify(SelectJewel);
    // The tap came with a UID, which names one stack; the guide is told the jewel's table key.
    ReportCellClick(SelectJewel->JewelKey);
}

void UIInventory::SelectBox(int uid) {
    SelectUseItem = FindRecord(AccountManager::Instance()->UseItemList, &InvenUseItem::UID, uid);
    if (!SelectUseItem) return;

    itemPopup->SetInfo(SelectUseItem, ITEM_POPUP_TYPE::INVENTORY);
    ShowInfoPanel(false);
    ReportCellClick(SelectUseItem->UseItemKey);
}

// Run before each new selection, so that a record picked on an earlier tab does not linger beside
// it. Skill, mercenary and pet selections, which SelectCheck also reads, are left as they are.
void UIInventory::ClearSelection() {
    SelectItem = nullptr;
    SelectMaterial = nullptr;
    SelectJewel = nullptr;
    SelectPiece = nullptr;
    SelectUseItem = nullptr;
    SelectCostume = nullptr;
    SetOffSelectObj();
}

// Settles whether the comparison is visible and fades the panel in. What the two popups contain is
// the work of the callers.
void UIInventory::ShowInfoPanel(bool compares) {
    SetShown(equipedItemPopup, compares);
    PlaceInfoViews();
    TweenAlpha::Begin(itemInfoPanel->node, kFadeSeconds, 1);
}

void UIInventory::OnClickCloseInfoPanel() {
    // A fade of zero length, unlike the opening, which takes kFadeSeconds.
    TweenAlpha::Begin(itemInfoPanel->node, 0, 0);
    SelectItem = nullptr;
    SelectMaterial = nullptr;
    SelectJewel = nullptr;
    SetOffSelectObj();
    // With nothing selected the button combines every stack, and must say so.
    UpdateCombineBtnMode();
}

void UIInventory::SetOffSelectObj() {
    for (const Ref<RecyclingGrid>& grid : {EquipInvenGrid, EtcInvenGrid}) {
        // Covers both grids, the hidden one included, and expects every cell in them to be an
        // ItemSlot.
        for (const Ref<RecyclingCell>& cell : grid->Cells()) SetShown(cell.As<ItemSlot>()->SelectObj, false);
    }
}

// Tells a cell whether it shows the current selection. The match is by table key, also for jewels
// and boxes that were picked by UID.
bool UIInventory::SelectCheck(int key, INFOTYPE type) const {
    switch (type) {
        case INFOTYPE::ITEM: return SelectItem && SelectItem->ItemKey == key;
        case INFOTYPE::CONSUME: return SelectMaterial && SelectMaterial->MaterialKey == key;
        case INFOTYPE::ETC: return SelectJewel && SelectJewel->JewelKey == key;
        case INFOTYPE::USEITEM: return SelectUseItem && SelectUseItem->UseItemKey == key;
        case INFOTYPE::PIECE: return SelectPiece && SelectPiece->PieceKey == key;
        case INFOTYPE::SKILL: return SelectSkillInfo && SelectSkillInfo->key == key;
        case INFOTYPE::PARTY_MER: return SelectMerInfo && SelectMerInfo->MercenaryKey == key;
        case INFOTYPE::PARTY_PET: return SelectPetInfo && SelectPetInfo->PetKey == key;
        default: return false;
    }
}

void UIInventory::JewelInfoSet(int /*selectIndex*/) {
    // Only a fully opaque panel is updated; one that is hidden or still fading, say at alpha 0.5,
    // is skipped.
    if (itemInfoPanel->Alpha() == 1) itemPopup->JewelCheck(SelectJewel, ITEM_POPUP_TYPE::ETC);
}

void UIInventory::SetSelectItem(int itemKey) {
    // Redraws the equipment grid and leaves SelectItem unchanged. A key without a table row does
    // nothing.
    if (Tables::Item::Get(itemKey)) EquipInvenGrid->Refresh();
}

}  // namespace vorlane
