/*
 * Decides whether a companion may wear one stack in both slots of a pair, and how much the repeat
 * is worth. The equip calls look up the item's pair in fixed slot layouts and write keys straight
 * into the companion's list, while the counting calls compare worn keys with the stack's size.
 * When the rule goes off, repeats are replaced, the changed companions are sent on and a rebuild
 * of the buffs is queued. The scaling calls work on copies, so the stack in the inventory keeps
 * its full values.
 */
#include "game/stats/balance/EquipDupRule.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/Enum.h"
#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using ItemPtr = EquipDupRule::ItemPtr;

// The position in these arrays is the slot index in a companion's EquipList. A mercenary's rings
// are slots 1 and 2; a pet has rings in 0 and 1 and necklaces in 2 and 3. Range relies on equal
// types standing side by side.
constexpr std::array kMercenarySlots = {ITEM_TYPE::WEAPON, ITEM_TYPE::RING, ITEM_TYPE::RING, ITEM_TYPE::NECKLACE};
constexpr std::array kPetSlots = {ITEM_TYPE::RING, ITEM_TYPE::RING, ITEM_TYPE::NECKLACE, ITEM_TYPE::NECKLACE};
constexpr int kScorePerGrade = 1000;

// Set while a rebuild waits for the next frame; RebuildDeferred does nothing as long as it holds a
// routine.
RoutineHandle pendingRebuild;

bool IsPetItem(const Tables::Item& row) {
    return row.Job >= ToInt(ITEM_JOB::PET);
}

/// The pair of slots in `list` that the item could fill twice; empty when there is none.
std::span<int> Range(std::vector<int>& list, const Tables::Item* row) {
    if (!row || row->Job <= ToInt(ITEM_JOB::CHAR)) return {};
    const auto& slots = IsPetItem(*row) ? kPetSlots : kMercenarySlots;
    const auto type = static_cast<ITEM_TYPE>(row->ItemType);
    // A type with a single slot cannot repeat, so a mercenary's necklace gives an empty span while
    // a pet's gives slots 2 and 3.
    if (std::ranges::count(slots, type) != 2) return {};

    const auto from = static_cast<std::size_t>(std::ranges::find(slots, type) - slots.begin());
    if (from >= list.size()) return {};
    // The span points into the caller's list: writing to it equips the item, and resizing the list
    // invalidates it. A list shorter than the layout gives a shorter span, for example one slot
    // for a pet's necklaces when the list has three entries.
    return std::span(list).subspan(from, std::min<std::size_t>(2, list.size() - from));
}

/// The list of the companion in the party that wears such items, or null.
std::vector<int>* ActiveList(const Tables::Item* row) {
    if (!row || row->Job == ToInt(ITEM_JOB::CHAR)) return nullptr;
    return EquipSlotMods::ActiveList(IsPetItem(*row) ? EquipSlotMods::kPetTab : EquipSlotMods::kMercenaryTab);
}

bool CanWear(bool isPet, int unitKey, const Tables::Item& row) {
    if (isPet) return row.Job == ToInt(ITEM_JOB::PET);
    const Tables::Party* unit = Tables::Party::Get(unitKey);
    // A mercenary's item job is the unit's job plus one, or the value that fits every mercenary.
    // An unknown unit can wear nothing.
    return unit && (row.Job == unit->Job + 1 || row.Job == ToInt(ITEM_JOB::MER_ALL));
}

int BestUnequipped(const std::vector<int>& list, bool isPet, int unitKey, ITEM_TYPE type) {
    int bestKey = 0;
    std::optional<double> bestScore;
    for (const ItemPtr& item : AccountManager::Instance()->ItemList) {
        const Tables::Item* row = Tables::Item::Get(item->ItemKey);
        if (!row || row->ItemType != ToInt(type) || !CanWear(isPet, unitKey, *row)) continue;
        // Skipping keys already in the list keeps the replacement from becoming a new repeat, and
        // skipping stacks with no spare copy keeps a copy from being worn twice.
        if (EquipDupRule::CountIn(list, row->key) > 0 || EquipDupRule::EquippedCount(item) >= item->Count) continue;

        // Without the inventory screen the grade decides and the enhancement breaks ties, as long
        // as it stays below 1000: grade 3 at +5 scores 3005, grade 2 at +20 scores 2020. Of equal
        // scores the first in the item list wins.
        const double score = UIInventory::Instance ? static_cast<double>(UIInventory::Instance->GetItemPower(item))
                                                   : item->EnhanceCount + row->ItemGrade * kScorePerGrade;
        if (bestScore && score <= *bestScore) continue;
        bestScore = score;
        bestKey = row->key;
    }
    return bestKey;
}

