/*
 * Feeds SDL mouse and finger events through Translate, lets RunFrames deliver them, and reads the
 * resulting touches back from the shared Input state.
 */
#include "engine/app/WindowInput.h"

#include <SDL2/SDL_events.h>

#include "support/EngineTest.h"

namespace vorlane {
namespace {

using WindowInputTest = EngineTest;

SDL_Event Finger(std::uint32_t type, SDL_FingerID id, float x, float y) {
    return {.tfinger = {.type = type, .fingerId = id, .x = x, .y = y}};
}

TEST_F(WindowInputTest, TheMouseAndFingersBecomeTouchesCountedFromTheBottom) {
    WindowInput window;
    window.pixelsPerUnit = 2;
    window.Translate({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT}});
    window.Translate({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 50, .y = 10}});
    window.Translate(Finger(SDL_FINGERDOWN, 0, 0, 0));
    window.Translate(Finger(SDL_FINGERDOWN, 9'000'000'000, 0.5F, 0.25F));
    RunFrames();
    ASSERT_EQ(Input::TouchCount(), 3);
    // A unit is 2 pixels and y flips in a view 720 high: mouse (50, 10) becomes (100, 720 - 20).
    // Finger coordinates are fractions, so y 0.25 becomes 0.75 of 720, which is 540.
    EXPECT_EQ(Input::Touches()[0].position, Vec2(100, 700));
    EXPECT_EQ(Input::Touches()[2].position, Vec2(640, 540));

    window.Translate(Finger(SDL_FINGERUP, 0, 0, 0));
    RunFrames(2);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[1].pointer, 2);

    Input::CancelAll();
    RunFrames(2);
}

}  // namespace
}  // namespace vorlane
