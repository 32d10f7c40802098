// The tests of what can be unlocked or enhanced, which the badges and the buttons share.

#include <algorithm>

#include "base/Enum.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {
namespace {

/// The level that an unlocked set's members need before its first enhancement, whatever their steps say.
constexpr int kFirstEnhanceNeed = 5;
// Rings and pets share this ItemType, so a test for either one has to look at Job as well.
constexpr int kRingType = 5;
constexpr int kNecklaceType = 6;
constexpr int kPetJob = 6;

// The test is ordered, not equal, so a state past RECEIVED counts as unlocked too.
bool IsReceived(int state) {
    return state >= ToInt(COLLECTION_STATE::RECEIVED);
}

}  // namespace

// Searches equipment, mercenaries, pets, skills and relics in turn and stops at the first owned
// match. The level is written on success alone, so callers set it beforehand. A stack with a count
// of 0 is not owned, nor is a mercenary, pet or skill whose isGet is unset; a relic counts by
// being in the list.
bool CollectionBulkActions::HasTarget(const AccountManager& am, int item, int& level) {
    for (const auto& stack : am.ItemList) {
        if (stack && stack->ItemKey == item && stack->Count >= 1) {
            level = stack->EnhanceCount;
            return true;
        }
    }
    if (const auto mercenary = am.GetMerInfo(item); mercenary && mercenary->isGet) {
        level = mercenary->Level;
        return true;
    }
    if (const auto pet = am.GetPetInfo(item); pet && pet->isGet) {
        level = pet->Level;
        return true;
    }
    if (const auto skill = am.GetSkillInfo(item); skill && skill->isGet) {
        level = skill->level;
        return true;
    }
    for (const auto& relic : am.RelicList) {
        if (relic && relic->RelicKey == item) {
            level = relic->EnhancementCount;
            return true;
        }
    }
    return false;
}

// Folds "not owned" and "owned at level 0" into the same 0. That suits tests against a need of 1
// or more; where the two must differ, use HasTarget.
int CollectionBulkActions::TargetOf(const AccountManager& am, int item) {
    int level = 0;
    return HasTarget(am, item, level) ? level : 0;
}

// An owned member that is still at level 0 is not ready, which agrees with the need of 1 that
// NeedOf gives for a locked set. An empty list would pass, so CanAdvance turns empty sets away
// first.
bool CollectionBulkActions::AllUnlockItemsReady(const AccountManager& am, const Tables::Collection_Enhance& tb) {
    return std::ranges::all_of(tb.Collection_Unlock_Enhance_Item, [&](int key) { return TargetOf(am, key) >= 1; });
}

bool CollectionBulkActions::HasGoods(const AccountManager& am, int kind, std::int64_t cost) {
    switch (static_cast<GOODS_TYPE>(kind)) {
        // This comparison is unsigned, and a negative cost would become a huge number in the cast,
        // so it is raised to 0 first.
        case GOODS_TYPE::GOLD: return am.Gold >= static_cast<std::uint64_t>(std::max<std::int64_t>(cost, 0));
        case GOODS_TYPE::DIA: return am.Dia >= cost;
        case GOODS_TYPE::PURIFIED_STONE: return am.PurifiedStone >= cost;
        case GOODS_TYPE::DUNGEON_COIN: return am.DungeonCoin >= cost;
        case GOODS_TYPE::MEMORYPIECE: return am.MemoryPiece >= cost;
        case GOODS_TYPE::FLASHBACKORB: return am.FlashbackOrb >= cost;
        // A kind of goods without a balance above cannot be paid, even at a cost of 0.
        default: return false;
    }
}

// Counts the whole steps that fit under the cap: a cap of 55 with a step of 10 gives 5. A missing
// entry or a step of 0 gives 0, which also keeps the division from running on zero.
int CollectionBulkActions::TopOf(const Tables::Collection_Enhance& tb, std::size_t j) {
    const auto& steps = tb.Collection_Enhance_Condition;
    const auto& caps = tb.Collection_Enhance_Condition_Mex;
    if (j >= steps.size() || j >= caps.size() || steps[j] == 0) return 0;
    return caps[j] / steps[j];
}

// Judges the set's level alone, not the levels of its members. The highest top decides: with tops
// of 5 and 3 the set is done at level 5. Members without a step are passed over, so a set without
// any steps is done at level 0.
bool CollectionBulkActions::IsMaxEnhanced(const Tables::Collection_Enhance& tb, int n) {
    const auto& steps = tb.Collection_Enhance_Condition;
    const std::size_t members = tb.Collection_Unlock_Enhance_Item.size();
    for (std::size_t j = 0; j < members; ++j) {
        if (j >= steps.size() || j >= tb.Collection_Enhance_Condition_Mex.size() || steps[j] == 0) continue;
        if (n < TopOf(tb, j)) return false;
    }
    return true;
}

// With a step of 10 and a cap of 55, a member needs 1 while the set is locked, 5 at level 0, 20 at
// level 1, 50 at level 4, and 55 from level 5 on.
int CollectionBulkActions::NeedOf(const Tables::Collection_Enhance& tb, std::size_t j, bool unlocked, int n) {
    if (!unlocked) return 1;
    if (n == 0) return kFirstEnhanceNeed;
    const auto& steps = tb.Collection_Enhance_Condition;
    const auto& caps = tb.Collection_Enhance_Condition_Mex;
    if (j >= steps.size() || j >= caps.size()) return 1;
    // Without a step there are no steps left: from level 1 on the cap is the need.
    return n < TopOf(tb, j) ? steps[j] * (n + 1) : caps[j];
}

