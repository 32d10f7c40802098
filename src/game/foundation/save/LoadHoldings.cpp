// Loads skills, companions, inventory and quests, and completes them with what the tables have gained since.

#include <algorithm>
#include <unordered_set>

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveHooks.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using Store = LocalDataManager;

constexpr int kStarterSkills[] = {1010101, 1020101, 1030101, 1060101};
constexpr int kSkillPresets = 3;
constexpr std::size_t kSkillSlots = 6;

/// Party rows from this key on are pets.
constexpr int kFirstPetRow = 200000;
constexpr std::size_t kMercenaryPartySlots = 4;

constexpr int kRetiredUseItemKey = 700001;
constexpr int kRetiredUseItemSuccessor = 690050;

/// A player beyond this stage with no guide quest has finished the guide.
constexpr int kStageBeyondGuide = 1080100;
/// The end of the guide in the versions that did not store how far a player had come.
constexpr int kOldLastGuideKey = 312;

bool AnyKey(int /*key*/) {
    return true;
}

/// Appends a blank record for each wanted row of a table that has none.
template <class Row, class Record>
void AppendMissing(RecordList<Record>& list, int Record::* keyField, bool (*wanted)(int key) = AnyKey) {
    std::unordered_set<int> known;
    for (const auto& record : list) known.insert((*record).*keyField);
    for (const Row& row : Row::data()) {
        if (wanted(row.key) && !known.contains(row.key)) AppendRecord(list, keyField, row.key);
    }
}

// ---- Companions ----

template <class Companion>
void RepairCompanions(const RecordList<Companion>& companions) {
    for (const auto& companion : companions) {
        companion->EquipList.resize(CompanionInfo::kEquipSlots);
        if (companion->isGet) companion->Level = std::max(companion->Level, 1);
    }
}

template <class Companion>
void MarkDispatched(const RecordList<Companion>& companions, const RecordList<DispatchInfo>& expeditions,
                    RecordList<Companion> DispatchInfo::* party) {
    // The flag is stored with the companions too, where a cancelled or collected expedition may have left it set.
    for (const auto& companion : companions) {
        companion->isDispatch = std::ranges::any_of(expeditions, [&](const auto& expedition) {
            return FindRecord((*expedition).*party, &Companion::Key, companion->Key()) != nullptr;
        });
    }
}

// ---- Inventory ----

/// During play, a file that cannot be read leaves the list as it is: the next save would make an empty one final.
template <class Record>
void ReloadSlots(RecordList<Record>& slots, const std::string& path) {
    std::optional<RecordList<Record>> stored = Store::LoadRecordCopies<Record>(path);
    const bool isPlaying = SaveHooks::Playing();
    if (!stored && isPlaying && Files::Exists(path)) return;
    slots = std::move(stored).value_or(RecordList<Record>());
}

/// The same for a list that has no empty entries.
template <class Record>
void Reload(RecordList<Record>& list, const std::string& path) {
    ReloadSlots(list, path);
    std::erase(list, nullptr);
}

void LoadEquipment(AccountManager& account) {
    Reload(account.ItemList, Store::ItemListPath());
    ReloadSlots(account.EquipList, Store::EquipListPath());
    for (const SaveHooks::AccountStep step : SaveHooks::EquipmentLoaded()) step(account);
    std::ranges::for_each(account.ItemList, AccountManager::EnsureEquipAbilities);

    // A worn item and its stack must be one record, or a change to either would miss the other.
    for (std::shared_ptr<InvenItem>& worn : account.EquipList) {
        if (!worn) continue;
        AccountManager::EnsureEquipAbilities(worn);
        if (auto stack = FindRecord(account.ItemList, &InvenItem::ItemKey, worn->ItemKey)) worn = stack;
    }

    account.GotItemList = account.ItemList;
    std::erase_if(account.GotItemList, [](const auto& item) { return item->Count <= 0; });
    std::ranges::stable_sort(account.GotItemList, std::greater{}, &InvenItem::ItemKey);
    // A reload during play may find items gone, and their holding effects with them.
    account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM, true);
}

