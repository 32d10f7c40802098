// What every start and every save pays: JSON, formats, the preferences, and a save's packing for the server's
// database and a busy server's glance at it.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "backend/protocol/Request.h"
#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Random.h"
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

/// A save as the game uploads it, as the tree keeps it: a JSON text with about 50 KB of Base64.
std::string SaveText() {
    return "\"GZ:" + Base64Encode(SecureRandom::Bytes(37'500)) + "\"";
}

void PackSave(benchmark::State& state) {
    const std::string text = SaveText();
    std::string form(text.size() + kPackedExtraBytes, '\0');
    for (auto _ : state) benchmark::DoNotOptimize(PackBase64Run(text, form.data()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(PackSave)->Unit(benchmark::kMicrosecond);

void UnpackSave(benchmark::State& state) {
    const std::string form = PackBase64Run(SaveText());
    for (auto _ : state) benchmark::DoNotOptimize(UnpackBase64Run(form));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(form.size()));
}
BENCHMARK(UnpackSave)->Unit(benchmark::kMicrosecond);

/// A busy server's glance at an upload as the game sends it, its members in the game's order (the save before the id
/// and the operation), to tell that it may refuse it.
void GlanceAtAnUpload(benchmark::State& state) {
    const std::string message = R"({"path":"saves/u1","children":{"payload":)" + SaveText() +
                                R"(,"sver":8,"wid":"w","hash":"h","head":"8|w|h","ver":"1.0"},"id":7,"op":"db.update",)"
                                R"("token":"t"})";
    for (auto _ : state) benchmark::DoNotOptimize(backend::GlanceAtUpload(message));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(GlanceAtAnUpload)->Unit(benchmark::kMicrosecond);

/// Decoding an upload on the connection's thread: the JSON read whole, its whole numbers checked, the save moved into
/// the request.
void DecodeAnUpload(benchmark::State& state) {
    const std::string message = R"({"path":"saves/u1","children":{"payload":)" + SaveText() +
                                R"(,"sver":8,"wid":"w","hash":"h","head":"8|w|h","ver":"1.0"},"id":7,"op":"db.update",)"
                                R"("token":"t"})";
    for (auto _ : state) {
        int64_t id = 0;
        benchmark::DoNotOptimize(backend::DecodeRequest(message, id));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(DecodeAnUpload)->Unit(benchmark::kMicrosecond);

/// What copying the text costs beside it, as the store did before it packed values.
void CopySave(benchmark::State& state) {
    const std::string text = SaveText();
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::copy(text.begin(), text.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(CopySave)->Unit(benchmark::kMicrosecond);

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
