// A cell as one entry of the inventory's recycling list.
#include <algorithm>

#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIJewel.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

// Looks only at the pointers, not at the record's type. A new kind of content has to be added here
// as well as in ShowRecord, or its cells are drawn as empty.
bool IsBlank(const InvenCellData& record) {
    return !record.item && !record.jewel && !record.material && !record.piece && !record.useItem && !record.skillInfo &&
           !record.merInfo && !record.petInfo && !record.ticketData && !record.costume;
}

bool IsSelected(int key, INFOTYPE type) {
    return UIInventory::Instance && UIInventory::Instance->SelectCheck(key, type);
}

bool AppearanceMark(const InvenCellData& record) {
    // A chosen key of 0 means that nothing is chosen, so it must not match a record whose key is 0
    // too.
    const auto isChosen = [](int chosen, int key) { return chosen > 0 && chosen == key; };
    if (record.costume && isChosen(Appearance::CostumeSlot(), record.costume->key)) return true;
    // A wing is chosen by its visual key, so the item's key is translated before the comparison.
    return record.item && isChosen(Appearance::WingSlot(), WingCostume::VisualKeyOfItem(record.item->ItemKey));
}

/// The popup for which the inventory's list is being shown.
Ref<UIPopup> ListOwner() {
    // Without a UiManager the list is treated as the inventory's own. Popups not named here have
    // no owner, and null is passed on.
    switch (UiManager::Instance ? UiManager::Instance->PopupType : FULL_POPUP_TYPE::NONE) {
        case FULL_POPUP_TYPE::NONE: return UIInventory::Instance;
        case FULL_POPUP_TYPE::ENHANCEMENT: return UIEnhancement::Instance;
        case FULL_POPUP_TYPE::JEWEL: return UIJewel::Instance;
        case FULL_POPUP_TYPE::ENCHANT: return UIEnchant::Instance;
        default: return nullptr;
    }
}

}  // namespace

void ItemSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    const auto record = std::dynamic_pointer_cast<InvenCellData>(cellData);
    // Covers both a null record and one of another type; the cell then keeps what it showed.
    if (!record) return;

    m_index = record->m_Index;
    // Done before the blank check, so that a blank record also clears the mark left by an earlier
    // one.
    ShowAppearanceMark(*record);
    if (IsBlank(*record)) {
        SetEmpty();
        SetShown(GuideMissionFingerEffectAni, false);
        return;
    }

    // The cell may have shown any other record before.
    InitTarget();
    // Both are switched off for every record, because not every kind sets them again. The
    // combining notice, for one, is only turned on for owned equipment.
    SetShown(IconCostumeImg, false);
    SetShown(CombiningEnableNoticeObj, false);

    const ListState state = ShowRecord(*record);
    ShowGuideFinger(state.guideKey);
    SetShown(SelectObj, state.selected);
}

// A branch needs both the type and its matching pointer; a record where they disagree draws
// nothing and returns the default state. Kinds that return only the selection leave the guide key
// at its default, so the guide finger is asked for with a real key just for equipment, materials,
// jewels and use items.
ItemSlot::ListState ItemSlot::ShowRecord(const InvenCellData& record) {
    const INFOTYPE type = record.type;
    if (type == INFOTYPE::ITEM && record.item) return ShowEquipmentRecord(record.item);
    if (type == INFOTYPE::CONSUME && record.material) {
        SetMaterialInfo(record.material, record.material->Count);
        ShowSingleCount(record.material->Count);
        return {IsSelected(record.material->MaterialKey, type), record.material->MaterialKey};
    }
    if (type == INFOTYPE::ETC && record.jewel) {
        SetJewelInfo(record.jewel, record.jewel->Count);
        ShowSingleCount(record.jewel->Count);
        return {IsSelected(record.jewel->JewelKey, type), record.jewel->JewelKey};
    }
    if (type == INFOTYPE::USEITEM && record.useItem) {
        SetUseItemInfo(record.useItem, record.useItem->Count);
        return {IsSelected(record.useItem->UseItemKey, type), record.useItem->UseItemKey};
    }
    if (type == INFOTYPE::PIECE && record.piece) {
        SetPieceInfo(record.piece, record.piece->Count);
        return {IsSelected(record.piece->PieceKey, type)};
    }
    if (type == INFOTYPE::SKILL && record.skillInfo) {
        SetSkillInfo(record.skillInfo->key);
        return {IsSelected(record.skillInfo->key, type)};
    }
    if (type == INFOTYPE::PARTY_MER && record.merInfo) {
        SetMercenaryInfo(record.merInfo->MercenaryKey);
        return {IsSelected(record.merInfo->MercenaryKey, type)};
    }
    if (type == INFOTYPE::PARTY_PET && record.petInfo) {
        SetPetInfo(record.petInfo->PetKey);
        return {IsSelected(record.petInfo->PetKey, type)};
    }
    // Tickets and costumes do not return from their branches but fall through to the default
    // state, so UpdateData gets neither a selection nor a guide key from them.
    if (type == INFOTYPE::TICKET && record.ticketData) {
        targetTicketInfo = record.ticketData;
        SetTicketInfo(record.ticketData);
    } else if (type == INFOTYPE::COSTUME && record.costume) {
        targetInvenCostume = record.costume;
        SetCostumeInfo(record.costume);
        SetShown(EquipedObj, WingCostume::IsEquippedCostumeOrWing(record.costume->key));
        SetShown(LockObj, !record.costume->isGet);
    }
    return {};
}

ItemSlot::ListState ItemSlot::ShowEquipmentRecord(const std::shared_ptr<InvenItem>& item) {
    // The record may hold an entry that is not the one in ItemList, as for an item not owned, so
    // the owned stack is looked up by key and its count preferred.
    const auto owned = FindRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, item->ItemKey);
    SetItemInfo(item, owned ? owned->Count : item->Count);
    // An item not owned is never selected and skips the combining and worn checks, but still
    // returns its key so that the guide can point at it.
    if (!owned) return {false, item->ItemKey};

    SetShown(CombiningEnableNoticeObj, InventoryRules::IsCombinable(owned));
    CheckEquiped();
    return {IsSelected(item->ItemKey, INFOTYPE::ITEM), item->ItemKey};
}

void ItemSlot::ShowAppearanceMark(const InvenCellData& record) {
    const bool marked = AppearanceMark(record);
    SetShown(AppearanceObj, marked);
    // The text is set only when the mark shows, since a hidden label needs none.
    if (marked) AppearanceObj->GetInChildren<Label>()->SetText(UiText::Get("UI_Appearance_Mark", "외", "L"));
}

void ItemSlot::ShowGuideFinger(int guideKey) {
    if (!UIGuideMisstion::Instance) return;
    // The owner is worked out anew on each update, because the same cells serve several popups and
    // the guide's answer depends on which one is open.
    if (UIGuideMisstion::Instance->SlotArrowActive(ListOwner(), guideKey)) {
        // Must come before the animation starts, which needs the finger to exist. Cells the guide
        // never points at do not reach this call.
        EnsureGuideFinger();
        UiManager::SetSkeletonAnimation(GuideMissionFingerEffectAni, "animation", true);
    } else {
        SetShown(GuideMissionFingerEffectAni, false);
    }
}

}  // namespace vorlane