bool RenameRetiredUseItems(const RecordList<InvenUseItem>& useItems) {
    bool renamed = false;
    for (const auto& useItem : useItems) {
        if (useItem->UseItemKey != kRetiredUseItemKey) continue;
        useItem->UseItemKey = kRetiredUseItemSuccessor;
        renamed = true;
    }
    return renamed;
}

void LoadCostumes(AccountManager& account) {
    Reload(account.CostumeList, Store::CostumeListPath());
    AppendMissing<Tables::CostumeItem>(account.CostumeList, &InvenCostume::key);

    account.GotCostumeList.clear();
    for (const auto& costume : account.CostumeList) {
        if (costume->isGet && !FindRecord(account.GotCostumeList, &InvenCostume::key, costume->key)) {
            account.GotCostumeList.push_back(costume);
        }
    }
}

/// Numbers the stacks that have no id, and returns the largest id.
template <class Stack>
int NumberStacks(const RecordList<Stack>& stacks) {
    int last = 0;
    for (const auto& stack : stacks) last = std::max(last, stack->UID);
    for (const auto& stack : stacks) {
        if (stack->UID < 1) stack->UID = ++last;
    }
    return last;
}

// ---- Quests ----

void LoadMissions(AccountManager& account) {
    using Missions = decltype(account.QuestDic);
    account.QuestDic = Store::LoadJson<Missions>(Store::QuestPath()).value_or(Missions());
    for (auto& [type, missions] : account.QuestDic) std::erase(missions, nullptr);
    for (const Tables::Quest& row : Tables::Quest::data()) {
        FindOrAppendRecord(account.QuestDic[static_cast<QUEST_TYPE>(row.QuestGroupType)], &QuestInfo::questKey,
                           row.key);
    }
}

/// The nearest guide quest after `key`, or 0.
int GuideKeyAfter(int key) {
    int nearest = 0;
    for (const Tables::GuideQuest& row : Tables::GuideQuest::data()) {
        if (row.key > key && (nearest == 0 || row.key < nearest)) nearest = row.key;
    }
    return nearest;
}

/// The nearest guide quest before `key`, or 0.
int GuideKeyBefore(int key) {
    int nearest = 0;
    for (const Tables::GuideQuest& row : Tables::GuideQuest::data()) {
        if (row.key < key) nearest = std::max(nearest, row.key);
    }
    return nearest;
}

/// Where a player without a guide quest goes on: at the start, at a quest added since they finished, or (0) nowhere.
int ResumeGuide(int bestStage) {
    if (Preferences::GetInt(Store::KEY_GUIDE_FINISHED) != 1 && bestStage <= kStageBeyondGuide) return 1;

    if (Preferences::GetInt(Store::KEY_GUIDE_LAST) < 1) Preferences::SetInt(Store::KEY_GUIDE_LAST, kOldLastGuideKey);
    const int next = GuideKeyAfter(Preferences::GetInt(Store::KEY_GUIDE_LAST));
    Preferences::SetInt(Store::KEY_GUIDE_FINISHED, next == 0 ? 1 : 0);
    return next;
}

void LoadGuide(AccountManager& account) {
    RecordList<GuideQuestInfo>& guide = account.GuideQuestList;
    guide = LoadRecords<GuideQuestInfo>(Store::GuideQuestPath());
    // Without the table every quest looks retired, and the guide would start again from its first.
    if (Tables::GuideQuest::data().empty() && !guide.empty()) return;

    std::erase_if(guide, [](const auto& quest) { return !Tables::GuideQuest::Get(quest->questKey); });
    if (guide.empty()) {
        if (const int key = ResumeGuide(account.BestStage())) AppendRecord(guide, &GuideQuestInfo::questKey, key);
    }
    std::ranges::stable_sort(guide, {}, &GuideQuestInfo::questKey);

    const int lastDone = guide.empty() ? 0 : GuideKeyBefore(guide.front()->questKey);
    if (Preferences::GetInt(Store::KEY_GUIDE_LAST) < lastDone) {
        Preferences::SetInt(Store::KEY_GUIDE_LAST, lastDone);
        Preferences::Flush();
    }
    account.isFinishGuideMission = std::ranges::all_of(guide, [](const auto& quest) { return quest->clearCount > 0; });
}

}  // namespace

// ---- Skills ----

