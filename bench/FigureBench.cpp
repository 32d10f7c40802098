// What it costs to make a figure's template from its recipe, and an instance from the template.

#include <benchmark/benchmark.h>

#include "art/Art.h"
#include "art/figures/FigureBuilder.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"

namespace vorlane::art {
namespace {

void BuildFigure(benchmark::State& state) {
    InstallArt();
    std::size_t next = 0;
    for (auto _ : state) {
        const Ref<Node> root = Node::Create("Figure");
        FigureBuilder(FigureList::All().at(next++ % FigureList::All().size())).Build(root);
        root->Destroy();
        FrameLoop::Step(0, false);
    }
}
BENCHMARK(BuildFigure)->Unit(benchmark::kMicrosecond);

void SpawnMonster(benchmark::State& state) {
    InstallArt();
    for (auto _ : state) {
        Resources::Spawn("Model/Monster/Mon_Skeleton/Mon_Skeleton")->Destroy();
        FrameLoop::Step(0, false);
    }
}
BENCHMARK(SpawnMonster)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane::art
