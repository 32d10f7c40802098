// The cost of one frame of the engine, without drawing, and the heap allocations it makes.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/Clock.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/app/App.h"
#include "engine/physics/Physics.h"
#include "programs/drive/Allocations.h"

namespace vorlane {
namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kBones = 20;

/// Does what a typical object does: moves, reads its place and now and then starts a short routine.
class Walker : public Component {
    void OnFrame() override {
        node->Move(Vec3::Forward * Time::Delta());
        if (!blink) blink = Start(Blink());
    }
    void OnLateFrame() override { benchmark::DoNotOptimize(node->Position()); }

    static Routine Blink() { co_await Seconds(0.5F); }

    RoutineHandle blink;
};

/// Builds `state.range(0)` objects under one root, and then times frames.
void MeasureFrames(benchmark::State& state, const std::function<void(Ref<Node> object, int index)>& build,
                   bool pose = false) {
    VirtualClock clock;
    App::Boot("");
    const Ref<Node> root = Node::Create("root");
    for (int i = 0; i < state.range(0); ++i) build(root->AddChild("object"), i);
    const auto runFrame = [pose] {
        App::StepFrame();
        if (pose) ClipPlayer::PoseAll();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) runFrame();

    const std::uint64_t before = AllocationCount();
    for ([[maybe_unused]] const auto iteration : state) runFrame();
    const auto made = static_cast<double>(AllocationCount() - before);
    state.counters["allocations"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    App::Shutdown();
}

void HiddenObjects(benchmark::State& state) {
    MeasureFrames(state, [](Ref<Node> object, int) {
        object->Add<Walker>();
        object->SetActive(false);
    });
}

void ActiveObjects(benchmark::State& state) {
    MeasureFrames(state, [](Ref<Node> object, int) { object->Add<Walker>(); });
}

/// A figure with a skeleton, a looping clip and a body, in a crowd where each touches its neighbours.
void BuildFigure(Ref<Node> figure, int index) {
    constexpr int kPerRow = 30;
    constexpr float kSpacing = 0.7F;
    auto clip = std::make_shared<Clip>(Clip{.name = "run", .wrap = Wrap::Loop, .events = {{0.5F, "step"}}});
    Ref<Node> bone = figure;
    for (int i = 0; i < kBones; ++i) {
        bone = bone->AddChild("bone" + std::to_string(i));
        clip->tracks.push_back({.bone = bone->Name(), .rotations = {{0, {}}, {0.5F, Quat::Euler(30, 0, 0)}, {1, {}}}});
    }
    const Ref<ClipPlayer> player = figure->Add<ClipPlayer>();
    player->AddClip(clip);
    player->Play("run");
    figure->Add<CapsuleCollider>(0.4F, 2.0F);
    figure->Add<Body>();
    figure->SetPosition(Vec3(static_cast<float>(index % kPerRow), 0, static_cast<float>(index / kPerRow)) * kSpacing);
}

void UnseenFigures(benchmark::State& state) {
    MeasureFrames(state, BuildFigure);
}

void PosedFigures(benchmark::State& state) {
    MeasureFrames(state, BuildFigure, true);
}

BENCHMARK(HiddenObjects)->RangeMultiplier(10)->Range(100, 10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ActiveObjects)->RangeMultiplier(10)->Range(100, 10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnseenFigures)->Arg(100)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PosedFigures)->Arg(100)->Arg(1'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
