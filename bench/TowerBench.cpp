// What the infinite tower's stage costs: building it once per climb, its torches' budget each frame, and drawing it
// with a crowd on the spiral. With no GPU the drawing is the software rasteriser's, on all cores.

#include <benchmark/benchmark.h>

#include <memory>

#include "art/Art.h"
#include "art/BattleView.h"
#include "art/kit/Materials.h"
#include "art/kit/MeshBuilder.h"
#include "engine/FrameLoop.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "game/modes/tower/InfiniteTowerStage.h"

namespace vorlane {
namespace {

constexpr int kFigures = 20;

/// The one camera of every benchmark here: a second one would draw the scene again.
Ref<Camera> TheCamera() {
    static const Ref<Camera> camera = [] {
        const Ref<Camera> made = Node::Create("Camera")->Add<Camera>();
        made->fieldOfView = art::BattleView::kFieldOfView;
        made->isMain = true;
        made->node->Add<Bloom>();
        return made;
    }();
    return camera;
}

/// Stands in for a monster, as in the render benchmark: a ball on each of eight bones. Gives its triangles.
std::size_t AddFigure(Vec3 position) {
    const Ref<SkinnedMeshRenderer> skin = Node::Create("Figure")->Add<SkinnedMeshRenderer>();
    art::MeshBuilder builder;
    for (int bone = 0; bone < 8; ++bone) {
        builder.Bone(bone).At({0, 0.25f * static_cast<float>(bone), 0}).Ball(Vec3::One / 2, true);
        skin->bones.push_back(skin->node->AddChild("Bone"));
    }
    skin->mesh = builder.Build();
    skin->SetSharedMaterial(art::Materials::Figure());
    skin->BindToCurrentPose();
    skin->node->SetPosition(position);
    return skin->mesh->TriangleCount();
}

void BuildTower(benchmark::State& state) {
    art::InstallArt();
    TheCamera();
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    for (auto _ : state) {
        InfiniteTowerStage stage;
        stage.Build();
        vertices = stage.TowerMesh()->Vertices().size();
        triangles = stage.TowerMesh()->TriangleCount();
        stage.Dispose();
        FrameLoop::Step(0, false);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BuildTower)->Unit(benchmark::kMillisecond);

/// One climb's stage with the hero's crowd on the current floor, the camera at the floor's middle.
struct Climb {
    Climb() {
        art::InstallArt();
        camera = TheCamera();
        Node::Create("Sun")->Add<Light>()->node->SetLocalEulerAngles(art::BattleView::kSunAngles);
        stage = std::make_unique<InfiniteTowerStage>();
        stage->Build();
        stage->HoldCam = true;
        stage->SnapCamera(45);
        for (int i = 0; i < kFigures; ++i) {
            crowdTriangles +=
                AddFigure(InfiniteTowerStage::Pos(20 + 2.5f * static_cast<float>(i), 9.5f + static_cast<float>(i % 3)));
        }
        for (int frame = 0; frame < 120; ++frame) FrameLoop::Step(1.0 / 60, false);
    }
    Ref<Camera> camera;
    std::unique_ptr<InfiniteTowerStage> stage;
    std::size_t crowdTriangles = 0;
};

Climb& TheClimb() {
    static Climb climb;
    return climb;
}

/// The stage's own work each frame: the camera, the light and the torches, re-picked four times a second.
void TickTower(benchmark::State& state) {
    InfiniteTowerStage& stage = *TheClimb().stage;
    float angle = 45;
    for (auto _ : state) {
        angle += 0.5f;
        stage.SnapCamera(angle);
        stage.RepickSoon();
        stage.Tick(1.0f / 60);
    }
    int flames = 0;
    int lights = 0;
    for (const int torch : stage.FlameTorches()) flames += torch >= 0;
    for (const int torch : stage.LightTorches()) lights += torch >= 0;
    state.counters["flames"] = flames;
    state.counters["lights"] = lights;
}
BENCHMARK(TickTower)->Unit(benchmark::kMicrosecond);

void DrawTower(benchmark::State& state) {
    if (!Graphics::IsOpen()) Graphics::OpenOffscreen();
    Graphics::Settings().renderScale = static_cast<float>(state.range(0)) / 100;
    TheClimb().camera->postProcessing = state.range(1) != 0;
    const auto draw = [] {
        Graphics::DrawFrame(Screen::Width(), Screen::Height());
        Graphics::Present();
    };
    draw();
    for (auto _ : state) draw();
    state.counters["triangles"] = Graphics::Statistics().triangles;
    state.counters["crowd"] = static_cast<double>(TheClimb().crowdTriangles);
    state.counters["drawCalls"] = Graphics::Statistics().drawCalls;
}
BENCHMARK(DrawTower)
    ->ArgNames({"scale", "bloom"})
    ->Args({65, 0})
    ->Args({80, 1})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
