// Opening a smithy page beside a bag of two thousand equipment stacks: the page shows its target, and the bag, which
// opens with it, reloads and sorts its lists. The reload copies the records of a file that it has read before, and
// parses one that has changed since: both are measured in turns in one run, so that the machine's load, which moves
// the times from run to run, weighs on both alike.

#include <benchmark/benchmark.h>

#include <chrono>

#include "game/actions/LoadChain.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIJewel.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UiManager.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr std::size_t kStacks = 2'000;

UIInventory& BagOfTwoThousand() {
    if (UIInventory::Instance) return *UIInventory::Instance;

    Files::SetDurable(false);
    DataTableLoader::LoadAllFromResources();
    LoadChain::RunAll();
    // Every item key once, and then copies of the rows under new keys until there are two thousand stacks.
    std::vector<int> keys;
    for (const Tables::Item& row : Tables::Item::data()) keys.push_back(row.key);
    for (std::size_t i = 0; i < kStacks; ++i) {
        const auto item = std::make_shared<InvenItem>();
        item->ItemKey = keys.at(i % keys.size());
        item->Count = 3;
        AccountManager::EnsureEquipAbilities(item);
        AccountManager::Instance()->ItemList.push_back(item);
    }
    LocalDataManager::Instance()->SaveAll();

    UiString::Install();
    Utility::nowScene = SCENE::INGAME;
    InGameUi::Build();
    return *UIInventory::Instance;
}

template <class Page>
void OpenPage(benchmark::State& state, Ref<Page> page) {
    UIInventory& bag = BagOfTwoThousand();
    for (auto _ : state) {
        page->PopupOpen();
        bag.PopupOpen();
        // What the bag's opening leaves for the end of its frame.
        UIInventory::SortItemList();
        bag.SetInvenItem();

        state.PauseTiming();
        bag.PopupClose();
        bag.StopAllRoutines();
        page->PopupClose();
        page->StopAllRoutines();
        state.ResumeTiming();
    }
    state.counters["stacks"] = static_cast<double>(AccountManager::Instance()->ItemList.size());
}

void OpenJewelPage(benchmark::State& state) {
    BagOfTwoThousand();
    OpenPage(state, UIJewel::Instance);
}
BENCHMARK(OpenJewelPage)->Unit(benchmark::kMillisecond);

void OpenEnhancementPage(benchmark::State& state) {
    BagOfTwoThousand();
    OpenPage(state, UIEnhancement::Instance);
}
BENCHMARK(OpenEnhancementPage)->Unit(benchmark::kMillisecond);

void OpenEnchantPage(benchmark::State& state) {
    BagOfTwoThousand();
    OpenPage(state, UIEnchant::Instance);
}
BENCHMARK(OpenEnchantPage)->Unit(benchmark::kMillisecond);

/// The jewel page opened in turns over an unchanged bag, whose file the reload copies, and over a bag whose file
/// changed since the last opening (one stack's count), which the reload parses, as it did every time before.
void CopiedBesideParsed(benchmark::State& state) {
    UIInventory& bag = BagOfTwoThousand();
    const Ref<UIJewel> page = UIJewel::Instance;
    const auto open = [&] {
        const auto start = std::chrono::steady_clock::now();
        page->PopupOpen();
        bag.PopupOpen();
        UIInventory::SortItemList();
        bag.SetInvenItem();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        bag.PopupClose();
        bag.StopAllRoutines();
        page->PopupClose();
        page->StopAllRoutines();
        return took.count();
    };
    double copied = 0, parsed = 0;
    int count = 1;
    for (auto _ : state) {
        copied += open();
        AccountManager::Instance()->ItemList.front()->Count = ++count;
        LocalDataManager::Instance()->SaveEquipItemsNow();
        parsed += open();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["copiedMs"] = copied / n;
    state.counters["parsedMs"] = parsed / n;
    state.counters["parsedToCopied"] = parsed / copied;
}
BENCHMARK(CopiedBesideParsed)->Unit(benchmark::kMillisecond);

/// The page's own share: its opening and the click of the bag's remembered tabs, with the bag open already.
void ShowJewelPageBesideOpenBag(benchmark::State& state) {
    UIInventory& bag = BagOfTwoThousand();
    bag.PopupOpen();
    UIInventory::SortItemList();
    bag.SetInvenItem();
    const Ref<UIJewel> page = UIJewel::Instance;
    for (auto _ : state) {
        page->PopupOpen();
        state.PauseTiming();
        page->StopAllRoutines();
        state.ResumeTiming();
    }
}
BENCHMARK(ShowJewelPageBesideOpenBag)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