bool CollectionBulkActions::CanEnhanceAtLevel(const AccountManager& am, const Tables::Collection_Enhance& tb, int n) {
    const auto& members = tb.Collection_Unlock_Enhance_Item;
    for (std::size_t j = 0; j < members.size(); ++j) {
        if (TargetOf(am, members[j]) < NeedOf(tb, j, true, n)) return false;
    }
    return true;
}

// The price grows in a straight line: a base of 100 and an increase of 50 cost 250 at level 3.
// Unlocking and the first enhancement both happen at level 0, so they cost the same. Widening
// before the multiplication keeps it from overflowing an int.
std::int64_t CollectionBulkActions::PriceAt(const Tables::Collection_Enhance& tb, int n) {
    return static_cast<std::int64_t>(tb.Collection_Enhance_Unlock_Goods_Count) +
           static_cast<std::int64_t>(n) * tb.Collection_Enhance_Goods_Count_increase;
}

// A null record stands for a set that was not started: locked, at level 0.
bool CollectionBulkActions::CanAdvance(const AccountManager& am, const Tables::Collection_Enhance& tb,
                                       const CollectionEnhanceData* record) {
    if (tb.Collection_Unlock_Enhance_Item.empty() || (record && record->maxEnhance)) return false;
    const bool unlocked = record && IsReceived(record->slotState);
    const int n = record ? record->enhanceCount : 0;
    if (unlocked && IsMaxEnhanced(tb, n)) return false;
    // The goods that are paid are the ones to test.
    if (!HasGoods(am, tb.Collection_Enhance_Goods, PriceAt(tb, n))) return false;
    return unlocked ? CanEnhanceAtLevel(am, tb, n) : AllUnlockItemsReady(am, tb);
}

int CollectionBulkActions::CountKnowledgeEquip(const AccountManager& am, int sub) {
    const auto* entries = am.collectionKnowledgeDic.Find(ToInt(COLLECTION_DIFFERENT_TYPES::ITEM));
    if (!entries) return 0;
    // The total counts records, while the kinds below count the matching keys inside the records,
    // so one record can add several there.
    if (sub == ToInt(COLLECTION_TITLE_EQUIPMENT_TYPE::ALL)) return static_cast<int>(entries->size());

    const auto matches = [sub](const Tables::Item& item) {
        switch (static_cast<COLLECTION_TITLE_EQUIPMENT_TYPE>(sub)) {
            case COLLECTION_TITLE_EQUIPMENT_TYPE::WEAPONE: return item.ItemType == 1;
            case COLLECTION_TITLE_EQUIPMENT_TYPE::ARMOR: return item.ItemType == 2;
            case COLLECTION_TITLE_EQUIPMENT_TYPE::GLOVES: return item.ItemType == 3;
            case COLLECTION_TITLE_EQUIPMENT_TYPE::SHOES: return item.ItemType == 4;
            case COLLECTION_TITLE_EQUIPMENT_TYPE::RING: return item.ItemType == kRingType && item.Job != kPetJob;
            case COLLECTION_TITLE_EQUIPMENT_TYPE::ACCESSORY: return item.ItemType == kNecklaceType;
            case COLLECTION_TITLE_EQUIPMENT_TYPE::PET: return item.ItemType == kRingType && item.Job == kPetJob;
            default: return false;
        }
    };
    int count = 0;
    for (const auto& entry : *entries) {
        if (!entry) continue;
        for (const int key : entry->listKey) {
            const Tables::Item* item = Tables::Item::Get(key);
            if (item && matches(*item)) ++count;
        }
    }
    return count;
}

int CollectionBulkActions::TitleAchieveCount(const AccountManager& am, const Tables::Collection_title& tb) {
    switch (static_cast<COLLECTION_TITLE_TYPE>(tb.Title_unlock1)) {
        case COLLECTION_TITLE_TYPE::EQUIPMENT: return CountKnowledgeEquip(am, tb.Title_unlock2);
        // The threshold is a stage key here, not an amount. Returning the threshold itself once it
        // is reached lets the caller use the same "count >= value" test as for the other kinds.
        case COLLECTION_TITLE_TYPE::STAGE: return am.BestStage() >= tb.Title_unlock_Value ? tb.Title_unlock_Value : 0;
        case COLLECTION_TITLE_TYPE::LEVEL: return am.GetPlayerLevel();
        // For this kind Title_unlock2 holds the key of the costume, and the count can only be 0 or
        // 1.
        case COLLECTION_TITLE_TYPE::COSTUME:
            return std::ranges::any_of(am.CostumeList,
                                       [&](const auto& costume) {
                                           return costume && costume->isGet && costume->key == tb.Title_unlock2;
                                       })
                       ? 1
                       : 0;
        default: return 0;
    }
}

bool CollectionBulkActions::IsTitleUnlockable(const AccountManager& am, const Tables::Collection_title& tb) {
    if (tb.Display != 1) return false;
    const auto entry = FindRecord(am.collectionTitleList, &CollectionData::tbKey, tb.key);
    // A title without a record, or with one still below 1, goes on to the count.
    if (entry && entry->slotSate >= 1) return false;
    return TitleAchieveCount(am, tb) >= tb.Title_unlock_Value;
}

}  // namespace vorlane
