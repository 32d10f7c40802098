#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/app/WindowInput.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace vorlane {

/// The game's one window, with its drawing and sound devices. It can be resized, which stands for turning a
/// phone, and minimising it pauses the game.
class Window {
public:
    /// Throws std::runtime_error when there is no display or no OpenGL ES 3.
    Window(const std::string& title, int width, int height);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Passes on what the player did, then runs a frame and shows it.
    void RunFrame();
    /// Whether the window was closed, or the process was sent SIGINT or SIGTERM.
    bool CloseRequested() const { return closeRequested; }

private:
    /// Keeps SDL running for as long as it lives.
    struct Library {
        Library();
        ~Library();
    };

    void PollEvents();
    /// Whether the window's events may need reading: where frames are drawn one in several, those whose events wait
    /// in neither SDL's queue nor the display's are spared the full reading, but for one a second.
    bool EventsMayWait() const;
    /// Where frames are drawn one in several and the last drawn changed nothing, sleeps until the screen's next
    /// picture that a time foretells (`App::RestSeconds`), or until the display has an event for the window: the
    /// frames that came due meanwhile, of which this is the first, then run at once. Returns how many there are, or
    /// 0 where there was no rest.
    int Rest();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void ReadSize();
    void SyncTextEntry();

    Library library;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window;
    WindowInput input;
    /// The field that the system's text entry was last told of.
    std::optional<Rect> textField;
    bool closeRequested = false;
    /// The frames still to run at once after a rest, the last of them drawn.
    int burstLeft = 0;
    /// Whether the last drawn frame found nothing changed, and drew nothing.
    bool lastDrawnUnchanged = false;
    /// When the events were last read in full.
    std::chrono::steady_clock::time_point polled;
};

}  // namespace vorlane
