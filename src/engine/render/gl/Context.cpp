#include "engine/render/gl/Context.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vorlane::gl {
namespace {

unsigned contextsMade = 0;
unsigned livingSerial = 0;

/// The software rasteriser's own threads, beside the thread that feeds it, on a machine of more cores than
/// `kCoresLeftAlone`; on one of that many or fewer it starts one a core, as it does by itself.
constexpr unsigned kSoftwareDrawingThreads = 2;
constexpr unsigned kCoresLeftAlone = 4;
constexpr const char* kSoftwareThreadsVariable = "LP_NUM_THREADS";

/// Gives the software rasteriser two threads on a machine of many cores, unless the user has chosen how many. Left to
/// itself it starts one a core, and the same frames cost more processor the more threads share them: each scene hands
/// its tiles to whichever thread asks next, so a thread mostly shades pixels that another core wrote last, and that
/// costs most where the threads shade at once on cores of their own, as they do at the frame cap on a quiet machine.
/// Holding them on chosen cores costs more, not less, even on cores that share a cache, so the scheduler places them.
/// Two shade a battle frame for about 0.96 of four's processor, each busy for half to two thirds of a frame at 45 a
/// second; one cannot hold the cap. A machine of few cores keeps one a core, where each core may be slower and the
/// frame needs them all. Only the software device reads the variable, so a hardware device is left as it is. It must be
/// set before the driver opens its screen, which it does with the window or the first off-screen display.
void ChooseSoftwareThreads() {
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    if (cores <= kCoresLeftAlone) return;
    setenv(kSoftwareThreadsVariable, std::to_string(kSoftwareDrawingThreads).c_str(), 0);
}

/// Under the sanitizers, keeps every library that is loaded now, the graphics driver among them, loaded until the
/// process ends. The leak checker looks at the very end, and a driver that is unloaded before then takes the pointers
/// that it holds with it, so that the memory they hold looks leaked. ThreadSanitizer, which is told to ignore the
/// driver, stops when it is unloaded.
void KeepLibrariesLoaded() {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* found) {
            if (library->dlpi_name && *library->dlpi_name) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(library->dlpi_name);
            }
            return 0;
        },
        &names);
    // Outside the walk, which holds the loader's lock.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

class WindowContext final : public Context {
public:
    explicit WindowContext(SDL_Window* target) : window(target), context(SDL_GL_CreateContext(target)) {
        if (!context) throw std::runtime_error(std::string("No OpenGL ES 3 context: ") + SDL_GetError());
        KeepLibrariesLoaded();
        // The frame loop keeps its own pace.
        SDL_GL_SetSwapInterval(0);
        // A software device shows a frame by copying its one back buffer to the window, which it keeps as drawn; a
        // graphics card's swap may hand back any of its buffers.
        keepsScreen = IsSoftware();
    }
    ~WindowContext() override { SDL_GL_DeleteContext(context); }

    bool HasWindow() const override { return true; }
    void Present() override { SDL_GL_SwapWindow(window); }
    bool KeepsScreen() const override { return keepsScreen; }

private:
    SDL_Window* window;
    SDL_GLContext context;
    bool keepsScreen = false;
};

class OffscreenContext final : public Context {
public:
    OffscreenContext() {
        ChooseSoftwareThreads();
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
        if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        if (eglInitialize(display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API)) {
            context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        }
        if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            const EGLint error = eglGetError();
            eglTerminate(display);
            throw std::runtime_error("No off-screen OpenGL ES 3 context: EGL error " + std::to_string(error));
        }
        KeepLibrariesLoaded();
    }
    ~OffscreenContext() override {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        eglTerminate(display);
    }

    bool HasWindow() const override { return false; }
    void Present() override { glFinish(); }
    /// The screen is a picture of the engine's own.
    bool KeepsScreen() const override { return true; }

private:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

}  // namespace

std::uint32_t Context::PrepareWindow() {
    ChooseSoftwareThreads();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    // Cameras draw into targets of their own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    return SDL_WINDOW_OPENGL;
}

std::unique_ptr<Context> Context::ForWindow(SDL_Window* window) {
    return std::make_unique<WindowContext>(window);
}

std::unique_ptr<Context> Context::Offscreen() {
    return std::make_unique<OffscreenContext>();
}

unsigned Context::Serial() {
    return livingSerial;
}

Context::Context() {
    livingSerial = ++contextsMade;
}

Context::~Context() {
    livingSerial = 0;
}

bool Context::IsSoftware() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = text ? text : "";
    return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
}

bool Context::LivingIsSoftware() {
    static unsigned asked = 0;
    static bool software = false;
    if (livingSerial == 0) return false;
    if (std::exchange(asked, livingSerial) != livingSerial) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view renderer = text ? text : "";
        software = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
    }
    return software;
}

}  // namespace vorlane::gl
