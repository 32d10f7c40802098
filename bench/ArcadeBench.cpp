// What a server pays to check one arcade run: decoding its replay and playing it again.

#include <benchmark/benchmark.h>

#include "arcade/MiniGameArcade.h"

namespace vorlane {
namespace {

using namespace MiniGameArcade;

std::int32_t SafeSide(TreeChop& run) {
    return run.Branch(run.Index()) == 1 || run.Branch(run.Index() + 1) == 1 ? 2 : 1;
}

/// Three minutes of tree-chop, a chop every six ticks on the side away from the coming branch.
std::string ThreeMinutesOfTreeChop() {
    TreeChop run(20261231);
    while (!run.Over() && run.Ticks() < 3 * 60 * 60) {
        if (run.CanChop() && (run.Score() == 0 || run.Ticks() % 6 == 0)) run.Chop(SafeSide(run));
        run.Tick();
    }
    return run.Replay();
}

void ReplayThreeMinutesOfTreeChop(benchmark::State& state) {
    const std::string replay = ThreeMinutesOfTreeChop();
    for (auto _ : state) benchmark::DoNotOptimize(ReplayTreeChop(20261231, replay));
    state.counters["chars"] = static_cast<double>(replay.size());
}
BENCHMARK(ReplayThreeMinutesOfTreeChop)->Unit(benchmark::kMicrosecond);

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
    state.counters["chars"] = static_cast<double>(replay.size());
}
BENCHMARK(ReplayThreeMinutesOfGiftStack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
