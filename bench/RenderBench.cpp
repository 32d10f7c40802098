// What drawing a battle and building a map cost. With no GPU the drawing is the software rasteriser's, on all cores.

#include <benchmark/benchmark.h>

#include <array>

#include "art/Art.h"
#include "art/BattleView.h"
#include "art/kit/Materials.h"
#include "art/kit/MeshBuilder.h"
#include "art/maps/MapPieces.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/LayerTiles.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace vorlane {
namespace {

constexpr int kFigures = 20;

void BuildPieces(Ref<Node> root, const std::string& theme) {
    art::MapPieces pieces(art::MapTheme::Named(theme).value());
    for (const float x : {-25.0f, 0.0f, 25.0f}) {
        for (const float z : {-25.0f, 0.0f, 25.0f}) {
            const Ref<Node> piece = root->AddChild("Piece");
            piece->SetLocalPosition({x, 0, z});
            pieces.Build(piece, {x, z});
        }
    }
}

/// Stands in for a monster: 640 flat triangles on eight bones.
void AddFigure(Vec3 position) {
    const Ref<SkinnedMeshRenderer> skin = Node::Create("Figure")->Add<SkinnedMeshRenderer>();
    art::MeshBuilder builder;
    for (int bone = 0; bone < 8; ++bone) {
        builder.Bone(bone).At({0, 0.25f * static_cast<float>(bone), 0}).Ball(Vec3::One / 2, true);
        skin->bones.push_back(skin->node->AddChild("Bone"));
    }
    skin->mesh = builder.Build();
    skin->SetSharedMaterial(art::Materials::Figure());
    skin->BindToCurrentPose();
    skin->node->Add<BlobShadow>();
    skin->node->SetPosition(position);
}

/// The meadow with a crowd on it and two skills under way.
Ref<Camera> BuildBattle() {
    art::InstallArt();
    const Ref<Node> map = Node::Create("Map");
    map->SetLocalEulerAngles({0, art::MapTheme::kRootYaw, 0});
    BuildPieces(map, "RH_BG_003");
    for (int i = 0; i < kFigures; ++i) AddFigure(Quat::Euler(0, 137.0f * i, 0) * Vec3(0, 0, 2 + 0.25f * i));
    Resources::Spawn("Effect/Skill/Skill_fire_pit")->SetPosition({4, 0, 2});
    Resources::Spawn("Effect/Skill/Skill_cyclone")->SetPosition({-4, 0, 0});
    Node::Create("Sun")->Add<Light>()->node->SetLocalEulerAngles(art::BattleView::kSunAngles);
    Node::Create("Spot")->Add<Light>(Light::Type::Spot);

    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->fieldOfView = art::BattleView::kFieldOfView;
    camera->node->SetLocalPose(art::BattleView::kFollowOffset * 1.25f, Quat::Euler(art::BattleView::kCameraAngles),
                               Vec3::One);
    camera->node->Add<Bloom>();
    for (int frame = 0; frame < 120; ++frame) FrameLoop::Step(1.0 / 60, false);
    return camera;
}

Ref<Camera> Battle() {
    static const Ref<Camera> camera = BuildBattle();
    return camera;
}

void DrawBattle(benchmark::State& state) {
    if (!Graphics::IsOpen()) Graphics::OpenOffscreen();
    Graphics::Settings().renderScale = static_cast<float>(state.range(0)) / 100;
    Battle()->postProcessing = state.range(1) != 0;
    Graphics::Settings().antialiasing = state.range(2) != 0;
    const auto draw = [] {
        Graphics::DrawFrame(Screen::Width(), Screen::Height());
        Graphics::Present();
    };
    draw();
    for (auto _ : state) draw();
    state.counters["triangles"] = Graphics::Statistics().triangles;
    state.counters["drawCalls"] = Graphics::Statistics().drawCalls;
}
BENCHMARK(DrawBattle)
    ->ArgNames({"scale", "bloom", "antialiasing"})
    ->Args({65, 0, 0})
    ->Args({80, 0, 0})
    ->Args({80, 1, 0})
    ->Args({80, 1, 1})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

/// The engine's own part: culling, sorting and the particles' geometry.
void CollectBattle(benchmark::State& state) {
    const Ref<Camera> camera = Battle();
    RenderQueue queue;
    for (auto _ : state) queue.Collect(*camera);
}
BENCHMARK(CollectBattle)->Unit(benchmark::kMicrosecond);

/// The HUD's layer from frame to frame under a dimmer over the whole screen, as under the guide's talk: 600 pictures
/// that stay, and 40 plain blocks across the screen that move a cell's width a frame, as a flash's pieces do, so that
/// the layer finds, clears and cuts again the cells around each. The main thread's part alone, the lists made once.
void LayerUnderADim(benchmark::State& state) {
    const Texture picture(8, 8);
    const auto paint = [&](DrawList2D& list, float moved) {
        for (int row = 0; row < 20; ++row) {
            for (int column = 0; column < 30; ++column) {
                const Vec2 at(static_cast<float>(column) * 42 + 4, static_cast<float>(row) * 36 + 2);
                list.AddRect({&picture}, {at, at + Vec2(36, 30)}, {{0, 0}, {1, 1}}, Color::White);
            }
        }
        for (int block = 0; block < 40; ++block) {
            const Vec2 at(static_cast<float>(block) * 30 + 20 + moved, static_cast<float>(block % 20) * 34 + 12);
            list.AddRect({}, {at, at + Vec2(20, 20)}, {}, Color::Red);
        }
        list.AddRect({}, {{-64, -64}, {1344, 784}}, {}, Color(0.02f, 0.03f, 0.05f, 0.72f));
    };
    std::array<DrawList2D, 2> lists;
    paint(lists[0], 0);
    paint(lists[1], 8);
    LayerTiles tiles;
    std::size_t frame = 0;
    for (auto _ : state) tiles.Update(lists[frame++ % 2], 1280, 720, SIZE_MAX, 0, true);
    // What the device is handed to paint again.
    state.counters["triangles"] = static_cast<double>(tiles.Indices().size() / 3);
}
BENCHMARK(LayerUnderADim)->Unit(benchmark::kMicrosecond);

void BuildMap(benchmark::State& state, const char* theme) {
    for (auto _ : state) {
        const Ref<Node> root = Node::Create("Map");
        BuildPieces(root, theme);
        root->Destroy();
        FrameLoop::Step(0, false);
    }
}
BENCHMARK_CAPTURE(BuildMap, meadow, "RH_BG_003")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildMap, desert, "RH_BG_002")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildMap, ruins, "RH_BG_004")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
