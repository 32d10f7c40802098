// The reads that a ranking screen makes of one board, on the server, with 100,000 ranked players: the top 200 with
// the 50 spare rows that blocked and hidden entries use up, the 20 rows on each side of a score that the arena's
// opponent search reads, and the two counts of an own rank (the higher scores and the whole board).

#include <benchmark/benchmark.h>

#include <memory>

#include "backend/services/Documents.h"
#include "backend/store/Store.h"
#include "base/Format.h"
#include "base/Random.h"

namespace vorlane {
namespace {

using backend::Path;
using backend::Query;

constexpr int kPlayers = 100'000;
constexpr int kTop = 200;
constexpr int kSpare = 50;
constexpr int kAround = 20;
/// Many players share a score, as on the arena's board near its start.
constexpr int kScores = 20'000;

struct Board {
    Board() {
        RandomStream random(7);
        store->Transact([&] {
            for (int i = 0; i < kPlayers; ++i) {
                const int score = random.Range(1, kScores);
                documents.Set(collection / Format("u{0}", i),
                              Json::Object({{"pid", Format("p{0}", i)},
                                            {"nickname", Format("Player {0}", i)},
                                            {"score", score},
                                            {"tie", random.Range(0, 1000)},
                                            {"power", static_cast<std::int64_t>(score) * 1000},
                                            {"updatedAt", Json::Object({{"$time", 1767225600000 + i}})}}));
            }
        });
        // The first read after so large a transaction forgets most of what it left in memory, once: not a screen's.
        documents.Count(collection, {});
    }

    std::unique_ptr<backend::Store> store = backend::OpenSqliteStore({}, false);
    backend::Documents documents{*store};
    const Path collection = Path("leaderboards/world_POWER_2026Q1/scores");
};

Board& TheBoard() {
    static Board board;
    return board;
}

void TopWithSpares(benchmark::State& state) {
    Board& board = TheBoard();
    std::size_t rows = 0;
    for (auto _ : state) {
        const Json found =
            board.documents.Find(board.collection, {.orderBy = "score", .descending = true, .limit = kTop + kSpare});
        rows = found.Size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(TopWithSpares)->Unit(benchmark::kMillisecond);

void RowsAroundAScore(benchmark::State& state) {
    Board& board = TheBoard();
    const Json score = kScores / 2;
    std::size_t rows = 0;
    for (auto _ : state) {
        const Json above = board.documents.Find(
            board.collection,
            {.filters = {{"score", Query::Comparison::GreaterOrEqual, score}}, .orderBy = "score", .limit = kAround});
        const Json below =
            board.documents.Find(board.collection, {.filters = {{"score", Query::Comparison::Less, score}},
                                                    .orderBy = "score",
                                                    .descending = true,
                                                    .limit = kAround});
        rows = above.Size() + below.Size();
        benchmark::DoNotOptimize(above);
        benchmark::DoNotOptimize(below);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(RowsAroundAScore)->Unit(benchmark::kMillisecond);

/// From the bottom of the board, where the count of higher scores is largest.
void HigherScoresCount(benchmark::State& state) {
    Board& board = TheBoard();
    std::int64_t higher = 0;
    for (auto _ : state) {
        higher = board.documents.Count(board.collection, {.filters = {{"score", Query::Comparison::Greater, 1}}});
        benchmark::DoNotOptimize(higher);
    }
    state.counters["higher"] = static_cast<double>(higher);
}
BENCHMARK(HigherScoresCount)->Unit(benchmark::kMillisecond);

/// The size of the board, the other half of a percentage rank.
void BoardCount(benchmark::State& state) {
    Board& board = TheBoard();
    std::int64_t total = 0;
    for (auto _ : state) {
        total = board.documents.Count(board.collection, {});
        benchmark::DoNotOptimize(total);
    }
    state.counters["total"] = static_cast<double>(total);
}
BENCHMARK(BoardCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
