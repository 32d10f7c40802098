#include "engine/app/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <ctime>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "engine/app/WindowLoss.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace vorlane {
namespace {

constexpr int kSmallestSide = 270;
/// Where frames are drawn one in several, the events are read in full at least this often, for what SDL does only
/// when it reads them: the quit that SIGINT and SIGTERM ask for, and keeping the screen saver away.
constexpr auto kFullReading = std::chrono::seconds(1);
/// The longest rest between two drawn frames, and the fewest frames that make one worth taking: a shorter one is the
/// wait for a drawn frame's time that the interval gives.
constexpr double kLongestRest = 1.0;
constexpr int kShortestRestFrames = 4;

/// The X display's own queue of events, to ask whether any has come without SDL's full reading, which looks at the
/// display's connection several times and flushes it. Unknown on any other video driver.
struct DisplayQueue {
    Display* display = nullptr;
    decltype(&XEventsQueued) eventsQueued = nullptr;
    decltype(&XConnectionNumber) connectionNumber = nullptr;

    void Find(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) return;
        // From the copy that SDL loaded; the handle stays open, as SDL's own does.
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr) return;
        eventsQueued = reinterpret_cast<decltype(eventsQueued)>(dlsym(library, "XEventsQueued"));
        connectionNumber = reinterpret_cast<decltype(connectionNumber)>(dlsym(library, "XConnectionNumber"));
        if (eventsQueued != nullptr) display = info.info.x11.display;
    }

    /// Whether `WaitUntil` can wake at the display's next event.
    bool CanWait() const { return display != nullptr && connectionNumber != nullptr; }

    /// Sleeps until `until`, or until the display sends something or a signal comes, whichever is first. What the
    /// game asked of the display goes out first, and events already read return at once.
    void WaitUntil(std::chrono::steady_clock::time_point until) const {
        if (eventsQueued(display, QueuedAfterFlush) > 0) return;
        pollfd connection{.fd = connectionNumber(display), .events = POLLIN, .revents = 0};
        for (;;) {
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) return;
            const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec timeout{.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000),
                                   .tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000)};
            // A signal, such as the SIGTERM that asks for a quit, ends the rest, so that the events are read.
            if (ppoll(&connection, 1, &timeout, nullptr) != 0) return;
        }
    }

    /// Whether events wait, read from the connection where it holds any: true where the queue is unknown.
    bool Waiting() const { return display == nullptr || eventsQueued(display, QueuedAfterReading) > 0; }
};

DisplayQueue& TheDisplayQueue() {
    static DisplayQueue queue;
    return queue;
}

/// The application's icon, as the window's title bar and task switcher show it.
constexpr const char* kIconFile = "Title/AppIcon.png";
constexpr int kIconSide = 64;

/// Gives the window the application's icon, which the desktop's menu shows too. Without the file it keeps the
/// desktop's own.
void SetIcon(SDL_Window* window) {
    constexpr int kRowBytes = kIconSide * 4;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(kRowBytes) * kIconSide);
    const std::optional<std::filesystem::path> file = Resources::Locate(kIconFile);
    if (!file || !Texture::ReadPngInto(*file, kIconSide, kIconSide, bottomUp.data(), kRowBytes)) return;

    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kIconSide, kIconSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    auto* pixels = static_cast<std::uint8_t*>(icon->pixels);
    for (int row = 0; row < kIconSide; ++row) {
        std::copy_n(bottomUp.data() + static_cast<std::ptrdiff_t>(kIconSide - 1 - row) * kRowBytes, kRowBytes,
                    pixels + static_cast<std::ptrdiff_t>(row) * icon->pitch);
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

[[noreturn]] void ThrowSdlError(const std::string& problem) {
    throw std::runtime_error(problem + ": " + SDL_GetError());
}

SDL_Window* CreateSdlWindow(const std::string& title, int width, int height) {
    const std::uint32_t flags = Graphics::PrepareWindow() | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) ThrowSdlError("Cannot open a window");
    SDL_SetWindowMinimumSize(window, kSmallestSide, kSmallestSide);
    SetIcon(window);
    return window;
}

}  // namespace

Window::Library::Library() {
    // The mouse already acts as a finger here, so neither may be reported a second time as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // This also turns SIGINT and SIGTERM into quit events.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) ThrowSdlError("Cannot reach a display");
    // Finding no display, SDL falls back on a driver whose windows nobody can see.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_Quit();
        throw std::runtime_error("Cannot reach a display: check DISPLAY or WAYLAND_DISPLAY");
    }
    SDL_StopTextInput();
}

Window::Library::~Library() {
    // Closing the display would ask it once more for the window that it took away, and die of the answer.
    if (!WindowLoss::IsLost()) SDL_Quit();
}

Window::Window(const std::string& title, int width, int height)
    : window(CreateSdlWindow(title, width, height), SDL_DestroyWindow) {
    WindowLoss::Watch(window.get());
    TheDisplayQueue() = {};
    TheDisplayQueue().Find(window.get());
    Graphics::OpenWindow(window.get());
    Graphics::SetScreenHold(WindowLoss::Hold, WindowLoss::Release);
    Audio::Open();
    ReadSize();
}

