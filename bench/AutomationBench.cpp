// Automated play: one pass of the readiness checks and of every pending test of the work list, as the runner makes
// when it considers a pass; and a game day of play with the mode on, its passes and steps included, beside a game day
// of plain play before it in the same run (`--hours=N` plays N game hours each instead). The player is past the guide,
// so that the contents that the mode visits are open, and the guide character keeps quiet, as in the tests, since its
// talk would hold every pass back.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "base/Clock.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "engine/FrameLoop.h"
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

double gHours = 24;

/// Plays the game's time at the speed of a run without drawing, and gives the processor's seconds.
double Play(benchmark::State& state) {
    double processor = 0;
    for (auto _ : state) {
        const double began = ProcessorSeconds();
        const double until = Time::RealSinceStart() + gHours * 3600;
        while (Time::RealSinceStart() < until) App::StepFrame();
        processor = ProcessorSeconds() - began;
    }
    state.counters["gameHours"] = gHours;
    state.counters["processorSecondsPerGameDay"] = processor * 24 / gHours;
    return processor;
}

void DayOfPlainPlay(benchmark::State& state) {
    EnterBattle();
    Play(state);
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(DayOfPlainPlay)->Iterations(1)->Unit(benchmark::kSecond);

void DayWithTheModeOn(benchmark::State& state) {
    EnterBattle();
    // After the plain day the game shows its sleep screen; the player lifts it to reach the mode's button.
    if (UiManager::Instance->IsSleepMode) UiManager::Instance->OnClickSleepModeOff();
    AiDailyMode::Run();
    int steps = 0;
    const HandlerId listener = AiDailyMode::StateChanged.Add([&steps, running = false]() mutable {
        if (AiDailyMode::Running && !running) ++steps;
        running = AiDailyMode::Running;
    });
    Play(state);
    AiDailyMode::StateChanged.Remove(listener);
    int backedOff = 0;
    for (const AiDailyMode::Work& item : AiDailyMode::_inst->_work) backedOff += item.failures > 0 ? 1 : 0;
    state.counters["steps"] = steps;
    state.counters["backedOff"] = backedOff;
    // The tasks done, in their order (the last 64), so that two builds can be seen to play the same day.
    std::string done;
    for (const std::string& line : AiDailyMode::_inst->_log) done += (done.empty() ? "" : ", ") + line;
    state.SetLabel(steps == 0     ? "no step, waiting on " + AiDailyMode::WaitReason
                   : done.empty() ? "nothing logged"
                                  : "done: " + done);
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(DayWithTheModeOn)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--hours=")) gHours = std::max(std::atof(argv[i] + 8), 0.01);
    }

    VirtualClock clock;
    // As a run with --no-render, which draws nothing.
    FrameLoop::SetPicturesMade(false);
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
