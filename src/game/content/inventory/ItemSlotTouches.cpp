// What a tap on a cell does: the popup's hook, the selection, and the description box.
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// Builds one red passage per stat of the jewel's buff and joins them with nothing in between, so
// any separator has to come from the format text. The coefficients are scaled by 100 for display:
// 0.25 is passed on as 25. A missing buff or a type outside SOCKET to GEM gives an empty
// description.
std::string JewelDescription(const Tables::Jewel& jewel) {
    const auto type = static_cast<JEWEL_TYPE>(jewel.JewelType);
    const Tables::BuffData* buff = Tables::BuffData::Get(jewel.JewelryBuff);
    if (!buff || type < JEWEL_TYPE::SOCKET || type > JEWEL_TYPE::GEM) return {};

    const std::string format = UiManager::GetText(jewel.Jeweldescription);
    std::string text;
    for (std::size_t i = 0; i < buff->referenceStat.size(); ++i) {
        const double least = Utility::AsWritten(ValueAt(buff->coefficientMin, i) * 100);
        const double most = Utility::AsWritten(ValueAt(buff->coefficientMax, i) * 100);
        // A gem's text receives both ends of its range, the smallest value first; the other types
        // receive only the largest.
        text += CapNoteColor::Red(type == JEWEL_TYPE::GEM ? Utility::FmtSafe(format, least, most)
                                                          : Utility::FmtSafe(format, most));
    }
    // The stack note is only for gems, and only under stat text, so a buff without stats leaves
    // the description empty rather than holding a lone note.
    if (type != JEWEL_TYPE::GEM || text.empty()) return text;

    const std::string note = PlayerControl::GemEnemyStackNote(buff);
    return note.empty() ? text : text + "\n" + note;
}

}  // namespace

// The steps depend on their order: find the popup around the cell, stop at a locked wing or
// costume, tell the popup, and only then select the cell or show its description. A cell outside a
// popup does nothing.
void ItemSlot::OnClickItem() {
    const Ref<UIPopup> popup = node->GetInParents<UIPopup>();
    if (!popup) return;

    const bool inInventory = popup == UIInventory::Instance;
    // In the bag, a wing or costume that the player lacks can only be read about: the popup is not
    // told of the tap and the cell is not marked as selected.
    if (inInventory && IsLockedWingOrCostume()) {
        SetItemInfo();
        return;
    }

    NotifyPopup(*popup);
    // The popup's hook may have destroyed this cell, so no member may be read between the call and
    // this check.
    if (IsDestroyed()) return;
    // A summoned piece of equipment has just opened its detail view.
    if (popup == UISummonRenewal::Instance && targetInvenItem) return;
    if (inInventory) {
        if (IsSelectable()) SetShown(SelectObj, true);
    } else if (popup != UICharInfo::Instance) {
        // The bag marks the cell instead of describing it, and the character screen gets neither;
        // each other popup shows the box.
        SetItemInfo();
    }
}

// Without an account nothing counts as locked. A wing needs a record with a count above zero, so a
// record with count 0 is still locked; a costume needs a record whose isGet is set.
bool ItemSlot::IsLockedWingOrCostume() const {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;

    if (ItemProtect::IsWing(targetItem)) {
        const auto owned = FindRecord(account->ItemList, &InvenItem::ItemKey, targetItem->key);
        return !owned || owned->Count <= 0;
    }
    // A cell that also holds an inventory item is not judged as a costume.
    if (targetCostumeTb && !targetInvenItem) {
        const auto owned = FindRecord(account->CostumeList, &InvenCostume::key, targetCostumeTb->key);
        return !owned || !owned->isGet;
    }
    return false;
}

bool ItemSlot::IsSelectable() const {
    return targetInvenItem || targetInvenMaterial || targetInvenJewel || targetUseitem || targetSkill || targetMer ||
           targetPet || targetPiece || targetTicketTb || targetCostumeTb;
}

// Sends the table row and a number in text form for the first target that is set. The number
// differs by kind: jewels and use items send their UID, the others a key. If the chosen target has
// no table row, nothing is sent and the later targets are not tried.
void ItemSlot::NotifyPopup(UIPopup& popup) const {
    const auto notify = [&popup](const auto* row, int number) {
        if (row) popup.ItemClickAct(row, std::to_string(number));
    };
    if (targetInvenItem) return notify(targetItem, targetInvenItem->ItemKey);
    if (targetInvenMaterial) return notify(targetMaterial, targetInvenMaterial->MaterialKey);
    if (targetInvenJewel) return notify(targetJewel, targetInvenJewel->UID);
    if (targetInvenPiece) return notify(targetPiece, targetInvenPiece->PieceKey);
    if (targetInvenUseItem) return notify(targetUseitem, targetInvenUseItem->UID);
    if (targetSkillInfo) return notify(targetSkill, targetSkillInfo->key);
    if (targetMerInfo) return notify(targetMer, targetMerInfo->MercenaryKey);
    if (targetPetInfo) return notify(targetPet, targetPetInfo->PetKey);
    if (targetTicketInfo) return notify(targetTicketTb, targetTicketInfo->TicketKey);
    if (targetCostumeTb) return notify(targetCostumeTb, targetCostumeTb->key);
}

// Describes the first table row that is set, in the order below. It reads the rows and not the
// account's records, so it also works for things the player does not own.
void ItemSlot::SetItemInfo() {
    if (!UISystem::Instance) return;
    const auto show = [this](int key, std::string_view name, int grade, std::string_view description) {
        UISystem::Instance->ShowItemDesc(key, name, grade, description, ItemSlotBG);
    };

    if (const auto* row = targetItem) return show(row->key, row->ItemName, row->ItemGrade, row->ItemDescription);
    if (const auto* row = targetMaterial) {
        return show(row->key, row->MaterialName, row->MaterialGrade, row->MaterialDescription);
    }
    if (const auto* row = targetJewel) return show(row->key, row->JewelName, row->JewelGrade, JewelDescription(*row));
    if (const auto* row = targetPiece) return show(row->key, row->PieceName, row->PieceGrade, row->PieceDescription);
    if (const auto* row = targetUseitem) {
        return show(row->key, row->UseItemName, row->UseItemGrade, row->UseItemxDescription);
    }
    // For a skill, SkillsetGrid takes the place of the grade, and the description is made by
    // UISkill instead of being read from the row.
    if (const auto* row = targetSkill) {
        return show(row->key, row->SkillName, row->SkillsetGrid, UISkill::GetSkillDesc(row->key));
    }
    // Mercenaries and pets share this branch, the mercenary first. Their grade goes through
    // CostumeRevealGate instead of straight from the row, and they have no description.
    if (const auto* row = targetMer ? targetMer : targetPet) {
        return show(row->key, row->Name, CostumeRevealGate::DisplayGrade(row->key, row->Grade), {});
    }
    if (const auto* row = targetGoods) return show(row->key, row->GoodsName, 0, row->GoodsDescription);
    if (const auto* row = targetTicketTb) {
        return show(row->key, row->TicketName, row->TicketGrade, row->TicketDescription);
    }
    if (const auto* row = targetCostumeTb) return show(row->key, row->ItemName, row->ItemGrade, row->ItemDescription);
}

void ItemSlot::OnPressItemSlot() {
    IsPress = true;
}

void ItemSlot::OnReleaseItemSlot() {
    // The flag is cleared before the check, so a cell does not stay pressed when there is no
    // UISystem.
    IsPress = false;
    if (!UISystem::Instance) return;
    UISystem::Instance->OnClickCloseItemSlotInfo();
    UISystem::Instance->PopupClose();
}

}  // namespace vorlane
