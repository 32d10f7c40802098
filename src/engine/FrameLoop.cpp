#include "engine/FrameLoop.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Errors.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tasks.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/internal/Clocks.h"
#include "engine/internal/Lasting.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"

namespace vorlane {
namespace {

using namespace std::string_view_literals;

/// Views, so that naming a phase's guard measures no text.
constexpr std::array kPhaseNames = {"Polling"sv,          "Input handling"sv, "Late work"sv,
                                    "Work for the eye"sv, "Drawing"sv,        "End-of-frame work"sv};

struct Loop {
    /// Each piece of work in a place of its own, since work may add more work while it runs; the list itself is read
    /// by a plain index, where a deque's index and size cost more than most pieces' own work.
    std::array<std::vector<std::unique_ptr<const std::function<void()>>>, kPhaseNames.size()> work;
    bool picturesMade = true;
    int drawnEvery = 1;
    bool eyeWorkRuns = true;
    Event<> sight;
};

void RunPhase(FramePhase phase) {
    const auto number = static_cast<std::size_t>(phase);
    const auto& work = Lasting<Loop>().work[number];
    const std::string_view name = kPhaseNames[number];
    for (std::size_t i = 0; i < work.size(); ++i) Errors::Guard(name, *work[i]);
}

void Draw() {
    RunPhase(FramePhase::Draw);
    Errors::Guard("Drawing", [] { Graphics::DrawFrame(Screen::Width(), Screen::Height()); });
}

void RunEyeWork(const Node* tree = nullptr) {
    World::Get().RunEyeWork(tree);
    RunPhase(FramePhase::ForTheEye);
}

void RunFixedSteps() {
    while (Clocks::Get().TakeFixedStep()) {
        World::Get().RunFixedSteps();
        Physics::SeparateBodies();
        Scheduler::Get().RunWaitsOf(Wait::Kind::FixedStep);
    }
}

}  // namespace

void FrameLoop::Add(FramePhase phase, std::function<void()> work) {
    Lasting<Loop>().work[static_cast<std::size_t>(phase)].push_back(
        std::make_unique<const std::function<void()>>(std::move(work)));
}

void FrameLoop::Step(double realDelta, bool draw) {
    World& world = World::Get();
    Scheduler& scheduler = Scheduler::Get();
    Clocks::Get().BeginFrame(realDelta);
    Input::BeginFrame();

    world.RunStarts();
    MainThread::RunPosted();
    RunPhase(FramePhase::Poll);
    world.RunStarts();
    RunPhase(FramePhase::Input);

    RunFixedSteps();
    // Where no picture is made, or this frame's is not drawn, what only the eye reads waits for a look.
    const World::EyeWork eyeWork = !EyeWorkWaits() || draw ? World::EyeWork::With : World::EyeWork::Without;
    Lasting<Loop>().eyeWorkRuns = eyeWork == World::EyeWork::With;
    world.RunFrames(eyeWork);
    scheduler.RunFrameWaits();
    world.RunStarts();
    // What no camera draws needs no pose.
    ClipPlayer::AdvanceAll(Clocks::Get().delta, draw && !Graphics::Settings().sceneHidden);
    world.RunLateFrames(eyeWork);
    world.RunStarts();
    RunPhase(FramePhase::AfterLate);
    if (eyeWork == World::EyeWork::With) RunPhase(FramePhase::ForTheEye);
    Audio::Advance(realDelta);
    if (draw) Draw();

    scheduler.RunWaitsOf(Wait::Kind::EndOfFrame);
    RunPhase(FramePhase::EndOfFrame);
    const bool swapped = Scene::AdvanceLoad();
    world.FreeDestroyed();
    // The scene that went may have been the last to hold its pictures and music.
    if (swapped) Resources::ReleaseUnused();
}

void FrameLoop::DrawNow() {
    PrepareSight();
    ClipPlayer::PoseAll();
    Draw();
}

void FrameLoop::SetPicturesMade(bool made) {
    Lasting<Loop>().picturesMade = made;
}

bool FrameLoop::PicturesMade() {
    return Lasting<Loop>().picturesMade;
}

void FrameLoop::SetDrawnEvery(int frames) {
    Lasting<Loop>().drawnEvery = std::max(frames, 1);
}

bool FrameLoop::EyeWorkRuns() {
    return Lasting<Loop>().eyeWorkRuns;
}

bool FrameLoop::EyeWorkWaits() {
    const Loop& loop = Lasting<Loop>();
    return !loop.picturesMade || loop.drawnEvery > 1;
}

Event<>& FrameLoop::Sight() {
    return Lasting<Loop>().sight;
}

void FrameLoop::PrepareSight() {
    const bool eyeWorkWaits = EyeWorkWaits();
    // Twice, as two frames would: what is placed by what the first settled, and by what waits for the look, follows.
    if (eyeWorkWaits) RunEyeWork();
    Errors::Guard("Preparing a look", [] { Lasting<Loop>().sight.Raise(); });
    if (eyeWorkWaits) RunEyeWork();
}

void FrameLoop::PrepareSightOf(const Node& tree) {
    if (!EyeWorkWaits()) return;
    RunEyeWork(&tree);
    RunEyeWork(&tree);
}

}  // namespace vorlane
