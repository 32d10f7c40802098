// What every start and every save pays: JSON, formats and the preferences.

#include <benchmark/benchmark.h>

#include "base/Format.h"
#include "base/Json.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

/// About 3 MB, shaped like a data table.
Json LargeTable() {
    Json rows;
    for (int key = 0; key < 10'000; ++key) {
        Json& row = rows.Slot(ToText(key));
        for (int field = 0; field < 5; ++field) {
            row.Set(Concat("Count", field), key * field);
            row.Set(Concat("Name", field), Concat("ITEM_NAME_", key));
            row.Set(Concat("Rates", field), Json::Array({0.25, 1.5}));
        }
    }
    return rows;
}

void ParseTable(benchmark::State& state) {
    const std::string text = LargeTable().Dump();
    for (auto _ : state) benchmark::DoNotOptimize(Json::Parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseTable)->Unit(benchmark::kMillisecond);

void DumpTable(benchmark::State& state) {
    const Json table = LargeTable();
    for (auto _ : state) benchmark::DoNotOptimize(table.Dump());
}
BENCHMARK(DumpTable)->Unit(benchmark::kMillisecond);

void FormatGold(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Format("{0:#,0} gold (+{1:0.#}%)", 123'456'789, 12.5f));
}
BENCHMARK(FormatGold);

void FlushUnchangedPreferences(benchmark::State& state) {
    for (auto _ : state) {
        Preferences::SetInt("Local_GameStage", 101);
        benchmark::DoNotOptimize(Preferences::Flush());
    }
}
BENCHMARK(FlushUnchangedPreferences);

}  // namespace
}  // namespace vorlane