int ClearDup(std::vector<int>& list, bool isPet, int unitKey) {
    int cleared = 0;
    for (int slot = 1; slot < std::ssize(list); ++slot) {
        if (!EquipDupRule::IsDupSlot(list, slot)) continue;
        // The slot is emptied before the search so that EquippedCount no longer counts the copy
        // being taken off. With {7, 7, 0, 0}, slot 1 becomes 0 and then the best other ring; it
        // stays 0 if there is none, and an empty slot is not a repeat.
        list[slot] = 0;
        list[slot] = BestUnequipped(list, isPet, unitKey, EquipDupRule::SlotType(isPet, slot));
        ++cleared;
    }
    return cleared;
}

/// Returns the companions that had a repeat.
template <class Companion>
RecordList<Companion> ClearAllDups(const RecordList<Companion>& companions, bool isPet) {
    RecordList<Companion> changed;
    for (const auto& companion : companions) {
        if (ClearDup(companion->EquipList, isPet, companion->Key()) > 0) changed.push_back(companion);
    }
    return changed;
}

// Multiplies in place, so callers pass the lines of a copy and never those of the stack itself.
void ScaleOptions(std::vector<OptionData>& lines, float factor) {
    for (OptionData& line : lines) {
        for (auto& [stat, value] : line.OptionDic) value *= factor;
    }
}

Routine RebuildNextFrame() {
    co_await NextFrame();
    // Cleared before the work starts, so a request made from here on queues another rebuild
    // instead of being dropped.
    pendingRebuild = {};
    EquipBuffRebuilder::RebuildAll(false);
    if (PowerRemoteRecalc::IsPartyReady()) GameManager::Instance->CalculateTeamPower();
    // The character popup redraws its cells when the gear changes, but its figures come from the buffs, which are
    // only rebuilt now.
    UICharInfo::RefreshOpenStats();
}

}  // namespace

void EquipDupRule::OnSwitch(bool on) {
    // Only the change from on to off clears repeats. The flag must already be false by then,
    // because EnforceSingle returns at once while the rule is on.
    if (std::exchange(Enabled, on) && !on) EnforceSingle("switch");
}

int EquipDupRule::EnforceSingle(std::string_view /*why*/) {
    // Until the balance document has come, `Enabled` is only a default: repeats in the save may be legal.
    const Ref<AccountManager> account = AccountManager::Existing();
    if (Enabled || !ZrBalanceConfig::RemoteLoaded || !account) return 0;

    // The lists are edited in place here. What follows, from sending to redrawing, is done just
    // for the kind of companion that changed, and the result counts companions, not slots.
    const RecordList<MercenaryInfo> mercenaries = ClearAllDups(account->MercenaryList, false);
    const RecordList<PetInfo> pets = ClearAllDups(account->PetList, true);
    if (mercenaries.empty() && pets.empty()) return 0;

    if (!mercenaries.empty()) NetworkManager::Instance()->RenewalMercenary(mercenaries);
    if (!pets.empty()) NetworkManager::Instance()->RenewalPet(pets);
    RebuildDeferred();
    if (const Ref<UICharInfo> panel = UICharInfo::Instance; panel && panel->IsOpen()) {
        if (!mercenaries.empty()) panel->SetEquipList(OBJ_TYPE::MERCENARY);
        if (!pets.empty()) panel->SetEquipList(OBJ_TYPE::PET);
    }
    return static_cast<int>(mercenaries.size() + pets.size());
}

float EquipDupRule::Coef(Ref<ObjectControl> /*unit*/) {
    // A coefficient of 0 from the document is valid and leaves a repeat only its base values; a
    // negative one means none was given. Values above 1 are cut to 1, so a repeat is never worth
    // more than the first copy.
    return Clamp01(RemoteBase >= 0 ? RemoteBase : COEF_BASE);
}

