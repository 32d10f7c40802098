#include "engine/app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/RunState.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Tasks.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/internal/Clocks.h"
#include "engine/internal/Lasting.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

namespace vorlane {
namespace {

constexpr int kDefaultFrameCap = 60;

struct AppState {
    int frameCap = kDefaultFrameCap;
    std::function<int()> drawIntervalRule;
    std::function<double()> restRule;
    bool paused = false;
    bool focused = true;
    std::vector<std::function<void()>> shutdownWork;
    /// Since the last frame that waited until it was due.
    Stopwatch sinceLastFrame;
    /// The seconds that the frames started at once since then have already lasted.
    double ranAhead = 0;
    std::chrono::steady_clock::time_point frameDue;
};

AppState& State() {
    return Lasting<AppState>();
}

std::atomic<std::uint64_t> pauseChanges = 0;

/// Destroys every node and stops every routine and delayed call, those that belong to no node too.
void EndWorld() {
    World& world = World::Get();
    world.DestroyRoots(*world.sceneRoots);
    world.DestroyRoots(*world.persistentRoots);
    Scheduler::Get().StopAll();
    world.FreeDestroyed();
}

// A new run starts in an empty world, with the frame rate, focus and pause of a start, whatever the last one left: a
// run that ended without a shutdown leaves no routine to tick on into the next.
const bool kForgotten = RunState::OnNewRun([] {
    EndWorld();
    State() = {};
});

/// Moves the clock on to the frame's start. A frame started at once is the length of a frame at the cap.
void WaitForFrame(App::FrameStart start) {
    AppState& state = State();
    if (VirtualClock* clock = Clock::Virtual()) {
        clock->AdvanceSeconds(App::FrameSeconds());
        return;
    }
    using std::chrono::steady_clock;
    const auto length =
        std::chrono::duration_cast<steady_clock::duration>(std::chrono::duration<double>(App::FrameSeconds()));
    // A paused game runs no frames, and so takes none ahead of time.
    if (start == App::FrameStart::AtOnce && !state.paused) {
        state.frameDue += length;
        return;
    }
    // Deadlines follow each other, so oversleeping does not lower the rate; a late frame starts them afresh.
    state.frameDue = std::max(state.frameDue + length, steady_clock::now());
    std::this_thread::sleep_until(state.frameDue);
}

/// The seconds that the frame lasts: those since the last frame that waited, less what the frames started at once
/// since then have lasted. Where those frames lasted longer than the real time that passed (the frame before them
/// woke late, and the deadlines, which follow each other, came sooner), what is left over is taken from the frames
/// that follow, so that the game's time never runs ahead of the real time.
double FrameLength(App::FrameStart start) {
    AppState& state = State();
    if (start == App::FrameStart::AtOnce && Clock::Virtual() == nullptr) {
        state.ranAhead += App::FrameSeconds();
        return App::FrameSeconds();
    }
    const double sinceLastWait = state.sinceLastFrame.Elapsed().TotalSeconds();
    state.sinceLastFrame.Restart();
    const double taken = std::min(sinceLastWait, state.ranAhead);
    state.ranAhead -= taken;
    return sinceLastWait - taken;
}

}  // namespace

void App::Boot(const std::string& firstScene) {
    // A run starts in the foreground, also after one that ended in the background.
    SetPaused(false);
    Clocks::Reset();
    State().sinceLastFrame.Restart();
    State().ranAhead = 0;
    Scene::RunBootRoutines();
    if (firstScene.empty()) return;
    Scene::Load(firstScene);
    Scene::AdvanceLoad();
}

void App::StepFrame(bool draw, FrameStart start) {
    WaitForFrame(start);
    if (State().paused) return;
    FrameLoop::Step(FrameLength(start), draw);
}

void App::Shutdown() {
    World::Get().BroadcastEverywhere("OnAppQuit", &Component::OnAppQuit);
    EndWorld();
    ShutdownForRestart();
}

void App::ShutdownForRestart() {
    MainThread::JoinWorkers();
    for (const auto& work : std::exchange(State().shutdownWork, {})) Errors::Guard("Shutting down", work);
}

void App::OnShutdown(std::function<void()> work) {
    State().shutdownWork.push_back(std::move(work));
}

int App::FrameCap() {
    return State().frameCap;
}

void App::SetFrameCap(int framesPerSecond) {
    State().frameCap = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameCap;
}

int App::DrawInterval() {
    const std::function<int()>& rule = State().drawIntervalRule;
    return rule ? std::max(rule(), 1) : 1;
}

void App::SetDrawIntervalRule(std::function<int()> rule) {
    State().drawIntervalRule = std::move(rule);
}

double App::RestSeconds() {
    const std::function<double()>& rule = State().restRule;
    return rule ? std::max(rule(), 0.0) : 0.0;
}

void App::SetRestRule(std::function<double()> rule) {
    State().restRule = std::move(rule);
}

namespace {

std::chrono::steady_clock::duration FrameLengthOnTheClock() {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(App::FrameSeconds()));
}

}  // namespace

std::chrono::steady_clock::time_point App::FrameDueAfter(double seconds) {
    const auto length = FrameLengthOnTheClock();
    const auto from = State().frameDue;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(seconds, 0.0)));
    if (until <= from || length.count() <= 0) return from;
    return from + length * ((until - from + length - std::chrono::steady_clock::duration(1)) / length);
}

int App::FramesDue(int most) {
    if (Clock::Virtual() != nullptr) return 0;
    const auto length = FrameLengthOnTheClock();
    const auto since = std::chrono::steady_clock::now() - State().frameDue;
    if (since.count() < 0 || length.count() <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(since / length, most));
}

void App::SetPaused(bool paused) {
    if (std::exchange(State().paused, paused) == paused) return;
    ++pauseChanges;
    if (paused) Input::CancelAll();
    Audio::Suspend(paused);
    World::Get().BroadcastEverywhere("OnAppPause", [paused](Component& component) { component.OnAppPause(paused); });
}

bool App::IsPaused() {
    return State().paused;
}

std::uint64_t App::PauseChanges() {
    return pauseChanges.load(std::memory_order_relaxed);
}

void App::SetFocus(bool focused) {
    if (std::exchange(State().focused, focused) == focused) return;
    if (!focused) Input::CancelAll();
    World::Get().BroadcastEverywhere("OnAppFocus", [focused](Component& component) { component.OnAppFocus(focused); });
}

bool App::HasFocus() {
    return State().focused;
}

void App::NotifyLowMemory() {
    World::Get().BroadcastEverywhere("OnLowMemory", &Component::OnLowMemory);
    Resources::ReleaseUnused();
}

}  // namespace vorlane
