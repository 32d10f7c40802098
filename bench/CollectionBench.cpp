// The collection bonus, which every hit of the hero multiplies by: read from its cache, and counted again over a
// player who has registered every entry of every collection. And one press that enhances a set a thousand times, each
// step saved and the combat power worked out again as a single enhancement does.

#include <benchmark/benchmark.h>

#include <memory>

#include "base/Json.h"
#include "engine/Node.h"
#include "game/actions/LoadChain.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

std::shared_ptr<CollectionEnhanceData> FindRecordOf(const RecordList<CollectionEnhanceData>& list, int key) {
    for (const auto& entry : list) {
        if (entry && entry->CollectionKey == key) return entry;
    }
    return nullptr;
}

Ref<PlayerControl> FullCollections() {
    if (PlayerControl::Instance) return PlayerControl::Instance;

    Files::SetDurable(false);
    DataTableLoader::LoadAllFromResources();
    LoadChain::RunAll();
    AccountManager& account = *AccountManager::Instance();
    for (const auto& row : Tables::Collection_knowledge::data()) {
        account.collectionKnowledgeDic[row.Knowledg_Classification].push_back(
            std::make_shared<CollectionData>(CollectionData{.tbKey = row.key, .slotSate = 1}));
    }
    for (const auto& row : Tables::Collection_Enhance::data()) {
        account.collectionEnhanceDic[row.Collection_Enhance_Classification].push_back(
            std::make_shared<CollectionEnhanceData>(
                CollectionEnhanceData{.CollectionKey = row.key, .slotState = 1, .enhanceCount = 5}));
    }
    for (const auto& row : Tables::Collection_title::data()) {
        account.collectionTitleList.push_back(
            std::make_shared<CollectionData>(CollectionData{.tbKey = row.key, .slotSate = 1}));
    }
    for (const auto& row : Tables::Collection_Combination::data()) {
        auto& pages = row.Collection_Sortation == 1 ? account.collectionMemoryDic : account.collectionTruthDic;
        pages[row.Collection_Classification].push_back(
            std::make_shared<CollectionData>(CollectionData{.tbKey = row.key, .slotSate = 1}));
    }
    CollectionBonus::Apply(Json::Parse(R"({"on": true})").value());

    const Ref<Node> node = Node::Create("Hero");
    node->SetActive(false);
    PlayerControl::Instance = node->Add<PlayerControl>();
    return PlayerControl::Instance;
}

/// What a hit pays: the cached fraction.
void StatMulCached(benchmark::State& state) {
    const Ref<ObjectControl> hero = FullCollections();
    double sum = 0;
    for (auto _ : state) {
        sum += CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StatMulCached);

/// What the first hit after a change pays: a count of every collection.
void StatMulRecount(benchmark::State& state) {
    const Ref<ObjectControl> hero = FullCollections();
    double sum = 0;
    for (auto _ : state) {
        CollectionBonus::Invalidate();
        sum += CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["entries"] = CollectionBonus::GetParts().know + CollectionBonus::GetParts().title;
}
BENCHMARK(StatMulRecount);

/// A set of one mercenary with a thousand steps to go, unlocked, and the gold for all of them.
void EnhanceAThousandInOnePress(benchmark::State& state) {
    FullCollections();
    AccountManager& account = *AccountManager::Instance();
    const auto& mercenary = account.MercenaryList.front();
    mercenary->isGet = true;
    mercenary->Level = 1'000'000;
    Tables::Collection_Enhance& set = Tables::Collection_Enhance::data().Put(9'000'001);
    set.key = 9'000'001;
    set.Display = 1;
    set.Collection_Enhance_Classification = 1;
    set.Collection_Unlock_Enhance_Item = {mercenary->MercenaryKey};
    set.Collection_Enhance_Condition = {1};
    set.Collection_Enhance_Condition_Mex = {1'000'000};
    set.Collection_Enhance_Goods = 1;
    set.Collection_Enhance_Unlock_Goods_Count = 1;
    for (auto _ : state) {
        state.PauseTiming();
        account.SyncCollectionEnhanceData(set.key, 1, 1, 0, false);
        account.Gold = 1'000'000'000;
        state.ResumeTiming();
        CollectionBulkActions::EnhanceAllInTab({});
    }
    state.counters["enhancements"] =
        static_cast<double>(FindRecordOf(account.collectionEnhanceDic[1], set.key)->enhanceCount);
}
BENCHMARK(EnhanceAThousandInOnePress)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorlane
