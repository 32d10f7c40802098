/*
 * Posts raw events to Input and, after RunFrames has taken them in, checks the touches, keys and
 * pinch that game code would read in that frame.
 */
#include "engine/input/Input.h"

#include "engine/app/App.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using InputTest = EngineTest;
using Kind = InputEvent::Kind;

TEST_F(InputTest, TapsWithinOneFrameAreSpreadOutSoThatNoneIsLost) {
    for (int tap = 0; tap < 2; ++tap) {
        Input::Post({Kind::PointerDown, {10, 20}});
        Input::Post({Kind::PointerUp, {10, 20}});
    }
    for (int tap = 0; tap < 2; ++tap) {
        // Two taps take four frames: down, up, down, up. A fifth then shows no touch left.
        RunFrames();
        EXPECT_TRUE(Input::PointerPressed());
        EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
        RunFrames();
        EXPECT_TRUE(Input::PointerReleased());
        EXPECT_FALSE(Input::PointerHeld());
    }
    RunFrames();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TwoFingersAndTheWheelBothPinch) {
    Input::Post({Kind::PointerDown, {100, 0}, 1});
    Input::Post({Kind::PointerDown, {200, 0}, 2});
    RunFrames();
    Input::Post({Kind::PointerMove, {230, 0}, 2});
    RunFrames();
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Moved);
    // Only the second finger moved: the gap grew from 100 to 130, so the pinch is 30.
    EXPECT_EQ(Input::Pinch(), 30);

    Input::Post({.kind = Kind::Wheel, .wheel = -1});
    RunFrames();
    EXPECT_LT(Input::Pinch(), 0);
}

TEST_F(InputTest, AKeyIsPressedForOneFrameAndLostFocusEndsEveryPress) {
    Input::Post({.kind = Kind::KeyDown, .key = Key::Back});
    Input::Post({Kind::PointerDown, {5, 5}});
    RunFrames();
    EXPECT_TRUE(Input::BackPressed());
    // A repeat from a key already down must not count as a fresh press.
    Input::Post({.kind = Kind::KeyDown, .key = Key::Back, .repeat = true});
    RunFrames();
    EXPECT_FALSE(Input::BackPressed());

    App::SetFocus(false);
    RunFrames();
    EXPECT_FALSE(Input::KeyHeld(Key::Back));
    // The canceled touch is still listed in this frame, at its last position.
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::Touches()[0].position, Vec2(5, 5));
    // Focus belongs to App and not to this test, so it is put back.
    App::SetFocus(true);
}

}  // namespace
}  // namespace vorlane
