// The main thread's time in a whole save of a late account, without the waits for the storage device.

#include <benchmark/benchmark.h>

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

/// Owns every item and has met everything in the knowledge collection.
void LoadLateAccount() {
    Files::SetDurable(false);
    DataTableLoader::LoadAllFromResources();
    LocalDataManager& store = *LocalDataManager::Instance();
    store.InitAccount();
    store.InitCharacterProfile();
    store.InitSkill();
    store.InitMercenary();
    store.InitPet();
    store.InitInventory();
    store.InitQuest();

    AccountManager& account = *AccountManager::Instance();
    for (const Tables::Item& row : Tables::Item::data()) {
        const auto item = AppendRecord(account.ItemList, &InvenItem::ItemKey, row.key);
        item->Count = 3;
        AccountManager::EnsureEquipAbilities(item);
    }
    for (const Tables::Collection_knowledge& row : Tables::Collection_knowledge::data()) {
        auto& entries = account.collectionKnowledgeDic[row.Knowledg_Classification];
        AppendRecord(entries, &CollectionData::tbKey, row.key)->listKey = {row.Knowledg_List_key};
    }
    store.SaveAll();
}

void WholeSaveAfterAStageClear(benchmark::State& state) {
    AccountManager& account = *AccountManager::Instance();
    if (account.ItemList.empty()) LoadLateAccount();

    for (auto _ : state) {
        account.SetBestStage(account.GetNextStage());
        account.AddGoods(GOODS_TYPE::GOLD, 100);
        ++account.ItemList.front()->Count;
        ++account.QuestDic.front().second.front()->count;
        LocalDataManager::Instance()->SaveAll();
    }
    state.counters["items"] = static_cast<double>(account.ItemList.size());
    state.counters["items.json"] = static_cast<double>(Files::Size("items.json").value_or(0));
    state.counters["collection.json"] = static_cast<double>(Files::Size("collection.json").value_or(0));
}
BENCHMARK(WholeSaveAfterAStageClear)->Unit(benchmark::kMillisecond);

/// The same inside one action, as a stage clear saves: through the journal, which lands it whole.
void WholeSaveAfterAStageClearInOneAction(benchmark::State& state) {
    AccountManager& account = *AccountManager::Instance();
    if (account.ItemList.empty()) LoadLateAccount();

    for (auto _ : state) {
        const auto whole = SaveTransaction::Scope();
        account.SetBestStage(account.GetNextStage());
        account.AddGoods(GOODS_TYPE::GOLD, 100);
        ++account.ItemList.front()->Count;
        ++account.QuestDic.front().second.front()->count;
        LocalDataManager::Instance()->SaveAll();
    }
}
BENCHMARK(WholeSaveAfterAStageClearInOneAction)->Unit(benchmark::kMillisecond);

/// A whole save while the journal of an earlier action waits for a file that the disk keeps refusing: each of its files
/// goes into the journal before it is written.
void WholeSaveWhileAJournalWaits(benchmark::State& state) {
    AccountManager& account = *AccountManager::Instance();
    if (account.ItemList.empty()) LoadLateAccount();
    LocalDataManager& store = *LocalDataManager::Instance();
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        return operation == FileOperation::Write && Files::NameOf(path) == "summoncount.json.tmp" ? FileError::DiskFull
                                                                                                  : FileError::None;
    });
    {
        const auto whole = SaveTransaction::Scope();
        account.SummonCountList.push_back(1);
        store.SaveSummonData();
        account.SetBestStage(account.GetNextStage());
        ++account.ItemList.front()->Count;
        ++account.QuestDic.front().second.front()->count;
        store.SaveAll();
    }

    for (auto _ : state) {
        account.AddGoods(GOODS_TYPE::GOLD, 100);
        ++account.ItemList.front()->Count;
        ++account.QuestDic.front().second.front()->count;
        store.SaveAll();
    }
    state.counters["journal"] = static_cast<double>(Files::Size("save.pending").value_or(0));
    Files::SetFaultInjector({});
}
BENCHMARK(WholeSaveWhileAJournalWaits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
