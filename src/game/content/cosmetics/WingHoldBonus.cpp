/*
 * Grants a share of a wing's buffs for each wing held in the item list, worn or not. Adding buffs
 * first brings the wings' ability lists in line with the item table, then fills in missing lines,
 * and then sends scaled enchant and item buffs. The change hooks send nothing themselves: they ask
 * for a full rebuild when a wing is involved.
 */
#include "game/content/cosmetics/WingHoldBonus.h"

#include <algorithm>

#include "engine/Errors.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {
namespace {

const Tables::Item* WingRow(int itemKey) {
    const Tables::Item* row = Tables::Item::Get(itemKey);
    return row && row->ItemType == ToInt(ITEM_TYPE::WING) ? row : nullptr;
}

bool IsHeldWing(const std::shared_ptr<InvenItem>& item) {
    return item && item->Count > 0 && WingRow(item->ItemKey) && WingHoldBonus::RateOf(item->ItemKey) > 0;
}

// One empty list out of the four is enough.
bool LacksLines(const InvenItem& item) {
    return item.OptionList.empty() || item.GemOptionList.empty() || item.RuneOptionList.empty() ||
           item.SocketList.empty();
}

}  // namespace

float WingHoldBonus::RateOf(int itemKey) {
    switch (itemKey) {
        case WING_ANGEL: return 0.5F;
        case WING_DEMON: return 0.3F;
        case WING_DRAGON: return 0.2F;
        case WING_PHOENIX: return 0.5F;
        default: return Rate;
    }
}

std::vector<std::shared_ptr<InvenItem>> WingHoldBonus::OwnedWings(const AccountManager& account) {
    std::vector<std::shared_ptr<InvenItem>> wings;
    for (const auto& item : account.ItemList) {
        if (IsHeldWing(item)) wings.push_back(item);
    }
    return wings;
}

bool WingHoldBonus::IsEquipped(const AccountManager& account, int itemKey) {
    // Compares item keys, not single items, so any worn item with that key counts.
    return std::ranges::any_of(account.EquipList,
                               [itemKey](const auto& item) { return item && item->ItemKey == itemKey; });
}

void WingHoldBonus::SyncAbilityLists(AccountManager& account) {
    // Covers wings with a count of 0 too; a table row without abilities leaves the item's list
    // alone.
    for (const auto& item : account.ItemList) {
        const Tables::Item* row = item ? WingRow(item->ItemKey) : nullptr;
        if (row && !row->Ability.empty() && item->AbilityList != row->Ability) item->AbilityList = row->Ability;
    }
}

void WingHoldBonus::AddBuffs(Ref<PlayerControl> pc, AccountManager& am) {
    Errors::Guard("WingHoldBonus::AddBuffs", [&] {
        if (!pc) return;
        SyncAbilityLists(am);
        for (const std::shared_ptr<InvenItem>& wing : OwnedWings(am)) {
            const float share = RateOf(wing->ItemKey);
            // The list shares its items with the account, so lines filled in here stay on the
            // account's item.
            if (LacksLines(*wing)) AccountManager::EnsureEquipAbilities(wing);
            // Enchant buffs are kept by item, so this replaces what a worn wing sent at full value.
            const float enchant = IsEquipped(am, wing->ItemKey) ? share + 1 : share;
            // At a share of 0.5, a worn wing sends 1.5, its full value plus the bonus, and an
            // unworn one 0.5.
            pc->AddEnchantBuff(EquipDupRule::ScaledForEnchant(wing, enchant), pc);
            EquipDupRule::AddItemBuffScaled(pc, wing, share);
        }
    });
}

bool WingHoldBonus::RebuildsOnSave(const std::shared_ptr<InvenItem>& item) {
    // The count is not checked, so a wing whose count has dropped to 0 still answers true.
    return item && WingRow(item->ItemKey);
}

void WingHoldBonus::OnWingChanged(int itemKey) {
    Errors::Guard("WingHoldBonus::OnWingChanged", [itemKey] {
        if (WingRow(itemKey)) EquipBuffRebuilder::RebuildAll(true);
    });
}

void WingHoldBonus::OnEquipListChanged() {
    Errors::Guard("WingHoldBonus::OnEquipListChanged", [] {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account) return;
        // Any held wing calls for the rebuild, whatever was put on or taken off, because the
        // enchant factor depends on what is worn.
        const auto held = [](const auto& item) { return item && item->Count > 0 && WingRow(item->ItemKey); };
        if (std::ranges::any_of(account->ItemList, held)) EquipBuffRebuilder::RebuildAll(true);
    });
}

}  // namespace vorlane
