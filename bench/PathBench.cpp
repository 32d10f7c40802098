// Path searches on the largest map, and the cost of working out where one can walk on it.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "art/Art.h"
#include "art/maps/MapTheme.h"
#include "art/maps/Maps.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/PoolManager.h"

namespace vorlane {
namespace {

/// The path finder, holding the largest map, freshly marked.
Navigation& OnLargestMap() {
    static const Map* map = [] {
        art::InstallArt();
        const std::string name = std::ranges::max(art::MapTheme::All(), {}, &art::MapTheme::field).name;
        MapPrefabs& prefabs = PoolManager::Instance()->MapPrefabs();
        Map& made = prefabs.Maps.emplace_back();
        made.name = name;
        made.Text = [name] { return art::Maps::Layout(name, {}); };
        prefabs.SetMap(static_cast<int>(prefabs.Maps.size()) - 1);
        for (const Ref<Node>& piece : made.MapList) piece->SetActive(true);
        Node::Create("Navigation")->Add<Navigation>();
        return &made;
    }();
    Navigation::Instance->CreateMap(*map);
    return *Navigation::Instance;
}

/// Every cell is visited before the search gives up.
void SearchThatFails(benchmark::State& state) {
    Navigation& navigation = OnLargestMap();
    const GridNode start = *navigation.start;
    const GridNode inTheWall = *navigation.m_Map->At(0, 0);
    for (auto _ : state) {
        if (!navigation.m_AStar.FindPath(start, inTheWall, start.Position).empty())
            state.SkipWithError("found a route");
    }
    state.counters["cells"] = static_cast<double>(navigation.m_Map->CellCount());
}
BENCHMARK(SearchThatFails)->Unit(benchmark::kMillisecond);

void SearchFromCornerToCorner(benchmark::State& state) {
    Navigation& navigation = OnLargestMap();
    const NodeGrid& grid = *navigation.m_Map;
    const Vec2 from = grid.At(0, 0)->Position;
    const Vec2 to = grid.At(grid.Width() - 1, grid.Height() - 1)->Position;
    for (auto _ : state) benchmark::DoNotOptimize(navigation.FindPath(from, to));
}
BENCHMARK(SearchFromCornerToCorner)->Unit(benchmark::kMillisecond);

/// Paid at every change of map, behind the loading cover.
void MarkWalkableCells(benchmark::State& state) {
    Navigation& navigation = OnLargestMap();
    for (auto _ : state) navigation.SetMoveableMapNode();
}
BENCHMARK(MarkWalkableCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
