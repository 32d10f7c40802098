// The window's, input's and sound's library, whose functions the program calls, each a call into the library, which is
// opened at the first. It brings some fifty libraries of its own (the display servers' clients, the sound servers'),
// which a run with no window and no sound, as a scripted one, never needs.

#include <SDL.h>
#include <SDL_syswm.h>

#include "base/LateLibrary.h"

namespace {

// Gives every function below the same library object. As a function-local static it is built at
// the first call, not at program start, and C++ guarantees that threads arriving together build it
// once.
vorlane::LateLibrary& Sdl() {
    // The name carries SDL 2's binary version, so an installed runtime library is enough and the
    // development package's plain link isn't needed.
    static vorlane::LateLibrary library("libSDL2-2.0.so.0");
    return library;
}

}  // namespace

extern "C" {

// Having C linkage and SDL's own name, each definition here has to match its declaration in SDL.h,
// or the compiler rejects it as conflicting.
void SDLCALL SDL_AddEventWatch(SDL_EventFilter filter, void* userdata) {
    // Provides `real`, the library's own function. Calling SDL_AddEventWatch by name in its place
    // would come back to this definition and recurse without end.
    LATE_FUNCTION(Sdl(), SDL_AddEventWatch);
    real(filter, userdata);
}

void SDLCALL SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    LATE_FUNCTION(Sdl(), SDL_CloseAudioDevice);
    real(dev);
}

SDL_Surface* SDLCALL SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format) {
    LATE_FUNCTION(Sdl(), SDL_CreateRGBSurfaceWithFormat);
    return real(flags, width, height, depth, format);
}

SDL_Window* SDLCALL SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    LATE_FUNCTION(Sdl(), SDL_CreateWindow);
    return real(title, x, y, w, h, flags);
}

// SDL removes a watch only where both the filter and the userdata equal those it was added with.
void SDLCALL SDL_DelEventWatch(SDL_EventFilter filter, void* userdata) {
    LATE_FUNCTION(Sdl(), SDL_DelEventWatch);
    real(filter, userdata);
}

// Window hands this function's address to its unique_ptr as the deleter. After a window loss the
// pointer is released instead, so this isn't called for it.
void SDLCALL SDL_DestroyWindow(SDL_Window* window) {
    LATE_FUNCTION(Sdl(), SDL_DestroyWindow);
    real(window);
}

void SDLCALL SDL_DisableScreenSaver(void) {
    LATE_FUNCTION(Sdl(), SDL_DisableScreenSaver);
    real();
}

void SDLCALL SDL_EnableScreenSaver(void) {
    LATE_FUNCTION(Sdl(), SDL_EnableScreenSaver);
    real();
}

Uint8 SDLCALL SDL_EventState(Uint32 type, int state) {
    LATE_FUNCTION(Sdl(), SDL_EventState);
    return real(type, state);
}

void SDLCALL SDL_FreeSurface(SDL_Surface* surface) {
    LATE_FUNCTION(Sdl(), SDL_FreeSurface);
    real(surface);
}

SDL_GLContext SDLCALL SDL_GL_CreateContext(SDL_Window* window) {
    LATE_FUNCTION(Sdl(), SDL_GL_CreateContext);
    return real(window);
}

void SDLCALL SDL_GL_DeleteContext(SDL_GLContext context) {
    LATE_FUNCTION(Sdl(), SDL_GL_DeleteContext);
    real(context);
}

SDL_Window* SDLCALL SDL_GL_GetCurrentWindow(void) {
    LATE_FUNCTION(Sdl(), SDL_GL_GetCurrentWindow);
    return real();
}

// Counts pixels, where SDL_GetWindowSize counts window units. On a high-density display 1600
// pixels over 800 units make Window::ReadSize store 2.0 pixels per unit.
void SDLCALL SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    LATE_FUNCTION(Sdl(), SDL_GL_GetDrawableSize);
    real(window, w, h);
}

int SDLCALL SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    LATE_FUNCTION(Sdl(), SDL_GL_MakeCurrent);
    return real(window, context);
}

int SDLCALL SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    LATE_FUNCTION(Sdl(), SDL_GL_SetAttribute);
    return real(attr, value);
}

// The result is 0 on success and -1 where the interval isn't supported. An interval of 0 swaps at
// once, 1 waits for the screen's refresh.
int SDLCALL SDL_GL_SetSwapInterval(int interval) {
    LATE_FUNCTION(Sdl(), SDL_GL_SetSwapInterval);
    return real(interval);
}

void SDLCALL SDL_GL_SwapWindow(SDL_Window* window) {
    LATE_FUNCTION(Sdl(), SDL_GL_SwapWindow);
    real(window);
}

// The text is the caller's to release, through SDL_free, so that the library that allocated it
// also frees it.
char* SDLCALL SDL_GetClipboardText(void) {
    LATE_FUNCTION(Sdl(), SDL_GetClipboardText);
    return real();
}

// Null until a video driver is initialised. Window::Library builds a string_view from the result,
// which null would break, and so asks only after SDL_Init has succeeded.
const char* SDLCALL SDL_GetCurrentVideoDriver(void) {
    LATE_FUNCTION(Sdl(), SDL_GetCurrentVideoDriver);
    return real();
}

// The message stays SDL's and a later error may overwrite it. ThrowSdlError copies it into its
// exception's text at once.
const char* SDLCALL SDL_GetError(void) {
    LATE_FUNCTION(Sdl(), SDL_GetError);
    return real();
}

SDL_PowerState SDLCALL SDL_GetPowerInfo(int* secs, int* pct) {
    LATE_FUNCTION(Sdl(), SDL_GetPowerInfo);
    return real(secs, pct);
}