void LocalDataManager::InitSkill(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    using Presets = decltype(account.joinDictionary);
    account.SkillInfoList = LoadRecords<SkillInfo>(SkillListPath());
    account.joinDictionary = LoadJson<Presets>(JoinDicPath()).value_or(Presets());
    account.SkillSetNum = Preferences::GetInt(KEY_SKILLSETNUM);

    if (account.SkillInfoList.empty()) {
        InitDefaultSkills(account);
    } else {
        AppendMissing<Tables::Skill>(account.SkillInfoList, &SkillInfo::key);
    }
    for (int preset = 0; preset < kSkillPresets; ++preset) account.joinDictionary.try_emplace(preset);
    for (auto& [preset, slots] : account.joinDictionary) slots.resize(kSkillSlots);
    if (success) success();
}

void LocalDataManager::InitDefaultSkills(AccountManager& account) {
    AppendMissing<Tables::Skill>(account.SkillInfoList, &SkillInfo::key);
    for (const int key : kStarterSkills) {
        if (const auto skill = account.GetSkillInfo(key)) *skill = {.key = key, .level = 1, .isGet = true};
    }
    for (int preset = 0; preset < kSkillPresets; ++preset) account.joinDictionary[preset].assign(kSkillSlots, 0);
}

// ---- Companions ----

void LocalDataManager::InitMercenary(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    const bool hadFile = Files::Exists(MercenaryPath());
    account.MercenaryList = LoadRecords<MercenaryInfo>(MercenaryPath());
    account.JoinMercenaryKeyList.assign(kMercenaryPartySlots, 0);
    InitDefaultMercenaries(account);
    RepairCompanions(account.MercenaryList);
    if (!hadFile) SaveMercenary();

    account.Mercenary = FindRecord(account.MercenaryList, &MercenaryInfo::isJoined, true);
    if (success) success();
}

void LocalDataManager::InitDefaultMercenaries(AccountManager& account) {
    AppendMissing<Tables::Party>(account.MercenaryList, &MercenaryInfo::MercenaryKey,
                                 [](int key) { return key < kFirstPetRow; });
}

void LocalDataManager::InitPet(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    const bool hadFile = Files::Exists(PetPath());
    account.PetList = LoadRecords<PetInfo>(PetPath());
    InitDefaultPets(account);
    RepairCompanions(account.PetList);
    if (!hadFile) SavePet();

    account.Pet = FindRecord(account.PetList, &PetInfo::isJoined, true);
    LoadDispatch();
    if (success) success();
}

void LocalDataManager::InitDefaultPets(AccountManager& account) {
    AppendMissing<Tables::Party>(account.PetList, &PetInfo::PetKey, [](int key) { return key >= kFirstPetRow; });
}

void LocalDataManager::LoadDispatch() {
    AccountManager& account = *AccountManager::Instance();
    account.DispatchInfos = LoadRecords<DispatchInfo>(DispatchPath());
    MarkDispatched(account.MercenaryList, account.DispatchInfos, &DispatchInfo::mercenaryList);
    MarkDispatched(account.PetList, account.DispatchInfos, &DispatchInfo::petList);
}

// ---- Inventory and quests ----

void LocalDataManager::InitInventory(const Callback& success) {
    // The files are about to replace memory, so they must hold its latest state.
    SaveDeferral::Flush();

    AccountManager& account = *AccountManager::Instance();
    LoadEquipment(account);
    Reload(account.MaterialList, MaterialListPath());
    Reload(account.JewelList, JewelListPath());
    Reload(account.PieceList, PieceListPath());
    Reload(account.RelicList, RelicListPath());
    Reload(account.UseItemList, UseItemListPath());
    if (RenameRetiredUseItems(account.UseItemList)) SaveUseItemsNow();
    LoadCostumes(account);

    account.UseItemCount = NumberStacks(account.UseItemList);
    account.JewelCount = NumberStacks(account.JewelList);
    account.InvenCount = static_cast<int>(account.ItemList.size());
    account.MaterialCount = static_cast<int>(account.MaterialList.size());
    if (success) success();
}

void LocalDataManager::InitQuest(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    LoadMissions(account);
    LoadGuide(account);
    if (success) success();
}

}  // namespace vorlane