Window::~Window() {
    TheDisplayQueue() = {};
    Graphics::SetScreenHold(nullptr, nullptr);
    Audio::Close();
    Graphics::Close();
    if (WindowLoss::IsLost()) static_cast<void>(window.release());
}

void Window::RunFrame() {
    const int interval = App::DrawInterval();
    bool due = Time::FrameCount() % interval == 0;
    if (burstLeft > 0 && !closeRequested && !App::IsPaused()) {
        // The frames that came due during a rest run one after another at once, and the last of them is drawn.
        due = --burstLeft == 0;
    } else if (burstLeft = 0; due && interval > 1) {
        if (const int frames = Rest(); frames > 1) {
            burstLeft = frames - 1;
            due = false;
        }
    }
    // Where only one frame in several is drawn, the events wait for the next drawn one, which is the first to show
    // what they change; a paused game, which runs no frames, looks at them in each.
    if (interval == 1 || App::IsPaused() || (due && EventsMayWait())) PollEvents();
    // A window taken away from outside ends the game as a close does, and nothing is drawn on it any more.
    if (WindowLoss::IsLost()) closeRequested = true;
    const bool draw = !closeRequested && !App::IsPaused() && due;
    // The frames between two drawn ones follow the first at once, each as long as a frame at the cap, so that the
    // game goes on as it would frame by frame and sleeps once a drawn frame, or once a rest. A frame that finds the
    // interval ended waits for its time again, and so does one that ends the game or finds it paused.
    const bool between = (interval > 1 || burstLeft > 0) && !due && !closeRequested && !App::IsPaused();
    FrameLoop::SetDrawnEvery(interval);
    App::StepFrame(draw, between ? App::FrameStart::AtOnce : App::FrameStart::WhenDue);
    if (draw) {
        lastDrawnUnchanged = Graphics::FrameUnchanged();
        Graphics::Present();
    } else if (!WindowLoss::IsLost()) {
        Graphics::ShowWaitingFrame();
    }
    SyncTextEntry();
}

int Window::Rest() {
    // A drawn frame that changed something may be followed by more that move, as a flash fades: those are drawn at
    // the interval, and so is all where the display's events could not end a rest.
    if (!lastDrawnUnchanged || App::IsPaused() || closeRequested || !TheDisplayQueue().CanWait()) return 0;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return 0;
    const double seconds = std::min(App::RestSeconds(), kLongestRest);
    if (seconds < kShortestRestFrames * App::FrameSeconds()) return 0;
    TheDisplayQueue().WaitUntil(App::FrameDueAfter(seconds));
    // Up to two rests' frames run at once; where the process stood still longer, the frame that waits lasts the rest
    // of the stall, as after any stall.
    return App::FramesDue(static_cast<int>(2 * kLongestRest * App::FrameCap()));
}

bool Window::EventsMayWait() const {
    if (std::chrono::steady_clock::now() - polled >= kFullReading) return true;
    // SDL's queue holds what its own threads sent, such as a sound device's coming or going, and what an earlier
    // reading left.
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || TheDisplayQueue().Waiting();
}

void Window::PollEvents() {
    polled = std::chrono::steady_clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: closeRequested = true; break;
            case SDL_SYSWMEVENT: WindowLoss::Notice(event); break;
            case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
            case SDL_APP_WILLENTERBACKGROUND: App::SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: App::SetPaused(false); break;
            case SDL_APP_LOWMEMORY: App::NotifyLowMemory(); break;
            case SDL_AUDIODEVICEADDED:
                if (event.adevice.iscapture == 0) AudioDevice::Get().Added();
                break;
            case SDL_AUDIODEVICEREMOVED:
                if (event.adevice.iscapture == 0) AudioDevice::Get().Removed(event.adevice.which);
                break;
            default: input.Translate(event); break;
        }
    }
}

void Window::OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: ReadSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED: App::SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: App::SetPaused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            App::SetPaused(false);
            App::SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: App::SetFocus(false); break;
        default: break;
    }
}

void Window::ReadSize() {
    SDL_Point pixels{};
    SDL_Point units{};
    SDL_GL_GetDrawableSize(window.get(), &pixels.x, &pixels.y);
    SDL_GetWindowSize(window.get(), &units.x, &units.y);
    Screen::SetSize(pixels.x, pixels.y);
    if (pixels.x > 0 && units.x > 0) input.pixelsPerUnit = static_cast<float>(pixels.x) / static_cast<float>(units.x);
}

void Window::SyncTextEntry() {
    if (Input::TextEntryField() == textField) return;
    textField = Input::TextEntryField();
    if (!textField) {
        SDL_StopTextInput();
        return;
    }
    const auto toUnits = [this](float pixels) { return RoundToInt(pixels / input.pixelsPerUnit); };
    const SDL_Rect area{toUnits(textField->x), toUnits(Screen::Size().y - textField->Max().y),
                        toUnits(textField->width), toUnits(textField->height)};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
}

}  // namespace vorlane
