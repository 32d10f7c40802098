// One tap that dresses a unit in the strongest equipment it may wear.

#include "game/actions/NetworkManager.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

using namespace BagFeedback;
using ItemPtr = UIInventory::ItemPtr;
using Filter = std::function<bool(const ItemPtr&, const Tables::Item&)>;

// The guide's sub-types of GUIDE_MISSION_TYPE::EQUIPMENT.
constexpr int kHeroAutoEquipped = 4;
constexpr int kMercenaryAutoEquipped = 5;
constexpr int kPetAutoEquipped = 6;

/// The held stacks of a type that pass the filter, strongest first. Equals keep the bag's order.
std::vector<ItemPtr> Candidates(int itemType, const Filter& mayWear) {
    using Rated = std::pair<int, ItemPtr>;
    // The power is worked out once per stack and kept beside it, so the sort below compares stored
    // numbers instead of asking for the power again at each comparison.
    std::vector<Rated> rated;
    for (const ItemPtr& item : AccountManager::Instance()->ItemList) {
        const Tables::Item* row = UIInventory::ItemTbOf(item);
        // The row is tested first because the later tests read it: a stack without a table row is
        // passed over, and so is one whose Count is zero.
        if (row && row->ItemType == itemType && item->Count > 0 && mayWear(item, *row)) {
            rated.emplace_back(UIInventory::GetItemPower(item), item);
        }
    }
    // Sorting looks at the power alone through the projection, so the pointers in the pairs never
    // take part in the order.
    std::ranges::stable_sort(rated, std::greater{}, &Rated::first);

    std::vector<ItemPtr> sorted;
    std::ranges::transform(rated, std::back_inserter(sorted), &Rated::second);
    return sorted;
}

/// Gives each slot of those types its best item, or empties it. Tells whether any changed.
bool DressCompanion(CompanionInfo& companion, std::initializer_list<ITEM_TYPE> types,
                    InventoryRules::SlotRange (*slotsOf)(int), const Filter& mayWear) {
    // A copy from before the loop, since the slots are overwritten in place and the answer at the
    // end comes from comparing the two lists.
    const std::vector<int> before = companion.EquipList;
    for (const ITEM_TYPE type : types) {
        const InventoryRules::SlotRange slots = slotsOf(ToInt(type));
        // The candidates of a type are gathered before its slots are written, so mayWear judges
        // them while this type's old equipment is still listed on the companion.
        const std::vector<ItemPtr> best = EquipDupRule::ExpandByCount(Candidates(ToInt(type), mayWear), slots.count);
        for (int i = 0; i < slots.count; ++i) {
            // Slots beyond the last candidate get 0, the mark of an empty slot. With two slots and
            // one entry in best, slots.first takes its key and slots.first + 1 becomes 0.
            companion.EquipList.at(slots.first + i) = i < std::ssize(best) ? best[i]->ItemKey : 0;
        }
    }
    // The lists are compared slot by slot, so the same two keys in swapped places also count as a
    // change.
    return companion.EquipList != before;
}

}  // namespace

void UIInventory::OnClickAutoEquiped() {
    // Read before any slot changes, because each of the three paths hands it to ShowPowerChange as
    // the figure to compare with.
    const std::int64_t powerBefore = GameManager::CalculateTeamPower();
    switch (UICharInfo::Instance->currentTab) {
        case kHeroTab: return AutoEquipHero(powerBefore);
        case kMercenaryTab: return AutoEquipMercenary(powerBefore);
        case kPetTab: return AutoEquipPet(powerBefore);
        default: return;
    }
}