ITEM_TYPE EquipDupRule::SlotType(bool isPet, int slot) {
    const auto& slots = isPet ? kPetSlots : kMercenarySlots;
    return slot >= 0 && slot < std::ssize(slots) ? slots[slot] : ITEM_TYPE::None;
}

bool EquipDupRule::IsDupSlot(const std::vector<int>& list, int i) {
    // Key 0 marks an empty slot, so two empty slots are no repeat. In {3, 7, 7, 0} slot 2 is a
    // repeat and slot 1 is not: the first holder always counts in full.
    if (i < 1 || i >= std::ssize(list) || list[i] == 0) return false;
    return std::ranges::find(list, list[i]) < list.begin() + i;
}

float EquipDupRule::SlotScale(const std::vector<int>& list, int i, Ref<ObjectControl> unit) {
    return EquipSlotMods::IsDupStackSlot(list, i) ? Coef(unit) : 1;
}

double EquipDupRule::BaseAbility(const ItemPtr& item, ITEM_ABILITY type) {
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row) return 0;
    // Ability and AbilityValue run in parallel: the position found in the first picks the value in
    // the second. A stat the table does not list has a base of 0, so AbilityForSlot then scales
    // the whole of it.
    const auto found = std::ranges::find(row->Ability, ToInt(type));
    if (found == row->Ability.end()) return 0;
    return static_cast<double>(EntryOf(row->AbilityValue, found - row->Ability.begin()));
}

double EquipDupRule::AbilityForSlot(const ItemPtr& item, ITEM_ABILITY type, float scale) {
    if (!item) return 0;
    const double full = item->GetAbility(ToInt(type));
    if (scale >= 1) return full;
    const double base = BaseAbility(item, type);
    // With a base of 100, a full value of 160 and a scale of 0.5 this gives 130; a scale of 0
    // leaves 100.
    return base + (full - base) * scale;
}

int EquipDupRule::CountIn(const std::vector<int>& list, int key) {
    return key == 0 ? 0 : static_cast<int>(std::ranges::count(list, key));
}

int EquipDupRule::EquippedCount(const ItemPtr& item) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!item || !account) return 0;

    const int key = item->ItemKey;
    // The hero's list holds items and may have null places, while companions hold bare keys.
    // Copies are therefore matched by key, and not by object.
    auto count = static_cast<int>(
        std::ranges::count_if(account->EquipList, [&](const ItemPtr& worn) { return worn && worn->ItemKey == key; }));
    for (const auto& mercenary : account->MercenaryList) count += CountIn(mercenary->EquipList, key);
    for (const auto& pet : account->PetList) count += CountIn(pet->EquipList, key);
    return count;
}

int EquipDupRule::ReservedCount(const ItemPtr& item) {
    if (!item) return 0;
    const bool invested = item->EnhanceCount > 0 || item->AwakenCount > 0 || EquipSlotMods::HasInvestment(item);
    // Investments on the stack itself hold back one copy, and so does each invested slot copy
    // whose slot now wears something else. Two worn copies of an enhanced stack plus one such slot
    // copy reserve 4.
    return EquippedCount(item) + (invested ? 1 : 0) + EquipSlotMods::DormantInvestedCount(item->ItemKey);
}

int EquipDupRule::ActiveCount(const ItemPtr& item) {
    const Ref<AccountManager> account = AccountManager::Existing();
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row || !account) return 0;
    if (row->Job == ToInt(ITEM_JOB::CHAR)) return account->IsCharEquipItem(item) ? 1 : 0;

    const std::vector<int>* list = ActiveList(row);
    return list ? CountIn(*list, row->key) : 0;
}

bool EquipDupRule::CanEquipMore(const ItemPtr& item) {
    if (!item || !Enabled || EquippedCount(item) >= item->Count) return false;
    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    std::vector<int>* list = ActiveList(row);
    // One slot of the pair must hold something other than this item; an empty slot qualifies, as
    // its 0 differs from the key. A null row ends at the null list.
    return list && std::ranges::any_of(Range(*list, row), [&](int worn) { return worn != item->ItemKey; });
}

