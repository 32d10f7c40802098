// Automated play: one pass of the readiness checks and of every pending test of the work list, as the runner makes
// when it considers a pass; and an hour of play with the mode on, its passes and steps included.

#include <benchmark/benchmark.h>

#include <ctime>

#include "base/Clock.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "game/Game.h"
#include "game/actions/LoadChain.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/modes/automation/AiDailyMode.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

void EnterBattle() {
    if (GameManager::Instance) return;
    Scene::Load(kInGameScene);
    App::StepFrame();
    do {
        App::StepFrame();
    } while (GameManager::Instance->isSettingGameMode);
}

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void ReadinessPass(benchmark::State& state) {
    EnterBattle();
    AiDailyMode::Ensure();
    AiDailyMode& runner = *AiDailyMode::_inst;
    int pending = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(runner.SafeToStart());
        pending = 0;
        for (AiDailyMode::Work& item : runner._work) pending += runner.HasWork(item) ? 1 : 0;
    }
    state.counters["items"] = static_cast<double>(runner._work.size());
    state.counters["pending"] = pending;
    state.counters["edgeWatchMaxMs"] = AiDailyMode::EdgeWatchMaxMs;
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(ReadinessPass)->Unit(benchmark::kMicrosecond);

/// An hour of the game's time with the mode on, at the speed of a run without drawing.
void HourWithTheModeOn(benchmark::State& state) {
    EnterBattle();
    AiDailyMode::Run();
    double processor = 0;
    for (auto _ : state) {
        const double began = ProcessorSeconds();
        const double until = Time::RealSinceStart() + 3600;
        while (Time::RealSinceStart() < until) App::StepFrame();
        processor = ProcessorSeconds() - began;
    }
    state.counters["processorSecondsPerGameHour"] = processor;
    state.counters["processorSecondsPerGameDay"] = processor * 24;
    state.counters["runLogLines"] = static_cast<double>(AiDailyMode::_inst->_log.size());
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(HourWithTheModeOn)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    benchmark::Initialize(&argc, argv);

    VirtualClock clock;
    Files::SetDurable(false);
    Random::Seed(1);
    InstallGame();
    App::Boot("");
    DataTableLoader::LoadAllFromResources();
    DataTableLoader::LoadDeferred();
    LoadChain::RunAll();

    benchmark::RunSpecifiedBenchmarks();
    App::Shutdown();
}
