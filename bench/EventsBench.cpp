// The growth boost as every kill meets it: whether it is active, and the boosted experience. "allocations" should
// read 0 at a whole multiplier; at a fractional one only the carry's preference is written.

#include <benchmark/benchmark.h>

#include "base/Json.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "platform/Files.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudAuth.h"
#include "programs/drive/Allocations.h"

namespace vorlane {
namespace {

/// A new player, signed in on the embedded backend, inside his first days.
void NewPlayer(const char* tuning) {
    static const bool kSignedIn = [] {
        Files::SetDurable(false);
        DataTableLoader::LoadAllFromResources();
        Cloud::Open();
        Cloud::Auth().SignInAnonymously({});
        Cloud::Client().Settle();
        GrowthBoost::EditorSetServerRec(0, 0, {});
        return true;
    }();
    (void)kSignedIn;
    GrowthBoost::ApplyPersonal(Json::Parse(tuning).value());
    AccountManager::Instance()->SetServerTime(DateTime::FromUnixMs(GrowthBoost::CreatedMs() + 60'000).ToLocalTime());
}

template <class Work>
void Measure(benchmark::State& state, Work work) {
    // Without the resources beside the program the backend stays offline and the boost never starts: a figure
    // then is of the early return, not of a boosted kill.
    if (!GrowthBoost::Active()) return state.SkipWithError("the growth boost is not running; build the bench target");
    work();
    std::uint64_t made = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        work();
        made += AllocationCount() - before;
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void GrowthBoostActive(benchmark::State& state) {
    NewPlayer("{}");
    Measure(state, [] { benchmark::DoNotOptimize(GrowthBoost::Active()); });
}
BENCHMARK(GrowthBoostActive);

void GrowthBoostApplyDouble(benchmark::State& state) {
    NewPlayer("{}");
    Measure(state, [] { benchmark::DoNotOptimize(GrowthBoost::Apply(GrowthBoost::Src::HuntExp, 37, 0)); });
}
BENCHMARK(GrowthBoostApplyDouble);

void GrowthBoostApplyFractional(benchmark::State& state) {
    NewPlayer(R"({"mul": 1.5})");
    // "paid" reads 55.5 when the boost runs: 55 and 56 by turns, the half carried from one kill to the next.
    std::int64_t paid = 0;
    Measure(state, [&paid] { paid += GrowthBoost::Apply(GrowthBoost::Src::HuntExp, 37, 0); });
    state.counters["paid"] =
        benchmark::Counter(static_cast<double>(paid) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(GrowthBoostApplyFractional);

}  // namespace
}  // namespace vorlane
