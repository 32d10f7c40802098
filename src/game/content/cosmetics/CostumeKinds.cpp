// What kind of costume a key is, and whether the player owns or wears it.

#include <algorithm>

#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {
namespace {

bool IsOfPart(int costumeKey, int part) {
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(costumeKey);
    return row && row->Part == part;
}

// Null when there is no account yet as well as when the list has no record of the key, so callers
// test a single result.
std::shared_ptr<InvenCostume> ObtainedCostume(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? FindRecord(account->GotCostumeList, &InvenCostume::key, key) : nullptr;
}

}  // namespace

int WingCostume::VisualKeyOfItem(int itemKey) {
    // Without this test a key one step below the base would leave remainder 0 and index -1, pass
    // the KINDS test and come out as VISUAL_BASE - 1.
    if (itemKey < ITEM_BASE) return 0;
    const int offset = itemKey - ITEM_BASE;
    // Only whole steps above the base are wings. With KINDS above 2, ITEM_BASE + 2 * ITEM_STEP
    // gives VISUAL_BASE + 2; one more than that leaves a remainder and gives 0, which means no
    // wing.
    return offset % ITEM_STEP == 0 && offset / ITEM_STEP < KINDS ? VISUAL_BASE + offset / ITEM_STEP : 0;
}

bool WingCostume::IsWing(int costumeKey) {
    return IsOfPart(costumeKey, PART_WING);
}

std::shared_ptr<InvenItem> WingCostume::EquippedItem() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? ValueAt(account->EquipList, ToInt(EQUIP_TYPE::WING)) : nullptr;
}

int WingCostume::Equipped() {
    const std::shared_ptr<InvenItem> item = EquippedItem();
    return item ? VisualKeyOfItem(item->ItemKey) : 0;
}

// A worn wing is read from its equipment slot and any other costume from equippedCostume, so the
// kind of the key picks what it is compared with.
bool WingCostume::IsEquippedCostumeOrWing(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account && key == (IsWing(key) ? Equipped() : account->equippedCostume);
}

bool WingCostume::Owned(int key) {
    return ObtainedCostume(key) != nullptr;
}

void WingCostume::TrimLegacySlots(AccountManager& account) {
    PadTo(account.EquipList, AccountManager::kEquipSlots);
}

bool MountCostume::IsMount(int costumeKey) {
    return IsOfPart(costumeKey, PART_MOUNT);
}

bool MountCostume::Owned(int key) {
    return Appearance::OwnsCostume(key);
}

bool Appearance::IsDressCostume(int key) {
    // The row is tested too because IsWing and IsMount are both false for an unknown key, which
    // would otherwise pass as a dress.
    return Tables::CostumeItem::Get(key) && !WingCostume::IsWing(key) && !MountCostume::IsMount(key);
}

bool Appearance::OwnsCostume(int key) {
    const std::shared_ptr<InvenCostume> costume = ObtainedCostume(key);
    return costume && costume->isGet;
}

bool Appearance::OwnsWing(int visualKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Zero must be refused: VisualKeyOfItem gives 0 for every item that is not a wing, and
    // Equipped gives 0 for an empty slot, so either would match.
    if (!account || visualKey <= 0) return false;
    const auto showsIt = [visualKey](const auto& item) {
        return WingCostume::VisualKeyOfItem(item->ItemKey) == visualKey;
    };
    return WingCostume::Equipped() == visualKey || std::ranges::any_of(account->ItemList, showsIt);
}

}  // namespace vorlane
