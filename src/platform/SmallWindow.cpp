/*
 * Switches the SDL window between its full and small size. Enter and GoHome lead to
 * SetActive(true) and Leave to SetActive(false), the one place that alters the window's size and
 * tells the presenter. An SDL event watch, added by Enter or SetAutoEnter, turns a mouse release
 * into Leave and a minimise into GoHome.
 */
#include "platform/SmallWindow.h"

#include <SDL.h>

#include <utility>

#include "base/RunState.h"
#include "engine/Errors.h"

namespace vorlane {
namespace {

/// The window's size, and the least size allowed it, before it shrank.
struct FullSize {
    SDL_Point size{};
    SDL_Point minimum{};
};

struct SmallWindowState {
    SmallWindow::Script script;
    SmallWindow::Presenter presenter;
    bool active = false;
    bool autoEnter = false;
    FullSize full;
    std::string title;  ///< The window's own title, once a hint has been added to it.
};

SmallWindowState& State() {
    static SmallWindowState state;
    [[maybe_unused]] static const bool kept =
        RunState::Keep(state.script, state.presenter, state.active, state.autoEnter);
    return state;
}

/// Null when the game has no window.
SDL_Window* GameWindow() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GL_GetCurrentWindow() : nullptr;
}

void Shrink(SDL_Window* window, FullSize& full) {
    // Comes before measuring: GoHome may arrive from a window just minimised, and the size to save
    // is the normal one.
    SDL_RestoreWindow(window);
    SDL_GetWindowSize(window, &full.size.x, &full.size.y);
    SDL_GetWindowMinimumSize(window, &full.minimum.x, &full.minimum.y);
    // SDL holds a window to its minimum size, so the minimum must drop first. With a minimum of
    // 960 by 540, asking for 480 by 270 would otherwise give 960 by 540.
    SDL_SetWindowMinimumSize(window, SmallWindow::kWidth, SmallWindow::kHeight);
    SDL_SetWindowSize(window, SmallWindow::kWidth, SmallWindow::kHeight);
}

void Grow(SDL_Window* window, const FullSize& full) {
    SDL_SetWindowSize(window, full.size.x, full.size.y);
    // Zero means that no minimum was set, and SDL rejects zero as a new one.
    if (full.minimum.x > 0 && full.minimum.y > 0) SDL_SetWindowMinimumSize(window, full.minimum.x, full.minimum.y);
}

void SetActive(bool active) {
    SmallWindowState& state = State();
    // A repeated request ends here. Without this, a second Enter would save 480 by 270 as the full
    // size, and Leave could not bring the old size back.
    if (std::exchange(state.active, active) == active) return;

    if (SDL_Window* window = GameWindow()) {
        if (active) {
            Shrink(window, state.full);
        } else {
            Grow(window, state.full);
        }
        SDL_SetWindowAlwaysOnTop(window, active ? SDL_TRUE : SDL_FALSE);
    }
    if (state.presenter) Errors::Guard("SmallWindow", [&] { state.presenter(active); });
}

int OnDesktopEvent(void*, SDL_Event* event) {
    // Harmless at full size, where SetActive finds nothing to change.
    if (event->type == SDL_MOUSEBUTTONUP) SmallWindow::Leave();
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_MINIMIZED) SmallWindow::GoHome();
    return 0;
}

void WatchDesktop() {
    if (!GameWindow()) return;
    // Removing first keeps a single registration however often this runs; otherwise one event
    // would be handled several times.
    SDL_DelEventWatch(OnDesktopEvent, nullptr);
    SDL_AddEventWatch(OnDesktopEvent, nullptr);
}

bool CallSucceeds() {
    return SmallWindow::IsSupported() && !State().script.failCalls;
}

}  // namespace

SmallWindow::Script& SmallWindow::Scripted() {
    return State().script;
}

void SmallWindow::SetPresenter(Presenter presenter) {
    State().presenter = std::move(presenter);
}

void SmallWindow::SetTitleHint(const std::string& hint) {
    SDL_Window* window = GameWindow();
    if (window == nullptr) return;
    std::string& title = State().title;
    // Taken only once, so hints replace each other: "Game" with hint "A" and then "B" shows "Game
    // - B", not "Game - A - B".
    if (title.empty()) title = SDL_GetWindowTitle(window);
    SDL_SetWindowTitle(window, (hint.empty() ? title : title + " - " + hint).c_str());
}

bool SmallWindow::IsSupported() {
    return Scripted().supported;
}

bool SmallWindow::IsActive() {
    return State().active;
}

bool SmallWindow::SetAutoEnter(bool enabled) {
    if (!CallSucceeds()) return false;
    // Turning this off leaves the event watch in place, since GoHome checks the setting itself.
    State().autoEnter = enabled;
    WatchDesktop();
    return true;
}

bool SmallWindow::AutoEnter() {
    return State().autoEnter;
}

bool SmallWindow::Enter() {
    if (!CallSucceeds()) return false;
    WatchDesktop();
    SetActive(true);
    return true;
}

void SmallWindow::Leave() {
    SetActive(false);
}

bool SmallWindow::GoHome() {
    if (!AutoEnter() || IsActive() || !CallSucceeds()) return false;
    SetActive(true);
    return true;
}

}  // namespace vorlane
