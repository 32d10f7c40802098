// A batch of 999 jewel crafts, each rolled on its own, from one press of the craft button to its saves. It reports how
// often the press wrote each file: once for each list that changed, never once for each attempt.

#include <benchmark/benchmark.h>

#include <map>

#include "base/Clock.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/app/App.h"
#include "game/Game.h"
#include "game/actions/LoadChain.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/UiManager.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr int kRuby = 101;
constexpr int kRubyRecipe = 320201;
constexpr int kBatch = UIManufacturingJewel::MAX_MANUFACTURE;

/// Counts the writes of each file while it lives.
struct WriteCounter {
    // The callback holds this object's address, so a counter must stay where it was built and not
    // be copied. Returning None lets each write go ahead, so counting does not change what the
    // press does.
    WriteCounter() {
        Files::SetFaultInjector([this](FileOperation operation, const std::string& path) {
            if (operation == FileOperation::Write) ++writes[path];
            return FileError::None;
        });
    }
    // Without this the callback would outlive the map it writes to.
    ~WriteCounter() { Files::SetFaultInjector({}); }

    // Matches any path that contains the part and sums over them: two matching files written once
    // each give 2.
    int Of(std::string_view part) const {
        int count = 0;
        for (const auto& [path, n] : writes) count += path.find(part) != std::string::npos ? n : 0;
        return count;
    }
    int MostOfOneFile() const {
        int most = 0;
        for (const auto& [path, n] : writes) most = std::max(most, n);
        return most;
    }

    std::map<std::string, int> writes;
};

// Does nothing when a battle already stands. Otherwise it steps frames until the game mode is set;
// the first step comes before the loop because its condition reads the instance.
void EnterBattle() {
    if (GameManager::Instance) return;
    Scene::Load(kInGameScene);
    App::StepFrame();
    do {
        App::StepFrame();
    } while (GameManager::Instance->isSettingGameMode);
}

void JewelBatchCraft(benchmark::State& state) {
    EnterBattle();
    Tables::ProductionItem& recipe = *Tables::ProductionItem::Get(kRubyRecipe);
    // This changes the loaded table row itself, so it holds for the rest of the process.
    recipe.ProductionProbability = 50;
    UIManufacturingJewel& panel = *UIManufacturingJewel::Instance;
    UiManager::Instance->OpenPopup(UIManufacturingJewel::Instance);
    App::StepFrame();
    AccountManager& account = *AccountManager::Instance();
    int jewelWrites = 0;
    int mostWrites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NetworkManager::Instance()->AddJewel({kRuby}, {kBatch * recipe.MaterialCount[0]});
        // Exactly the price of the batch, so that zero gold afterwards shows that every attempt
        // was paid. The multiplication is done in 64 bits: 999 attempts at 3,000,000 would already
        // exceed a 32-bit int.
        account.Gold = std::uint64_t{kBatch} * recipe.ProductionGoodsCost;
        panel.pendingRetry.reset();
        panel.OnClickSlotListTopTab(1);
        panel.SetManufacturingInfo(&recipe);
        panel.manufacturingCount = kBatch;
        state.ResumeTiming();

        // Made after the stock is granted, so those writes stay out, and made anew each round, so
        // the reported figures are those of the last press.
        WriteCounter counter;
        panel.OnClickManufaturing();
        jewelWrites = counter.Of("jewels.json");
        mostWrites = counter.MostOfOneFile();

        state.PauseTiming();
        // No frame is stepped after the press, so the craft must have ended within the call
        // itself.
        if (panel.isManufacturing || account.Gold != 0) state.SkipWithError("the batch was not paid in full");
        panel.OnClickCloseSuccessInfoPanel();
        state.ResumeTiming();
    }
    state.counters["attempts"] = kBatch;
    state.counters["jewelFileWrites"] = jewelWrites;
    state.counters["mostWritesOfOneFile"] = mostWrites;
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(JewelBatchCraft)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    benchmark::Initialize(&argc, argv);

    VirtualClock clock;
    Files::SetDurable(false);
    // A fixed seed gives the same rolls in each run, which keeps timings comparable.
    Random::Seed(1);
    InstallGame();
    App::Boot("");
    DataTableLoader::LoadAllFromResources();
    DataTableLoader::LoadDeferred();
    LoadChain::RunAll();

    benchmark::RunSpecifiedBenchmarks();
    App::Shutdown();
}
