#pragma once

union SDL_Event;
struct SDL_Window;

namespace vorlane {

/// Notices when the display takes the game's window away from outside, as a tool that destroys windows does, so that
/// the game ends as though the window had been closed, instead of dying of the display's error for the lost window.
/// It speaks to the display through the library that SDL has loaded for it, and needs none of its own.
class WindowLoss {
public:
    /// Starts watching the window. On a display other than X11 there is nothing to watch.
    static void Watch(SDL_Window* window);
    /// Notes an event of the display's own that says that the window is gone.
    static void Notice(const SDL_Event& event);
    /// Whether the window is gone, by the display's events or errors, since the watch began.
    static bool IsLost();
    /// Asks the display whether the window is still there, and if so keeps it there, holding every other program's
    /// requests back, until `Release`. Costs a round trip to the display.
    static bool Hold();
    static void Release();
};

}  // namespace vorlane
