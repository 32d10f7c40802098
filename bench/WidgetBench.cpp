/*
 * Times four operations on one inventory window: an undrawn frame, painting, a hit test and a
 * change of label text. The fixture builds the widget tree before a benchmark body runs and
 * destroys its root afterwards, so the timed loops hold only the operation itself.
 */
#include <benchmark/benchmark.h>

#include "base/Clock.h"
#include "engine/app/App.h"
#include "engine/render/DrawList2D.h"
#include "widgets/DrawOrder.h"
#include "widgets/UiInput.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A full inventory: a window with 120 cells of a frame, an icon and two labels.
class Inventory : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        root = UiRoot::Create();
        Theme::Dim(root);
        const auto cells = Theme::Cells(Theme::Window(root, "Window", "Bag", {1240, 700}), "Cells", {}, {80, 76}, 15);
        for (int i = 0; i < 120; ++i) {
            const auto cell = Theme::Clickable(Theme::Card(cells, "Cell", {0, 0, 72, 72}));
            Theme::Icon(cell, "Icon", "ui_lock", {}, 56);
            Theme::Caption(cell, "Level", "Lv. 12", {0, 24, 64, 20});
            // Overwritten on each pass, so after the loop `label` is the last cell's count, which
            // SetAndMeasureText then changes.
            label = Theme::Body(cell, "Count", "1,250", {0, -24, 64, 24});
        }
        cells->Reposition();
    }
    void TearDown(benchmark::State&) override { root->Destroy(); }

    Ref<Node> root;
    Ref<Label> label;
};

BENCHMARK_F(Inventory, UndrawnFrame)(benchmark::State& state) {
    const VirtualClock clock;
    for (auto _ : state) App::StepFrame();
}

BENCHMARK_F(Inventory, Paint)(benchmark::State& state) {
    DrawList2D list;
    // One paint before the timed loop keeps first-time work out of the figures.
    PaintWidgets(list);
    for (auto _ : state) {
        list.Clear();
        PaintWidgets(list);
    }
    // The list is cleared before each paint, so the counters describe a single paint.
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
}

BENCHMARK_F(Inventory, HitTest)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(UiInput::HitTest({0, 10}));
}

BENCHMARK_F(Inventory, SetAndMeasureText)(benchmark::State& state) {
    int amount = 0;
    for (auto _ : state) {
        // The rising number makes each text differ from the one before.
        label->SetText("[ffd24a]" + std::to_string(++amount) + " 골드");
        benchmark::DoNotOptimize(label->PrintedSize());
    }
}

}  // namespace
}  // namespace vorlane
