#include "engine/app/WindowLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <utility>

namespace vorlane {
namespace {

/// The few calls of the display's library that the watch makes, taken from the copy that SDL loaded.
struct Library {
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XGetGeometry) getGeometry = nullptr;
    decltype(&XGrabServer) grabServer = nullptr;
    decltype(&XUngrabServer) ungrabServer = nullptr;
    decltype(&XFlush) flush = nullptr;

    bool Load() {
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr) return false;
        setErrorHandler = reinterpret_cast<decltype(setErrorHandler)>(dlsym(library, "XSetErrorHandler"));
        getGeometry = reinterpret_cast<decltype(getGeometry)>(dlsym(library, "XGetGeometry"));
        grabServer = reinterpret_cast<decltype(grabServer)>(dlsym(library, "XGrabServer"));
        ungrabServer = reinterpret_cast<decltype(ungrabServer)>(dlsym(library, "XUngrabServer"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(library, "XFlush"));
        // The handle stays open, as SDL's own does.
        return setErrorHandler && getGeometry && grabServer && ungrabServer && flush;
    }
};

struct Watched {
    Library x11;
    Display* display = nullptr;
    ::Window window = 0;
    XErrorHandler before = nullptr;
    bool held = false;
    std::atomic<bool> lost = false;
};

Watched& TheWatched() {
    static Watched watched;
    return watched;
}

/// Errors for a window or a drawing surface that no longer exists mean that ours was taken away; since the library's
/// own handler ends the process, they are noted instead. Every other error goes where it went before.
int OnDisplayError(Display* display, XErrorEvent* error) {
    Watched& watched = TheWatched();
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        watched.lost = true;
        return 0;
    }
    return watched.before != nullptr ? watched.before(display, error) : 0;
}

}  // namespace

void WindowLoss::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) return;
    Watched& watched = TheWatched();
    if (!watched.x11.Load()) return;
    watched.display = info.info.x11.display;
    watched.window = info.info.x11.window;
    watched.before = watched.x11.setErrorHandler(OnDisplayError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WindowLoss::Notice(const SDL_Event& event) {
    Watched& watched = TheWatched();
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11 || watched.window == 0) return;
    const XEvent& shown = event.syswm.msg->msg.x11.event;
    if (shown.type == DestroyNotify && shown.xdestroywindow.window == watched.window) watched.lost = true;
}

bool WindowLoss::IsLost() {
    return TheWatched().lost;
}

bool WindowLoss::Hold() {
    Watched& watched = TheWatched();
    if (watched.display == nullptr || watched.lost) return !watched.lost;
    watched.x11.grabServer(watched.display);
    watched.held = true;
    // A window that has gone answers with an error, which the handler notes. Its geometry is one request and one
    // answer; its attributes would be two of each, and a lookup of its visual, while every other program waits on the
    // hold.
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (watched.x11.getGeometry(watched.display, watched.window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        watched.lost = true;
    if (watched.lost) Release();
    return !watched.lost;
}

void WindowLoss::Release() {
    Watched& watched = TheWatched();
    if (!std::exchange(watched.held, false)) return;
    watched.x11.ungrabServer(watched.display);
    watched.x11.flush(watched.display);
}

}  // namespace vorlane
