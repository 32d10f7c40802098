#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

union SDL_Event;

namespace vorlane {

/// Turns SDL's mouse, touch, key and text events into the engine's.
class WindowInput {
public:
    /// Screen pixels to one of the window's own units; above 1 on a dense display.
    float pixelsPerUnit = 1;

    /// Posts the event to Input if it is one of these.
    void Translate(const SDL_Event& event);

private:
    void PostMouse(InputEvent::Kind kind, int x, int y);
    void PostFinger(InputEvent::Kind kind, const SDL_Event& event);

    /// Where the mouse last was, in screen pixels.
    Vec2 mouse;
    /// SDL's id of each finger that is down, at its pointer id less one.
    std::vector<std::optional<std::int64_t>> fingers;
};

}  // namespace vorlane