bool EquipDupRule::PlaceDuplicate(std::vector<int>& list, int key, const Tables::Item* tb) {
    if (!Enabled || key == 0) return false;
    // The stock is not checked here; CanEquipMore does that. For a mercenary wearing {3, 7, 0, 9},
    // key 7 goes into slot 2. With {3, 5, 6, 9} it replaces the 5 in slot 1, and with 7 in both
    // slots nothing changes and the result is false.
    const std::span<int> pair = Range(list, tb);
    auto place = std::ranges::find(pair, 0);
    if (place == pair.end()) place = std::ranges::find_if(pair, [&](int worn) { return worn != key; });
    if (place == pair.end()) return false;
    *place = key;
    return true;
}

std::vector<ItemPtr> EquipDupRule::ExpandByCount(std::span<const ItemPtr> sorted, int max) {
    std::vector<ItemPtr> expanded;
    for (const ItemPtr& stack : sorted) {
        // The entries share one item object. A stack of 5 with a max of 2 appears twice, or once
        // while the rule is off; a count of 0 or less drops the stack.
        if (stack) expanded.insert(expanded.end(), std::max(0, std::min(stack->Count, Enabled ? max : 1)), stack);
    }
    return expanded;
}

ItemPtr EquipDupRule::ScaledForEnchant(const ItemPtr& item, float f) {
    // At a factor of about 1 the caller gets the stack itself and must not edit it. Use
    // CopyScaledForEnchant where the result will be changed.
    return Approximately(f, 1) ? item : CopyScaledForEnchant(item, f);
}

ItemPtr EquipDupRule::CopyScaledForEnchant(const ItemPtr& item, float f) {
    if (!item) return nullptr;
    const auto copy = std::make_shared<InvenItem>(*item);
    ScaleOptions(copy->OptionList, f);
    return copy;
}

ItemPtr EquipDupRule::ScaledForSockets(const ItemPtr& item, float f) {
    if (!item) return nullptr;
    const auto copy = std::make_shared<InvenItem>(*item);
    ScaleOptions(copy->GemOptionList, f);
    ScaleOptions(copy->RuneOptionList, f);
    return copy;
}

void EquipDupRule::AddItemBuffScaled(Ref<ObjectControl> c, const ItemPtr& item, float f) {
    if (!c || !item) return;
    if (f >= 1) {
        c->AddItemBuff(item);
        return;
    }
    // The gem and rune calls take an item and an index, so the factor has to be in the item's
    // lines already. Jewels are stored as keys and get their strength from a table, so their
    // factor is passed along instead.
    const ItemPtr scaled = ScaledForSockets(item, f);
    for (int i = 0; i < std::ssize(scaled->GemOptionList); ++i) {
        if (scaled->GemOptionList[i].OptionKey > 0) c->AddGemBuff(scaled, i);
    }
    for (int i = 0; i < std::ssize(scaled->RuneOptionList); ++i) {
        if (scaled->RuneOptionList[i].OptionKey > 0) c->AddRuneBuff(scaled, i);
    }
    AddJewelBuffScaled(c, item, f);
}

void EquipDupRule::AddJewelBuffScaled(Ref<ObjectControl> c, const ItemPtr& item, float f) {
    if (!c || !item) return;
    for (const int jewelKey : item->SocketList) {
        const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
        const Tables::BuffData* buff = jewel ? Tables::BuffData::Get(jewel->JewelryBuff) : nullptr;
        if (!buff || buff->coefficientMax.empty()) continue;

        const Ref<ObjectControl> receiver = ZrTargetOptions::SocketOwner(c, jewel);
        for (const int stat : buff->referenceStat) {
            // The sums accumulate, so adding the same item twice counts its jewels twice. A buff
            // that names several stats gives each of them the full amount: a coefficient of 12 at
            // a factor of 0.5 adds 6 to every one.
            Buff::EquipItemBuff& sum = receiver->JewelBuffList[static_cast<BUFF_STAT>(stat)];
            (IsFlat(*buff) ? sum.constantValue : sum.percentageValue) += buff->coefficientMax.front() * f;
        }
    }
}

void EquipDupRule::RebuildDeferred() {
    if (pendingRebuild) return;
    if (UiManager::Instance) {
        pendingRebuild = UiManager::Instance->Start(RebuildNextFrame());
    } else if (GameManager::Instance) {
        pendingRebuild = GameManager::Instance->Start(RebuildNextFrame());
    } else {
        // With no object to run a routine on, the buffs are rebuilt at once; the power and the
        // open popup are not refreshed on this path.
        EquipBuffRebuilder::RebuildAll(false);
    }
}

}  // namespace vorlane
