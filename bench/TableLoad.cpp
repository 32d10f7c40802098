#include <benchmark/benchmark.h>

#include "game/foundation/tables/DataTableLoader.h"

namespace vorlane {
namespace {

// Rows are kept for the whole process, so every repetition costs memory: a few are enough.
constexpr int kLoads = 5;

void FullSet(benchmark::State& state) {
    for (auto _ : state) DataTableLoader::LoadAllFromResources();
}
BENCHMARK(FullSet)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

void DeferredTables(benchmark::State& state) {
    for (auto _ : state) DataTableLoader::LoadDeferred();
}
BENCHMARK(DeferredTables)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
