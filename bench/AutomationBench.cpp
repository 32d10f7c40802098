// Automated play: one pass of the readiness checks and of every pending test of the work list, as the runner makes
// when it considers a pass; and an hour of play with the mode on, its passes and steps included, beside an hour of
// plain play before it in the same run. The player is past the guide, so that the contents that the mode visits are
// open, and the guide character keeps quiet, as in the tests, since its talk would hold every pass back.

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
#include "game/content/missions/GuideNpcTalk.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

void EnterBattle() {
    if (GameManager::Instance) return;
    AccountManager& account = *AccountManager::Instance();
    account.isFinishGuideMission = true;
    account.GuideQuestList.clear();
    GuideNpcTalk::Enabled = false;
    Scene::Load(kInGameScene);
    App::StepFrame();
    do {
        App::StepFrame();
    } while (GameManager::Instance->isSettingGameMode);
    // The warning of a start without sign-in is the player's to answer, and the mode waits while it shows.
    if (UISystemPopup::Instance && UISystemPopup::Instance->IsOpen())
        UiManager::Instance->ClosePopup(UISystemPopup::Instance);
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

/// Plays an hour of the game's time at the speed of a run without drawing, and gives the processor's seconds.
double PlayAnHour(benchmark::State& state) {
    double processor = 0;
    for (auto _ : state) {
        const double began = ProcessorSeconds();
        const double until = Time::RealSinceStart() + 3600;
        while (Time::RealSinceStart() < until) App::StepFrame();
        processor = ProcessorSeconds() - began;
    }
    state.counters["processorSecondsPerGameHour"] = processor;
    state.counters["processorSecondsPerGameDay"] = processor * 24;
    return processor;
}

void HourOfPlainPlay(benchmark::State& state) {
    EnterBattle();
    PlayAnHour(state);
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(HourOfPlainPlay)->Iterations(1)->Unit(benchmark::kSecond);

void HourWithTheModeOn(benchmark::State& state) {
    EnterBattle();
    AiDailyMode::Run();
    int steps = 0;
    const HandlerId listener = AiDailyMode::StateChanged.Add([&steps, running = false]() mutable {
        if (AiDailyMode::Running && !running) ++steps;
        running = AiDailyMode::Running;
    });
    PlayAnHour(state);
    AiDailyMode::StateChanged.Remove(listener);
    state.counters["steps"] = steps;
    state.counters["runLogLines"] = static_cast<double>(AiDailyMode::_inst->_log.size());
    state.SetLabel(AiDailyMode::_inst->_log.empty() ? "no task done, waiting on " + AiDailyMode::WaitReason
                                                    : "last: " + AiDailyMode::_inst->_log.back());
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
