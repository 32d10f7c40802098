#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/Clock.h"
#include "engine/Component.h"

namespace vorlane {

/// Runs the engine on a virtual clock, at 60 frames a second and with no window.
/// A test fails if the frame loop caught anything that it has not taken with Errors::Take.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    static void RunFrames(int count = 1);
    static void RunSeconds(double seconds);
    /// Returns whether the condition came to hold within that many seconds.
    static bool RunUntil(const std::function<bool()>& condition, double seconds = 10);

    /// Makes a root that carries a new T.
    template <class T, class... Args>
    static Ref<T> Spawn(Args&&... args) {
        return Node::Create("Test")->Add<T>(std::forward<Args>(args)...);
    }

    VirtualClock clock;
};

/// Matches a Vec3 that is within a thousandth of `expected`.
::testing::Matcher<Vec3> IsNear(Vec3 expected);

void PrintTo(const Vec3& vector, std::ostream* out);

}  // namespace vorlane
