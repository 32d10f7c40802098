// What a server pays to check one arcade run: decoding its replay and playing it again.

#include <benchmark/benchmark.h>

#include "arcade/MiniGameArcade.h"

namespace vorlane {
namespace {

using namespace MiniGameArcade;

std::int32_t SafeSide(TreeChop& run) {
    return run.Branch(run.Index()) == 1 || run.Branch(run.Index() + 1) == 1 ? 2 : 1;
}

/// Tree-chop for up to three minutes, a chop every fourth tick (the fastest allowed) on the safe side: past level 55 no
/// player keeps the gauge up, so this is about the longest replay the rules let a run make.
std::string LongestTreeChop() {
    TreeChop run(20261231);
    while (!run.Over() && run.Ticks() < 3 * 60 * 60) {
        if (run.CanChop() && (run.Score() == 0 || run.Ticks() % TreeChop::MinInterval == 0)) run.Chop(SafeSide(run));
        run.Tick();
    }
    return run.Replay();
}

void ReplayLongestTreeChop(benchmark::State& state) {
    const std::string replay = LongestTreeChop();
    for (auto _ : state) benchmark::DoNotOptimize(ReplayTreeChop(20261231, replay));
    const ReplayResult result = ReplayTreeChop(20261231, replay);
    state.counters["chars"] = static_cast<double>(replay.size());
    state.counters["score"] = result.score;
    state.counters["seconds"] = result.ticks / 60.0;
}
BENCHMARK(ReplayLongestTreeChop)->Unit(benchmark::kMicrosecond);

/// Three minutes of gift-stack, each block dropped over the stack's centre.
std::string ThreeMinutesOfGiftStack() {
    GiftStack run(20261231);
    while (!run.Over() && run.Ticks() < 3 * 60 * 60) {
        run.Tick();
        if (run.CanDrop() && std::abs(run.MovingCenter() - (run.TopLeft() + run.TopWidth() / 2)) <= run.Speed() / 2) {
            run.Drop();
        }
    }
    return run.Replay();
}

void ReplayThreeMinutesOfGiftStack(benchmark::State& state) {
    const std::string replay = ThreeMinutesOfGiftStack();
    for (auto _ : state) benchmark::DoNotOptimize(ReplayGiftStack(20261231, replay));
    const ReplayResult result = ReplayGiftStack(20261231, replay);
    state.counters["chars"] = static_cast<double>(replay.size());
    state.counters["score"] = result.score;
    state.counters["seconds"] = result.ticks / 60.0;
}
BENCHMARK(ReplayThreeMinutesOfGiftStack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
