// The bag of a player who owns every item: opening it, which reloads and sorts the lists, and scrolling it.

#include <benchmark/benchmark.h>

#include "game/actions/LoadChain.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/InGameUi.h"
#include "platform/Files.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

UIInventory& FullBag() {
    if (UIInventory::Instance) return *UIInventory::Instance;

    Files::SetDurable(false);
    DataTableLoader::LoadAllFromResources();
    LoadChain::RunAll();
    for (const Tables::Item& row : Tables::Item::data()) {
        const auto item = FindOrAppendRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, row.key);
        item->Count = 7;
        AccountManager::EnsureEquipAbilities(item);
    }
    LocalDataManager::Instance()->SaveAll();

    UiString::Install();
    Utility::nowScene = SCENE::INGAME;
    InGameUi::Build();
    UIInventory::Instance->OnClickEquipInven();
    return *UIInventory::Instance;
}

void OpenWithEveryItem(benchmark::State& state) {
    UIInventory& bag = FullBag();
    for (auto _ : state) {
        bag.PopupOpen();
        // What the opening leaves for the end of its frame.
        UIInventory::SortItemList();
        bag.SetInvenItem();

        state.PauseTiming();
        bag.PopupClose();
        bag.StopAllRoutines();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(AccountManager::Instance()->ItemList.size());
}
BENCHMARK(OpenWithEveryItem)->Unit(benchmark::kMillisecond);

void ScrollOneRow(benchmark::State& state) {
    UIInventory& bag = FullBag();
    bag.PopupOpen();
    RecyclingGrid& grid = *bag.EquipInvenGrid;
    const std::size_t cells = grid.Cells().size();

    int first = 0;
    for (auto _ : state) {
        first = first == 0 ? grid.Columns() : 0;
        grid.ScrollToIndex(first);
    }
    state.counters["cellsMade"] = static_cast<double>(grid.Cells().size() - cells);
}
BENCHMARK(ScrollOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
