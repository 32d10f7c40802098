// The permanent bonuses that the hero draws from everything owned and collected.

#include <algorithm>
#include <unordered_set>

#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {

namespace {

using KeySet = std::unordered_set<int>;
using Tables::BuffData;

// A buff with a nonzero valueType keeps its growth as a fraction in the coefficient column. With
// valueType 0 the growth is in the separate value column and is converted to float here, so both
// kinds fit the same sum.
float GrowthPerLevel(const BuffData& row, std::size_t line) {
    if (row.valueType != 0) return ValueAt(row.AddCoefficient, line);
    return static_cast<float>(ValueAt(row.AddcoefficientValue, line));
}

float GrowthPerAwakening(const BuffData& row, std::size_t line) {
    if (row.valueType != 0) return ValueAt(row.AwakeningCoefficient, line);
    return static_cast<float>(ValueAt(row.AwakeningcoefficientValue, line));
}

/// The value of the hero's first bonus that `matches`, on the stat of one line of a buff. A missing one is added.
template <class Matches>
float& HeroBonus(const BuffData& row, std::size_t line, int senderKey, Matches matches) {
    // Indexing the edited table makes the stat's list if there is none yet. The caller uses the
    // returned reference at once, since a later push_back on the same list may move its elements.
    auto& bonuses =
        PlayerControl::Instance->RetentionBuffList.Edit()[static_cast<BUFF_STAT>(row.referenceStat.at(line))];
    // The caller's test decides what counts as the same bonus: the sender, the buff, or both. A
    // test that is too wide would overwrite or add to another source's value.
    const auto found = std::ranges::find_if(bonuses, matches);
    if (found != bonuses.end()) return found->offset;

    bonuses.push_back({.buffKey = row.key, .senderKey = senderKey});
    return bonuses.back().offset;
}

// ---- Holdings ----

/// An item's holding effect goes with its last copy, as a start that no longer finds the item never gives it.
void DropEffectsOfItemsGone(const AccountManager& account) {
    // A set of the held keys is built first, because the test below runs for each bonus of every
    // stat.
    KeySet held;
    for (const auto& item : account.GotItemList) held.insert(item->ItemKey);
    // The buff key has to match the item's own effect as well. A bonus from another source whose
    // sender key happens to equal an item key therefore stays, unless it also carries that item's
    // buff.
    const auto gone = [&held](const Buff::RetentionBuff& bonus) {
        const Tables::Item* row = held.contains(bonus.senderKey) ? nullptr : Tables::Item::Get(bonus.senderKey);
        return row && row->Retenion_Effect_Index == bonus.buffKey;
    };
    for (auto& [stat, bonuses] : PlayerControl::Instance->RetentionBuffList.Edit()) std::erase_if(bonuses, gone);
}

void InputEquipment(AccountManager& account) {
    // The hero is checked here because the drop reads him directly, while InputRetentionOptionFunc
    // makes its own check. The drop is needed because the loop below only visits items still held
    // and would never touch the bonus of one that is gone.
    if (PlayerControl::Instance) DropEffectsOfItemsGone(account);
    for (const auto& item : account.GotItemList) {
        const Tables::Item* row = Tables::Item::Get(item->ItemKey);
        if (!row) continue;
        // The enhancement count serves as the level, and awakening scales the whole result instead
        // of adding to it.
        account.InputRetentionOptionFunc(BuffData::Get(row->Retenion_Effect_Index), row->key, item->EnhanceCount,
                                         EquipAwaken::AwakenMul(row->key, item->AwakenCount));
    }
}

void InputSkills(AccountManager& account) {
    for (const auto& skill : account.SkillInfoList) {
        // A skill that is listed but not obtained gives no row and so adds nothing.
        const Tables::Skill* row = skill->isGet ? Tables::Skill::Get(skill->key) : nullptr;
        if (row) account.InputRetentionOptionFunc(BuffData::Get(row->Retenion_Effect_Index), row->key, skill->level);
    }
}

// Mercenaries and pets both offer isGet, Key() and Level, and both find their row in the Party
// table, so one template serves the two lists.
template <class Companion>
void InputCompanions(AccountManager& account, const RecordList<Companion>& companions) {
    for (const auto& companion : companions) {
        const Tables::Party* row = companion->isGet ? Tables::Party::Get(companion->Key()) : nullptr;
        if (!row) continue;
        account.InputRetentionOptionFunc(BuffData::Get(row->Retenion_Effect_Index), row->key, companion->Level);
    }
}

void InputRelics(AccountManager& account) {
    for (const auto& relic : account.RelicList) {
        const Tables::Hallows* row = Tables::Hallows::Get(relic->RelicKey);
        if (!row) continue;
        // A relic can carry several buffs. They all go in under the relic's key as sender and grow
        // with the same enhancement count.
        for (const int buffKey : row->Hallows_Status) {
            account.InputRetentionOptionFunc(BuffData::Get(buffKey), row->key, relic->EnhancementCount);
        }
    }
}

void InputCostumes(AccountManager& account) {
    for (const auto& costume : account.GotCostumeList) {
        const Tables::CostumeItem* row = Tables::CostumeItem::Get(costume->key);
        if (!row) continue;
        // As with relics, each buff of the costume is entered under the costume's key, with its
        // enhancement count as the level.
        for (const int buffKey : row->Retenion_Effect_Index) {
            account.InputRetentionOptionFunc(BuffData::Get(buffKey), row->key, costume->enhanceCount);
        }
    }
}

// ---- Collections ----

template <class Row>
void InputEntries(AccountManager& account, const RecordList<CollectionData>& entries, const KeySet& keys,
                  std::vector<int> Row::* buffKeys) {
    // The pointer to member names the buff column, since the tables call it differently. An entry
    // counts only if its state is above 0 and its key was asked for. The values are added, not
    // set, so passing the same key in a second call would count its buffs twice.
    for (const auto& entry : entries) {
        const Row* row = entry->slotSate > 0 && keys.contains(entry->tbKey) ? Row::Get(entry->tbKey) : nullptr;
        if (!row) continue;
        for (const int buffKey : row->*buffKeys) account.InputCollectionRetentionOptionFunc(BuffData::Get(buffKey));
    }
}

template <class Row>
void InputEntries(AccountManager& account, const OrderedMap<int, RecordList<CollectionData>>& bySubType,
                  const KeySet& keys, std::vector<int> Row::* buffKeys) {
    // Each page is a plain list, so this call resolves to the overload above.
    for (const auto& [subType, entries] : bySubType) InputEntries(account, entries, keys, buffKeys);
}

void InputEnhancement(const CollectionEnhanceData& entry) {
    const Tables::Collection_Enhance* row = Tables::Collection_Enhance::Get(entry.CollectionKey);
    if (!row || !PlayerControl::Instance) return;

    for (const int buffKey : row->Retained_Enhance_Status) {
        const BuffData* buff = BuffData::Get(buffKey);
        if (!buff) continue;
        // Both keys must match: several buffs of one row share the sender, and another source may
        // give the same buff.
        const auto isOwn = [&](const auto& bonus) { return bonus.buffKey == buffKey && bonus.senderKey == row->key; };
        for (std::size_t line = 0; line < buff->referenceStat.size(); ++line) {
            const float growth = GrowthPerLevel(*buff, line) * static_cast<float>(entry.enhanceCount);
            // The value is set from the total count, so repeating the call does no harm. With a
            // base of 5, a growth of 0.5 and a count of 4 it becomes 7, whatever it was before.
            HeroBonus(*buff, line, row->key, isOwn) = ValueAt(buff->coefficientMax, line) + growth;
        }
    }
}

void InputEnhancements(const AccountManager& account, const KeySet& keys) {
    for (const auto& [subType, entries] : account.collectionEnhanceDic) {
        for (const auto& entry : entries) {
            if (entry->slotState > 0 && keys.contains(entry->CollectionKey)) InputEnhancement(*entry);
        }
    }
}

}  // namespace

