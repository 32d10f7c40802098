/*
 * Boots the app for each fixture, steps its frames on request, and at the end turns errors left in
 * the frame loop into test failures. A listener also starts a new run before each test.
 */
#include "support/EngineTest.h"

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/app/App.h"

namespace vorlane {

namespace {

/// Makes each test a run of its own, with or without a fixture: what the last one left in static storage is put back
/// as a start has it.
class NewRunForEachTest : public ::testing::EmptyTestEventListener {
    // GoogleTest calls this before it constructs the fixture, so the reset comes ahead of
    // App::Boot.
    void OnTestStart(const ::testing::TestInfo&) override { RunState::StartNewRun(); }
};

// Initialized for its side effect, which registers the listener; GoogleTest's list then owns it.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NewRunForEachTest);
    return true;
}();

}  // namespace

EngineTest::EngineTest() {
    App::Boot("");
}

EngineTest::~EngineTest() {
    // Shutting down first lets errors recorded meanwhile be taken too.
    App::Shutdown();
    for (const std::string& error : Errors::Take()) ADD_FAILURE() << "The frame loop caught: " << error;
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) App::StepFrame();
}

void EngineTest::RunSeconds(double seconds) {
    RunUntil([] { return false; }, seconds);
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, double seconds) {
    for (double passed = 0; !condition(); passed += App::FrameSeconds()) {
        // Half a frame of slack absorbs rounding in the sum: at 60 frames a second, 0.05 seconds
        // gives exactly 3 frames. Zero seconds checks the condition once and steps none.
        if (passed + App::FrameSeconds() / 2 > seconds) return false;
        App::StepFrame();
    }
    return true;
}

::testing::Matcher<Vec3> IsNear(Vec3 expected) {
    constexpr float kTolerance = 1e-3F;
    return ::testing::AllOf(::testing::Field("x", &Vec3::x, ::testing::FloatNear(expected.x, kTolerance)),
                            ::testing::Field("y", &Vec3::y, ::testing::FloatNear(expected.y, kTolerance)),
                            ::testing::Field("z", &Vec3::z, ::testing::FloatNear(expected.z, kTolerance)));
}

void PrintTo(const Vec3& vector, std::ostream* out) {
    *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ')';
}

}  // namespace vorlane
