#include <benchmark/benchmark.h>

#include <string>

#include "base/JsonMapping.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/TextTables.h"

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

/// What the first read of each table that a battle does not read costs the frame that asks for it.
void FirstRead(benchmark::State& state) {
    const std::string_view name = DataTableLoader::FirstReadTables.at(state.range(0));
    state.SetLabel(std::string(name));
    for (auto _ : state) DataTableLoader::LoadOnFirstRead(name);
}
BENCHMARK(FirstRead)
    ->DenseRange(0, DataTableLoader::FirstReadTables.size() - 1)
    ->Iterations(kLoads)
    ->Unit(benchmark::kMillisecond);

/// What a switch to a language whose texts the load left in their document costs the next frame: one column read in.
void LanguageFirstRead(benchmark::State& state) {
    DataTableLoader::LoadTableByName("TextKey");
    for (auto _ : state) DataTableLoader::LoadTextColumn(static_cast<int>(state.range(0)));
    state.SetLabel(std::string(json_detail::SplitFieldList(Tables::TextKey::kJsonFieldList).at(state.range(0))));
}
// Japanese, Thai and Hindi, the longest texts.
BENCHMARK(LanguageFirstRead)->Arg(3)->Arg(11)->Arg(15)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