// Each kind works through the whole of its list, so the caller need not say what changed. A caller
// that refreshes several kinds in a row can pass isUpdate as false until the last one and have the
// team power worked out once.
void AccountManager::CalculateRetentionConstantOption(RETENTIONOPTION_TYPE kind, bool isUpdate) {
    switch (kind) {
        case RETENTIONOPTION_TYPE::ITEM: InputEquipment(*this); break;
        case RETENTIONOPTION_TYPE::SKILL: InputSkills(*this); break;
        case RETENTIONOPTION_TYPE::COLLEAGUE:
            InputCompanions(*this, MercenaryList);
            InputCompanions(*this, PetList);
            break;
        case RETENTIONOPTION_TYPE::RELIC: InputRelics(*this); break;
        case RETENTIONOPTION_TYPE::COSTUME: InputCostumes(*this); break;
    }
    if (isUpdate && GameManager::Instance) GameManager::Instance->CalculateTeamPower();
}

// Enters one buff of one sender, one bonus for each stat line of the buff. A null row or a missing
// hero is ignored, which lets callers pass the result of a table lookup unchecked.
void AccountManager::InputRetentionOptionFunc(const BuffData* row, int senderKey, int level, float multiplier) {
    if (!row || !PlayerControl::Instance) return;

    const float awakenings = GetSkillAwakeOffsetInfo(senderKey);
    // The sender alone identifies the bonus, so a sender has one value on a stat and a new level
    // replaces the old one.
    const auto isSenders = [senderKey](const auto& bonus) { return bonus.senderKey == senderKey; };
    for (std::size_t line = 0; line < row->referenceStat.size(); ++line) {
        // With a base of 10, 2 per level at level 3, and 1 awakening worth 4, the sum is 4 + 10 +
        // 6 = 20. A multiplier of 1.5 then makes it 30.
        const float value = awakenings * GrowthPerAwakening(*row, line) + ValueAt(row->coefficientMax, line) +
                            GrowthPerLevel(*row, line) * static_cast<float>(level);
        HeroBonus(*row, line, senderKey, isSenders) = value * multiplier;
    }
}

