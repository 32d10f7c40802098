// What the home-run derby costs: building its stadium, drawing it with the crowd and the fireworks, and a frame of the
// game's own work while a ball is batted and flies.

#include <benchmark/benchmark.h>

#include "art/Art.h"
#include "engine/FrameLoop.h"
#include "engine/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "game/modes/arcade/homerun/HomerunAssets.h"
#include "game/modes/arcade/homerun/HomerunGame.h"
#include "game/modes/arcade/homerun/HomerunStadium.h"

namespace vorlane {
namespace {

struct StadiumStage {
    Ref<Node> stage;
    Ref<Camera> camera;
};

StadiumStage MakeStage() {
    art::InstallArt();
    HomerunAssets::Install();
    StadiumStage made;
    made.stage = Node::Create("Stage");
    made.stage->SetLayer(HomerunStadium::StageLayer);
    made.stage->SetPosition({24000, 12000, 24000});
    made.camera = made.stage->AddChild<Camera>("Camera");
    made.camera->node->SetLocalPosition(HomerunGame::CatcherPosition);
    made.camera->node->LookAt(made.stage->Position() + HomerunGame::CatcherFocus);
    made.camera->fieldOfView = HomerunGame::CatcherFov;
    made.camera->farClip = 420;
    made.camera->cullingMask = MaskOf(HomerunStadium::StageLayer);
    made.camera->targetTexture = std::make_shared<Texture>(880, 540);
    return made;
}

void BuildStadium(benchmark::State& state) {
    const StadiumStage stage = MakeStage();
    for (auto _ : state) {
        HomerunStadium stadium(stage.stage, stage.camera);
        benchmark::DoNotOptimize(stadium.SceneryTriangles);
    }
}
BENCHMARK(BuildStadium)->Unit(benchmark::kMillisecond);

/// The stadium in the middle of a home run's celebration: every fan hopping and all eight bursts in the air.
void DrawStadium(benchmark::State& state) {
    const StadiumStage stage = MakeStage();
    HomerunStadium stadium(stage.stage, stage.camera);
    stadium.Celebrate(0, HomerunStadium::Arc(0, 83 * HomerunStadium::FieldScale, 5));
    float clock = 1.4f;
    stadium.Tick(clock);
    const bool drawing = state.range(0) != 0;
    if (drawing && !Graphics::IsOpen()) Graphics::OpenOffscreen();
    RenderQueue queue;
    for (auto _ : state) {
        clock = clock >= 1.8f ? 1.4f : clock + 1.0f / 60;
        stadium.Tick(clock);
        if (drawing) {
            Graphics::DrawFrame(880, 540);
        } else {
            queue.Collect(*stage.camera);
        }
    }
    queue.Collect(*stage.camera);
    state.counters["calls"] = static_cast<double>(queue.Items().size());
    state.counters["sceneryDraws"] = stadium.SceneryDraws;
    state.counters["triangles"] = stadium.SceneryTriangles;
    state.counters["fans"] = HomerunStadium::CrowdCount;
    state.counters["sparks"] = HomerunStadium::SparkCount;
    if (drawing) state.counters["drawCalls"] = Graphics::Statistics().drawCalls;
}
BENCHMARK(DrawStadium)->ArgName("drawn")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

/// One frame of the derby at 60 Hz while the balls come, are hit on time and fly: the rules, the poses, the markers
/// and the stadium's animation, without drawing.
void DerbyFrame(benchmark::State& state) {
    art::InstallArt();
    const Ref<HomerunGame> game = Node::Create("Derby")->Add<HomerunGame>();
    game->Begin(20261231, [](std::int32_t, std::int32_t, std::int32_t) {});
    for (auto _ : state) {
        if (!game->Running()) {
            state.SkipWithError("the run ended");
            break;
        }
        if (game->TargetLocked() && !game->Swung() && !game->Resolved() &&
            game->PitchClock() >= game->ArrivalSeconds() - HomerunGame::SwingLead) {
            game->SetAim(game->PredictedPoint());
            game->Tap();
        }
        FrameLoop::Step(1.0 / 60, false);
    }
    state.counters["score"] = game->Score();
    state.counters["balls"] = game->CompletedBalls();
}
BENCHMARK(DerbyFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