void SDLCALL SDL_GetWindowMinimumSize(SDL_Window* window, int* w, int* h) {
    LATE_FUNCTION(Sdl(), SDL_GetWindowMinimumSize);
    real(window, w, h);
}

void SDLCALL SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    LATE_FUNCTION(Sdl(), SDL_GetWindowSize);
    real(window, w, h);
}

const char* SDLCALL SDL_GetWindowTitle(SDL_Window* window) {
    LATE_FUNCTION(Sdl(), SDL_GetWindowTitle);
    return real(window);
}

// The caller fills in info->version first, as DisplayQueue::Find does with SDL_VERSION; SDL uses
// it to tell which layout of the struct it may write.
SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info) {
    LATE_FUNCTION(Sdl(), SDL_GetWindowWMInfo);
    return real(window, info);
}

// Looks only at what is already queued and gathers nothing new, which is why Window::EventsMayWait
// asks the X display's queue as well.
SDL_bool SDLCALL SDL_HasEvents(Uint32 minType, Uint32 maxType) {
    LATE_FUNCTION(Sdl(), SDL_HasEvents);
    return real(minType, maxType);
}

int SDLCALL SDL_Init(Uint32 flags) {
    LATE_FUNCTION(Sdl(), SDL_Init);
    return real(flags);
}

int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    LATE_FUNCTION(Sdl(), SDL_InitSubSystem);
    return real(flags);
}

void SDLCALL SDL_LockAudioDevice(SDL_AudioDeviceID dev) {
    LATE_FUNCTION(Sdl(), SDL_LockAudioDevice);
    real(dev);
}

// Failure is 0 here, not a negative number. A newly opened device is paused and stays silent until
// SDL_PauseAudioDevice is called with 0.
SDL_AudioDeviceID SDLCALL SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                              SDL_AudioSpec* obtained, int allowed_changes) {
    LATE_FUNCTION(Sdl(), SDL_OpenAudioDevice);
    return real(device, iscapture, desired, obtained, allowed_changes);
}

void SDLCALL SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    LATE_FUNCTION(Sdl(), SDL_PauseAudioDevice);
    real(dev, pause_on);
}

int SDLCALL SDL_PollEvent(SDL_Event* event) {
    LATE_FUNCTION(Sdl(), SDL_PollEvent);
    return real(event);
}

void SDLCALL SDL_Quit(void) {
    // Tested before the library is needed: a run that used nothing of SDL has nothing to shut
    // down, and would otherwise load it just to quit.
    if (!Sdl().IsOpen()) return;
    LATE_FUNCTION(Sdl(), SDL_Quit);
    real();
}

void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
    // The same holds for a single subsystem: with the library unopened, none can be running.
    if (!Sdl().IsOpen()) return;
    LATE_FUNCTION(Sdl(), SDL_QuitSubSystem);
    real(flags);
}

void SDLCALL SDL_RestoreWindow(SDL_Window* window) {
    LATE_FUNCTION(Sdl(), SDL_RestoreWindow);
    real(window);
}

int SDLCALL SDL_SetClipboardText(const char* text) {
    LATE_FUNCTION(Sdl(), SDL_SetClipboardText);
    return real(text);
}

SDL_bool SDLCALL SDL_SetHint(const char* name, const char* value) {
    LATE_FUNCTION(Sdl(), SDL_SetHint);
    return real(name, value);
}

// Takes window units, not pixels. Window::SyncTextEntry sets the area before it starts text input,
// so that the system's entry aids appear beside the right field.
void SDLCALL SDL_SetTextInputRect(const SDL_Rect* rect) {
    LATE_FUNCTION(Sdl(), SDL_SetTextInputRect);
    real(rect);
}

void SDLCALL SDL_SetWindowAlwaysOnTop(SDL_Window* window, SDL_bool on_top) {
    LATE_FUNCTION(Sdl(), SDL_SetWindowAlwaysOnTop);
    real(window, on_top);
}

void SDLCALL SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
    LATE_FUNCTION(Sdl(), SDL_SetWindowIcon);
    real(window, icon);
}

void SDLCALL SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h) {
    LATE_FUNCTION(Sdl(), SDL_SetWindowMinimumSize);
    real(window, min_w, min_h);
}

void SDLCALL SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    LATE_FUNCTION(Sdl(), SDL_SetWindowSize);
    real(window, w, h);
}

void SDLCALL SDL_SetWindowTitle(SDL_Window* window, const char* title) {
    LATE_FUNCTION(Sdl(), SDL_SetWindowTitle);
    real(window, title);
}

void SDLCALL SDL_StartTextInput(void) {
    LATE_FUNCTION(Sdl(), SDL_StartTextInput);
    real();
}

void SDLCALL SDL_StopTextInput(void) {
    LATE_FUNCTION(Sdl(), SDL_StopTextInput);
    real();
}

void SDLCALL SDL_UnlockAudioDevice(SDL_AudioDeviceID dev) {
    LATE_FUNCTION(Sdl(), SDL_UnlockAudioDevice);
    real(dev);
}

// Returns those of the asked subsystems that are running: asked for video and audio with only
// video up, it gives SDL_INIT_VIDEO. Flags of 0 ask about all of them.
Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
    // Nothing can have been set up before the first call opens the library.
    if (!Sdl().IsOpen()) return 0;
    LATE_FUNCTION(Sdl(), SDL_WasInit);
    return real(flags);
}

void SDLCALL SDL_free(void* mem) {
    LATE_FUNCTION(Sdl(), SDL_free);
    real(mem);
}

// Null where the variable isn't set, which Window::Library uses to tell an offscreen driver that
// was asked for from one that SDL fell back on. The result isn't to be freed.
char* SDLCALL SDL_getenv(const char* name) {
    LATE_FUNCTION(Sdl(), SDL_getenv);
    return real(name);
}

}  // extern "C"
