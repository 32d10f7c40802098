// The bag of a player who owns every item: opening it, which reloads and sorts the lists, and scrolling it; and
// opening a stack of boxes of equipment, of any size.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/actions/LoadChain.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/InGameUi.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Files.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

// The benchmarks share one game built inside the process: the first call builds it, and later
// calls return the same bag, so the records and boxes that one benchmark leaves are there for the
// next. Each benchmark then calls the screen's methods directly and steps no frames, so work that
// a frame would do has to be called by hand. Preparing a stack and closing popups happen with the
// timer paused.
UIInventory& FullBag() {
    if (UIInventory::Instance) return *UIInventory::Instance;

    Files::SetDurable(false);
    DataTableLoader::LoadAllFromResources();
    LoadChain::RunAll();
    for (const Tables::Item& row : Tables::Item::data()) {
        const auto item = FindOrAppendRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, row.key);
        // Set rather than added to, so an item that the load chain already put in the list also
        // ends at 7.
        item->Count = 7;
        AccountManager::EnsureEquipAbilities(item);
    }
    LocalDataManager::Instance()->SaveAll();

    UiString::Install();
    Utility::nowScene = SCENE::INGAME;
    // Has to come before the next line, which uses the instance; that instance is also what makes
    // later calls return early.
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

        // Closing is left out of the time, and the routines that the opening started are stopped
        // so that they don't pile up over the iterations.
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
    // Taken after the opening, so the counter below holds just the cells that scrolling added.
    const std::size_t cells = grid.Cells().size();

    int first = 0;
    for (auto _ : state) {
        // Swaps between the first two rows: with 5 columns the targets run 5, 0, 5, 0, so each
        // pass moves by one row.
        first = first == 0 ? grid.Columns() : 0;
        grid.ScrollToIndex(first);
    }
    state.counters["cellsMade"] = static_cast<double>(grid.Cells().size() - cells);
}
BENCHMARK(ScrollOneRow)->Unit(benchmark::kMicrosecond);

/// A random box of every hero equipment of the first grade, in all qualities.
constexpr int kGearBox = 620001;

void OpenAStackOfBoxes(benchmark::State& state) {
    UIInventory& bag = FullBag();
    const Tables::UseItem* box = Tables::UseItem::Get(kGearBox);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Opening uses the stack up, so each pass is granted a new one before the timer resumes.
        GameManager::GetReward({box->key}, {count}, "");
        state.ResumeTiming();

        bag.OpenItemBox(box, count);

        state.PauseTiming();
        UIItemResultPopup::Instance->ManagerClosePopup();
        state.ResumeTiming();
    }
    // Multiplied as doubles, because two passes of the largest stack already exceed an int. The
    // rate divides by the measured time: 64 boxes over 1,000 passes in 2 seconds give 32,000 a
    // second.
    state.counters["boxes"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
// The largest stack still fits the int that the count is cast to, whose limit is 2,147,483,647.
BENCHMARK(OpenAStackOfBoxes)
    ->Arg(1)
    ->Arg(64)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Arg(2'000'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