void AccountManager::CalculateCollectionRetentionOption(COLLECTION_TYPE kind, const std::vector<int>& keys,
                                                        bool isUpdate) {
    // This comes before anything is entered and also happens when no key matches an entry.
    CollectionBonus::Invalidate();

    // As a set, the keys are quick to test for each entry, and a key listed twice still counts
    // once within this call.
    const KeySet wanted(keys.begin(), keys.end());
    switch (kind) {
        case COLLECTION_TYPE::KNOWLEDGE:
            InputEntries(*this, collectionKnowledgeDic, wanted, &Tables::Collection_knowledge::Retained_Status_Count);
            break;
        case COLLECTION_TYPE::MEMORY:
            // Memories and truths share one table and one buff column, and differ only in the
            // account's list that is searched.
            InputEntries(*this, collectionMemoryDic, wanted, &Tables::Collection_Combination::Retained_Status);
            break;
        case COLLECTION_TYPE::TRUTH:
            InputEntries(*this, collectionTruthDic, wanted, &Tables::Collection_Combination::Retained_Status);
            break;
        case COLLECTION_TYPE::TITLE:
            // Titles are kept in one flat list without pages, so this takes the list overload
            // directly.
            InputEntries(*this, collectionTitleList, wanted, &Tables::Collection_title::Title_Retained_status);
            break;
        // Enhancements are set from their count, unlike the kinds above, so the same key may be
        // passed again after each step.
        case COLLECTION_TYPE::ENHANCEMENT: InputEnhancements(*this, wanted); break;
        case COLLECTION_TYPE::MAX: break;
    }
    if (isUpdate) GameManager::CalculateTeamPower();
}

void AccountManager::InputCollectionRetentionOptionFunc(const BuffData* row) {
    if (!row || !PlayerControl::Instance) return;

    const auto isSameBuff = [row](const auto& bonus) { return bonus.buffKey == row->key; };
    for (std::size_t line = 0; line < row->referenceStat.size(); ++line) {
        // Entries that give the same buff gather in one bonus, added under sender 0 if there is
        // none. Two entries worth 3 each raise it by 6, which is why each gain must be entered
        // once.
        HeroBonus(*row, line, 0, isSameBuff) += ValueAt(row->coefficientMax, line);
    }
}

void AccountManager::SyncCollectionEnhanceData(int collectionKey, int subType, int slotState, int enhanceCount,
                                               bool maxEnhance) {
    CollectionBonus::Invalidate();
    const auto entry =
        FindOrAppendRecord(collectionEnhanceDic[subType], &CollectionEnhanceData::CollectionKey, collectionKey);
    // The three values replace what was recorded, so the caller passes the total count and not the
    // step. The hero's bonus is not touched here: InputEnhancement reads this count when
    // CalculateCollectionRetentionOption next runs for the key, so the record has to be written
    // first.
    entry->slotState = slotState;
    entry->enhanceCount = enhanceCount;
    entry->maxEnhance = maxEnhance;
    LocalDataManager::Instance()->SaveCollection();
}

}  // namespace vorlane
