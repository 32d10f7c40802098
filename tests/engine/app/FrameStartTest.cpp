#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "base/Clock.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

constexpr int kCap = 45;
constexpr double kFrame = 1.0 / kCap;
/// What the clock's readings, a frame's own work and a busy machine's scheduling may add between two readings of the
/// real clock. Well under a frame, so that a frame counted twice or lost still shows.
constexpr double kSlack = 0.012;

/// On the real clock, as a window runs the game.
class FrameStartTest : public ::testing::Test {
protected:
    FrameStartTest() {
        App::Boot("");
        App::SetFrameCap(kCap);
    }
    ~FrameStartTest() override { App::Shutdown(); }
};

TEST_F(FrameStartTest, FramesStartedAtOnceLastAFrameAndTheNextThatWaitsLastsTheRest) {
    // The game's first frame lasts from the boot; the clock is read before the frame that ends it, so that every
    // frame counted below begins after this reading.
    const double start = Clock::MonotonicSeconds();
    App::StepFrame(true);
    const double before = Time::Unscaled();
    const double first = Clock::MonotonicSeconds();
    constexpr int kGroups = 15;
    for (int group = 0; group < kGroups; ++group) {
        App::StepFrame(true);
        for (int between = 0; between < 2; ++between) {
            App::StepFrame(false, App::FrameStart::AtOnce);
            ASSERT_EQ(Time::Delta(), static_cast<float>(kFrame)) << "group " << group;
        }
    }
    App::StepFrame(true);
    const double passed = Clock::MonotonicSeconds() - start;
    // The frames started at once in the last group may have lasted longer than the real time, where its waiting
    // frame woke late, as a busy machine has it; the frames that wait after them take that back.
    constexpr int kSettling = 4;
    for (int frame = 1; frame < kSettling; ++frame) App::StepFrame(true);
    // Before the last frame's wait, and after the first frame's work: within the game's time of those frames.
    const double within = Clock::MonotonicSeconds() - first;
    App::StepFrame(true);
    const double around = Clock::MonotonicSeconds() - start;

    // The game's time is the real time that passed: the frames ahead are not counted twice, nor is their time lost.
    EXPECT_EQ(Time::FrameCount(), kGroups * 3 + 2 + kSettling);
    EXPECT_GE(Time::Unscaled() - before, within - kSlack);
    EXPECT_LE(Time::Unscaled() - before, around + kSlack);
    // The frames started at once did not bring the next ones forward: each group took three frames' time.
    EXPECT_GE(passed, kGroups * 3 * kFrame - kSlack);
}

// A window that rests past several frames' times runs those frames at once when it wakes, each a frame long, and the
// last of them, which waits, lasts what is left: the game keeps the real time, and the frame after waits again.
TEST_F(FrameStartTest, TheFramesThatCameDueDuringARestRunAtOnceAndTheGameKeepsTheRealTime) {
    const double start = Clock::MonotonicSeconds();
    App::StepFrame(true);
    const double before = Time::Unscaled();
    const double first = Clock::MonotonicSeconds();
    constexpr double kRest = 0.3;
    const auto until = App::FrameDueAfter(kRest);
    EXPECT_GE(std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count(), kRest - kSlack);
    EXPECT_EQ(App::FramesDue(100), 0) << "the next frame is not due yet";
    std::this_thread::sleep_until(until);
    const int due = App::FramesDue(100);
    const int fewest = static_cast<int>(std::ceil(kRest * kCap));
    EXPECT_GE(due, fewest);
    EXPECT_LE(due, fewest + 2) << "a rest ends at a frame's start; a busy machine may wake it a frame late";
    EXPECT_EQ(App::FramesDue(3), 3);

    const double woke = Clock::MonotonicSeconds();
    for (int frame = 1; frame < due; ++frame) {
        App::StepFrame(false, App::FrameStart::AtOnce);
        ASSERT_EQ(Time::Delta(), static_cast<float>(kFrame)) << "frame " << frame;
    }
    const double within = Clock::MonotonicSeconds() - first;
    App::StepFrame(true);
    EXPECT_LT(Clock::MonotonicSeconds() - woke, kFrame) << "the last frame of those due waits for nothing";
    const double around = Clock::MonotonicSeconds() - start;
    EXPECT_GE(Time::Unscaled() - before, within - kSlack);
    EXPECT_LE(Time::Unscaled() - before, around + kSlack);
    EXPECT_EQ(App::FramesDue(100), 0);
    const double waited = Clock::MonotonicSeconds();
    App::StepFrame(true);
    EXPECT_GE(Clock::MonotonicSeconds() - waited, kFrame / 2) << "the frame after waits for its time";
}

TEST_F(FrameStartTest, APausedGameTakesNoFrameAheadOfTime) {
    App::StepFrame();
    App::SetPaused(true);
    const double start = Clock::MonotonicSeconds();
    for (int frame = 0; frame < 9; ++frame) App::StepFrame(false, App::FrameStart::AtOnce);
    EXPECT_GE(Clock::MonotonicSeconds() - start, 9 * kFrame - kSlack);
    EXPECT_EQ(Time::FrameCount(), 1);

    App::SetPaused(false);
    App::StepFrame();
    // The pause's time counts as any stall does, not less the frames it did not run.
    EXPECT_GE(Time::Unscaled(), 9 * kFrame);
}

using VirtualFrameStartTest = EngineTest;

TEST_F(VirtualFrameStartTest, OnAVirtualClockAFrameStartedAtOnceIsAsAnyOther) {
    const double before = Clock::MonotonicSeconds();
    App::StepFrame();
    App::StepFrame(false, App::FrameStart::AtOnce);
    App::StepFrame(false, App::FrameStart::AtOnce);
    App::StepFrame();
    constexpr double kTick = 1e-6;
    EXPECT_NEAR(Clock::MonotonicSeconds() - before, 4 * App::FrameSeconds(), kTick);
    EXPECT_NEAR(Time::Unscaled(), 4 * App::FrameSeconds(), kTick);
    EXPECT_NEAR(Time::Delta(), App::FrameSeconds(), kTick);
    EXPECT_EQ(App::FramesDue(100), 0) << "a virtual clock's frames are never behind";
}

}  // namespace
}  // namespace vorlane