void UIInventory::AutoEquipHero(std::int64_t powerBefore) {
    const Filter isHeros = [](const ItemPtr&, const Tables::Item& row) { return row.Job <= ToInt(ITEM_JOB::CHAR); };
    bool changed = false;
    bool mythic = false;
    // Walks the item types as numbers, so WEAPON to WING must stay consecutive in the enum and the
    // hero's list must follow the same order: type 3 is worn at index 2.
    for (int type = ToInt(ITEM_TYPE::WEAPON); type <= ToInt(ITEM_TYPE::WING); ++type) {
        const std::vector<ItemPtr> best = Candidates(type, isHeros);
        // With no candidate the slot keeps what it holds, unlike DressCompanion, which empties it.
        // A best item that is already worn is no change either.
        if (best.empty() || isEquiped(best.front())) continue;

        AccountManager::Instance()->EquipList.at(type - 1) = best.front();
        changed = true;
        // Remembered beyond the loop so that several such items lead to a single checkpoint,
        // committed in the callback of the equipment renewal.
        if (SaveCheckpoint::IsMythS(best.front()->ItemKey)) {
            mythic = true;
            CountMythicWorn(type);
        }
    }

    if (changed) EquipBuffRebuilder::RebuildAll(true);
    RefreshAfterAutoEquip();
    // Counted even when nothing changed: the guide asks for the tap, not for a better item.
    CountForGuide(GUIDE_MISSION_TYPE::EQUIPMENT, kHeroAutoEquipped);
    if (changed) {
        NetworkManager::Instance()->RenewalEquipList([mythic] {
            ShowEquipmentOf(OBJ_TYPE::PLAYER);
            if (mythic) SaveCheckpoint::Commit("autoequip-mythS");
        });
    }
    ShowPowerChange(powerBefore);
    Play(SOUND_EFFECT::NO_27);
}

void UIInventory::AutoEquipMercenary(std::int64_t powerBefore) {
    const std::shared_ptr<MercenaryInfo> mercenary = AccountManager::Instance()->Mercenary;
    // Leaves before the sound and the guide count, so a tap without a mercenary has no effect at
    // all.
    if (!mercenary) return;

    const Filter mayWear = [&mercenary](const ItemPtr& item, const Tables::Item& row) {
        return InventoryRules::SuitsMercenary(row, mercenary->MercenaryKey) && !isMercenaryEquiped(item, true);
    };
    if (DressCompanion(*mercenary, {ITEM_TYPE::WEAPON, ITEM_TYPE::RING, ITEM_TYPE::NECKLACE},
                       InventoryRules::MercenarySlots, mayWear)) {
        EquipBuffRebuilder::RebuildAll(false);
        NetworkManager::Instance()->RenewalMercenary({mercenary}, [&mercenary] {
            UICharInfo& panel = *UICharInfo::Instance;
            // The detail panel may be showing another mercenary, so it is redrawn just when the
            // keys match.
            if (panel.targetMer && panel.targetMer->Key() == mercenary->Key()) panel.SetColleagueDetailInfo(mercenary);
            ShowEquipmentOf(OBJ_TYPE::MERCENARY);
        });
    }
    Play(SOUND_EFFECT::NO_27);
    ShowPowerChange(powerBefore);
    RefreshAfterAutoEquip();
    CountForGuide(GUIDE_MISSION_TYPE::EQUIPMENT, kMercenaryAutoEquipped);
}

void UIInventory::AutoEquipPet(std::int64_t powerBefore) {
    const std::shared_ptr<PetInfo> pet = AccountManager::Instance()->Pet;
    if (!pet) return;

    const Filter mayWear = [](const ItemPtr& item, const Tables::Item& row) {
        // A pet takes exactly the PET job, where the hero's filter accepts a range of jobs.
        return row.Job == ToInt(ITEM_JOB::PET) && !isPetEquiped(item, true);
    };
    // Weapons are not among a pet's types, so whatever its list holds outside the ring and
    // necklace slots stays untouched.
    if (DressCompanion(*pet, {ITEM_TYPE::RING, ITEM_TYPE::NECKLACE}, InventoryRules::PetSlots, mayWear)) {
        EquipBuffRebuilder::RebuildAll(false);
        NetworkManager::Instance()->RenewalPet({pet}, [&pet] {
            ShowEquipmentOf(OBJ_TYPE::PET);
            UICharInfo& panel = *UICharInfo::Instance;
            if (panel.targetPet && panel.targetPet->Key() == pet->Key()) panel.SetColleagueDetailInfo(pet);
        });
    }
    ShowPowerChange(powerBefore);
    RefreshAfterAutoEquip();
    Play(SOUND_EFFECT::NO_27);
    CountForGuide(GUIDE_MISSION_TYPE::EQUIPMENT, kPetAutoEquipped);
}

void UIInventory::RefreshAfterAutoEquip() {
    // Sorting comes first because SetInvenItem fills the grid from the list, and it is skipped
    // while the grid is hidden.
    SortItemList();
    if (EquipInvenGrid->node->ActiveSelf()) SetInvenItem();
    OnClickCloseAllSellPanel();
    OnClickCloseInfoPanel();
}

}  // namespace vorlane
