// Registering what the player has met, and the collections' claims and unlocks.

#include <unordered_map>

#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/foundation/tables/CollectionTables.h"

namespace vorlane {

using namespace actions;

namespace {

using Knowledge = Tables::Collection_knowledge;
using Thing = COLLECTION_DIFFERENT_TYPES;

// States are compared with >= throughout, so the order of the enum matters: an entry that is
// received also passes as collected.
constexpr int kCollected = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
// Both ends are included: InitCollection makes an empty list for each tab from 101 to 105.
constexpr int kFirstTruthTab = 101;
constexpr int kLastTruthTab = 105;
constexpr std::size_t kStatusKinds = 7;
// The main type that selects the memory status list; any other value selects the knowledge list.
constexpr int kMemoryStatus = 2;

/// The knowledge rows that name a key, in table order. Every monster kill can ask, so they are indexed.
std::span<const Knowledge* const> RowsNaming(int thingKey) {
    // Kept between calls. The index holds pointers into the table's rows, so it is valid only for
    // the table it was built from.
    static std::unordered_map<int, std::vector<const Knowledge*>> index;
    static std::pair<const void*, std::size_t> indexed;

    Knowledge::Rows& rows = Knowledge::data();
    // The table's address and row count identify it. When either differs from the last build, the
    // old pointers are dropped and the index is built anew.
    if (const decltype(indexed) current = {&rows, rows.size()}; current != indexed) {
        indexed = current;
        index.clear();
        for (const Knowledge& row : rows) index[row.Knowledg_List_key].push_back(&row);
    }
    // Uses find and not the subscript operator, so asking for a key that no row names does not add
    // an empty entry to the index.
    const auto found = index.find(thingKey);
    if (found == index.end()) return {};
    return found->second;
}

/// The row under which a thing is registered; null when it has none, or a hidden one.
const Knowledge* VisibleRowOf(Thing type, int thingKey) {
    // A row of the thing's own kind wins. Otherwise the first row naming the key is taken, except
    // for monsters and stages, whose keys would match rows of unrelated things.
    const auto rows = RowsNaming(thingKey);
    const auto ownKind = std::ranges::find(rows, ToInt(type), &Knowledge::Knowledg_Classification);
    // A companion's equipment is listed under its wearer's kind. Monster and stage keys overlap too many others.
    const bool takesAnyKind = type != Thing::MONSTER && type != Thing::STAGE;

    const Knowledge* row = nullptr;
    if (ownKind != rows.end()) {
        row = *ownKind;
    } else if (takesAnyKind && !rows.empty()) {
        row = rows.front();
    }
    // Only the chosen row is tested for display. If it is hidden, the search does not go on to
    // another row with the same key.
    return row && row->Display != 0 ? row : nullptr;
}

bool Lists(const CollectionData& entry, int thingKey) {
    return std::ranges::find(entry.listKey, thingKey) != entry.listKey.end();
}

// Callers use this to tell what changed: a sync saves for either kind of addition, while the new
// mark is set only for a new entry.
enum class Registered { Already, IntoEntry, AsNewEntry };

Registered Register(Thing type, const Knowledge& row, int thingKey) {
    // The list is chosen by the kind asked for and not by the row's classification. ListOf relies
    // on this to find a companion's equipment among the items.
    RecordList<CollectionData>& entries = Account().collectionKnowledgeDic[ToInt(type)];
    const std::shared_ptr<CollectionData> entry = FindRecord(entries, &CollectionData::tbKey, row.key);
    if (!entry) {
        // A new entry starts out as collected, with its reward still to be received.
        entries.push_back(std::make_shared<CollectionData>(CollectionData{row.key, {thingKey}, kCollected}));
        return Registered::AsNewEntry;
    }
    // Keeps a key from being listed twice, which makes it harmless to register the same thing
    // again on each kill or sync.
    if (Lists(*entry, thingKey)) return Registered::Already;

    entry->listKey.push_back(thingKey);
    return Registered::IntoEntry;
}

/// Tells whether anything was new.
bool RegisterHoldings() {
    // Goes through everything the account holds and registers what the collection lacks. Running
    // it again changes nothing and returns false, which spares the caller a save.
    bool changed = false;
    const auto add = [&changed](Thing type, int key) {
        // Keys below 1 are skipped before the lookup, so empty slots are not registered.
        const Knowledge* row = key >= 1 ? VisibleRowOf(type, key) : nullptr;
        if (row && Register(type, *row, key) != Registered::Already) changed = true;
    };
    const auto addOwned = [&add](Thing type, const auto& records, auto keyField) {
        for (const auto& record : records) {
            // These lists can hold records of things not owned yet, so only those with isGet
            // count.
            if (record && record->isGet) add(type, std::invoke(keyField, *record));
        }
    };

    const AccountManager& account = Account();
    for (const auto& stack : account.ItemList) {
        if (stack) add(Thing::ITEM, stack->ItemKey);
    }
    for (const auto& worn : account.EquipList) {
        if (worn) add(Thing::ITEM, worn->ItemKey);
    }
    addOwned(Thing::MERCENARY, account.MercenaryList, &MercenaryInfo::MercenaryKey);
    addOwned(Thing::PET, account.PetList, &PetInfo::PetKey);
    addOwned(Thing::SKILL, account.SkillInfoList, &SkillInfo::key);
    for (const auto& relic : account.RelicList) {
        if (relic) add(Thing::RELIC, relic->RelicKey);
    }

    // Stages have no list of holdings, so the best stage stands in for one. With a best stage of
    // 30, shown rows for stages 10 and 20 are registered and one for stage 40 is not.
    for (const Knowledge& row : Knowledge::data()) {
        const bool isShownStage = row.Knowledg_Classification == ToInt(Thing::STAGE) && row.Display == 1;
        if (isShownStage && row.Knowledg_List_key <= account.BestStage()) add(Thing::STAGE, row.Knowledg_List_key);
    }
    return changed;
}

/// Whether any knowledge entry lists the key, in that state or a later one.
bool IsRegistered(int thingKey, COLLECTION_STATE atLeast) {
    // Looks through the lists of every kind, because equipment and companions may be registered
    // under a kind other than their row's.
    const auto listsKey = [=](const std::shared_ptr<CollectionData>& entry) {
        return entry && entry->slotSate >= ToInt(atLeast) && Lists(*entry, thingKey);
    };
    return std::ranges::any_of(Account().collectionKnowledgeDic,
                               [&](const auto& ofKind) { return std::ranges::any_of(ofKind.second, listsKey); });
}

/// The collection is proof of ownership for a companion whose own record has lost it. Tells whether one had.
template <class Companion>
bool RestoreCollected(const RecordList<Companion>& companions) {
    bool changed = false;
    for (const std::shared_ptr<Companion>& companion : companions) {
        // An entry still in progress is not enough proof; it has to be collected or received.
        if (!companion || companion->isGet || !IsRegistered(companion->Key(), COLLECTION_STATE::CLEAR)) continue;
        companion->isGet = true;
        // An owned companion has at least level 1. A higher level that survived in the record is
        // kept.
        companion->Level = std::max(1, companion->Level);
        changed = true;
    }
    return changed;
}

/// The list that holds a row's entry. A companion's equipment is registered as an item.
int ListOf(const Knowledge& row) {
    // Must agree with Register about where an entry is stored, or claims on companion equipment
    // would find nothing. A mercenary row with a nonzero Knowledg_Classification_W leads to the
    // item list.
    const auto type = static_cast<Thing>(row.Knowledg_Classification);
    const bool isCompanionGear = (type == Thing::MERCENARY || type == Thing::PET) && row.Knowledg_Classification_W != 0;
    return ToInt(isCompanionGear ? Thing::ITEM : type);
}

/// Tells whether any entry was still to be received.
bool MarkReceived(const std::vector<int>& rowKeys) {
    // The first key alone decides which list is searched, so all keys of one call should belong to
    // the same list. Keys from another list are not found and are skipped.
    const Knowledge* first = rowKeys.empty() ? nullptr : Knowledge::Get(rowKeys.front());
    const auto* entries = first ? Account().collectionKnowledgeDic.Find(ListOf(*first)) : nullptr;
    if (!entries) return false;

    bool changed = false;
    for (const int key : rowKeys) {
        const std::shared_ptr<CollectionData> entry = FindRecord(*entries, &CollectionData::tbKey, key);
        // Entries already received do not count as a change, so repeating a claim returns false
        // and GetCollectionKnewledgeReward sends no second reply.
        if (!entry || entry->slotSate >= kReceived) continue;
        entry->slotSate = kReceived;
        changed = true;
    }
    return changed;
}

// Shared by the memory and truth collections. Keys that cannot be unlocked, or already are, drop
// out one by one and do not stop the rest.
void UnlockCombinations(NetworkManager::CollectionMap& collection, COLLECTION_TYPE kind, const std::vector<int>& keys,
                        const NetworkManager::Callback& success) {
    // The unlock and the goods that the reply pays for it land together.
    const auto whole = SaveTransaction::Scope();
    std::vector<int> unlocked;
    for (const int key : keys) {
        if (NetworkManager::Instance()->OfflineUnlockCombination(collection, key)) unlocked.push_back(key);
    }
    // Since the reply pays for the unlock, it is left out when nothing was unlocked, and so is the
    // save.
    if (unlocked.empty()) return;

    // Only the newly unlocked keys are passed on, not the whole request.
    Account().CalculateCollectionRetentionOption(kind, unlocked);
    Store().SaveCollection();
    Reply(success);
}

}  // namespace

// Rebuilds the collection from the save. The containers are emptied first, so loading a second
// time does not mix with what was there.
void NetworkManager::InitCollection(const Callback& success) {
    AccountManager& account = Account();
    account.collectionKnowledgeDic.clear();
    account.collectionMemoryDic.clear();
    account.collectionTruthDic.clear();
    for (const Thing type : EnumValues<Thing>()) {
        if (type == Thing::NONE) continue;
        // Each kind gets a list even when the save has nothing for it, so later lookups find an
        // empty list and not a missing one.
        account.collectionKnowledgeDic.try_emplace(ToInt(type));
        account.collectionMemoryDic.try_emplace(ToInt(type));
    }
    for (int tab = kFirstTruthTab; tab <= kLastTruthTab; ++tab) account.collectionTruthDic.try_emplace(tab);

    account.collectionTitleList.clear();
    account.knowledgeCollectionStatus.assign(kStatusKinds, 0);
    account.memoryCollectionStatus.assign(kStatusKinds, 0);
    account.collectionEnhanceDic.clear();

    Store().LoadCollection();
    // Has to follow the load: run earlier, it would make fresh entries for things whose saved
    // entries may already be received.
    SyncOwnedToCollection();
    Reply(success);
}

// Registers one thing the player has just met. A thing without a visible row ends the call with no
// save and no reply.
void NetworkManager::CollectionSlotUpdate(int type, int collectionListKey, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    const auto thing = static_cast<Thing>(type);
    const Knowledge* row = VisibleRowOf(thing, collectionListKey);
    if (!row) return;

    // The new mark goes on the tab of the row's classification, which for companion equipment
    // differs from the kind passed in.
    if (Register(thing, *row, collectionListKey) == Registered::AsNewEntry) {
        ActionViews::MarkCollectionNew(row->Knowledg_Classification);
    }
    Store().SaveCollection();
    Reply(success);
}

// Works both ways: what is owned is added to the collection, then companions that the collection
// lists are given back. Each file is saved only if its own data changed.
void NetworkManager::SyncOwnedToCollection() {
    if (RegisterHoldings()) Store().SaveCollection();
    if (RestoreCollected(Account().MercenaryList)) Store().SaveMercenary();
    if (RestoreCollected(Account().PetList)) Store().SavePet();
}

void NetworkManager::GetCollectionKnewledgeReward(const std::vector<int>& keys, const Callback& success) {
    // The mark and the rewards that the reply grants land together.
    const auto whole = SaveTransaction::Scope();
    const bool changed = MarkReceived(keys);
    if (changed) Account().CalculateCollectionRetentionOption(COLLECTION_TYPE::KNOWLEDGE, keys);
    Store().SaveCollection();
    // Nothing newly marked means no reply, since the reply is what grants the rewards.
    if (changed) Reply(success);
}

// Checks the conditions and marks the combination in one call. It returns true only for the call
// that unlocks it, so a key given twice in a request counts once.
bool NetworkManager::OfflineUnlockCombination(CollectionMap& dic, int key) {
    const Tables::Collection_Combination* row = Tables::Collection_Combination::Get(key);
    const auto isHeld = [](int thingKey) { return IsRegistered(thingKey, COLLECTION_STATE::ING); };
    // Every required item has to be registered somewhere in the knowledge collection, in progress
    // or further.
    if (!row || !std::ranges::all_of(row->Collection_Unlock_Item, isHeld)) return false;

    RecordList<CollectionData>& entries = dic[row->Collection_Classification];
    std::shared_ptr<CollectionData> entry = FindRecord(entries, &CollectionData::tbKey, key);
    if (!entry) {
        entry = AppendRecord(entries, &CollectionData::tbKey, key);
        // A copy of the required items is stored in the entry when it is first made.
        entry->listKey = row->Collection_Unlock_Item;
    }
    if (entry->slotSate >= kReceived) return false;

    entry->slotSate = kReceived;
    return true;
}

void NetworkManager::UnLockCollectionMemory(const std::vector<int>& keys, const Callback& success) {
    UnlockCombinations(Account().collectionMemoryDic, COLLECTION_TYPE::MEMORY, keys, success);
}

void NetworkManager::UnLockCollectionTruth(const std::vector<int>& keys, const Callback& success) {
    UnlockCombinations(Account().collectionTruthDic, COLLECTION_TYPE::TRUTH, keys, success);
}

void NetworkManager::UnLockCollectionTitle(const std::vector<int>& keys, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    AccountManager& account = Account();
    for (const int key : keys) {
        // A title needs no entry beforehand: one is appended if missing. Repeating a key sets the
        // same state again.
        FindOrAppendRecord(account.collectionTitleList, &CollectionData::tbKey, key)->slotSate = kReceived;
    }
    account.CalculateCollectionRetentionOption(COLLECTION_TYPE::TITLE, keys);
    Store().SaveCollection();
    Reply(success);
}

// Sub types count from 1 and slots from 0. Sub type 3 with slot 1 sets element 2 of the status
// list to at least 2 claimed steps.
void NetworkManager::GetCollectionStatusReward(int mainType, int subType, int slotIndex, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    if (subType >= 1) {
        AccountManager& account = Account();
        auto& status = mainType == kMemoryStatus ? account.memoryCollectionStatus : account.knowledgeCollectionStatus;
        int& claimedSteps = GrowTo(status, subType - 1);
        // Keeps the furthest step, so claiming an earlier slot afterwards does not lower the
        // count.
        claimedSteps = std::max(claimedSteps, slotIndex + 1);
    }
    ActionViews::RefreshCollectionStatus();
    Store().SaveCollection();
    Reply(success);
}

void NetworkManager::CollectionEnhance(int collectionKey, int /*subType*/, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    // Measured before anything changes. The reply runs next and the enhancement options are
    // calculated after it, so the change shown at the end covers both.
    const std::int64_t powerBefore = ActionViews::RecalculateTeamPower();
    Reply(success);
    Account().CalculateCollectionRetentionOption(COLLECTION_TYPE::ENHANCEMENT, {collectionKey});
    ActionViews::ShowTeamPowerChange(powerBefore);
}

}  // namespace vorlane
