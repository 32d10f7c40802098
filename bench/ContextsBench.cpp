// What the software device costs when a frame is drawn by one context or split between two, each drawing its half
// of the picture on a thread of its own. A frame is a chain of full-screen passes, each reading what the one before
// drew, as the game's picture, bloom and copy do, each handed to the device as a scene of its own.
//
//     ContextsBench [--window] one|shared|apart|passes [frames]
//
// `one`: one context draws the whole picture, with the device's own threads as LP_NUM_THREADS says. `shared`: two
// contexts of one display that share their objects, each current on a thread of its own and drawing its half,
// scissored. `apart`: two displays, each the device's own screen with its own objects, a context and a half each;
// the second half's last picture goes to the first display through the processor (a read and an upload), as a
// split frame's picture would have to reach the window. Run the two-context ways with LP_NUM_THREADS=0, so that each
// context rasterises on the thread that flushes it. It prints the wall and processor time a frame and the peak
// resident memory. With `--window` (`one` and `shared`), the contexts are SDL's for a window, as the game's are: the
// last pass draws into the window's back buffer, each context its half, and the first presents it. `--window passes`
// splits the frame by pass instead, on one thread: the first half of the passes on a context of the surfaceless
// display, which is a screen of its own, the rest on the window's, the picture moved across through the processor a
// frame behind; run it with LP_NUM_THREADS=1, which each screen reads as it opens, for a drawing thread a screen.

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPasses = 4;
constexpr int kWarmUpFrames = 20;
constexpr int kTextureSize = 1024;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// What one display holds: a texture to read, two pictures that the passes take in turn, and the program.
struct Objects {
    GLuint texture = 0;
    GLuint pictures[2] = {};
    GLuint program = 0;
};

/// What a context holds for itself: framebuffers and a vertex array are never shared, and the rows it draws.
struct Half {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    SDL_GLContext windowContext = nullptr;
    Objects objects;
    GLuint framebuffers[2] = {};
    GLuint vertexArray = 0;
    int firstRow = 0;
    int endRow = kHeight;
};

GLuint Compile() {
    const char* vertex =
        "#version 300 es\nout vec2 uv;\nvoid main() {\n"
        "  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
        "  uv = corner * 0.5 + 0.5;\n  gl_Position = vec4(corner, 0.5, 1.0);\n}\n";
    const char* fragment =
        "#version 300 es\nprecision mediump float;\nin vec2 uv;\nuniform sampler2D picture;\n"
        "uniform sampler2D before;\nout vec4 color;\n"
        "void main() { color = texture(picture, uv * 1.7) * 0.5 + texture(before, uv) * 0.5; }\n";
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glUniform1i(glGetUniformLocation(program, "before"), 1);
    return program;
}

Objects MakeObjects() {
    Objects made;
    std::vector<unsigned> pixels(kTextureSize * kTextureSize);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned>(i) * 2654435761U;
    glGenTextures(1, &made.texture);
    glBindTexture(GL_TEXTURE_2D, made.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glGenTextures(2, made.pictures);
    for (const GLuint picture : made.pictures) {
        glBindTexture(GL_TEXTURE_2D, picture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kWidth, kHeight);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    made.program = Compile();
    glFinish();
    return made;
}

void MakeOwn(Half& half) {
    glGenFramebuffers(2, half.framebuffers);
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, half.framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, half.objects.pictures[i], 0);
    }
    glGenVertexArrays(1, &half.vertexArray);
}

/// The last pass's picture.
GLuint LastPicture(const Half& half) {
    return half.objects.pictures[(kPasses - 1) & 1];
}

/// Passes `firstPass` to `endPass` less one of the frame, the last of them into the window with `intoWindow`.
void DrawPasses(const Half& half, bool intoWindow, int firstPass, int endPass) {
    glBindVertexArray(half.vertexArray);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, half.firstRow, kWidth, half.endRow - half.firstRow);
    glUseProgram(half.objects.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, half.objects.texture);
    for (int pass = firstPass; pass < endPass; ++pass) {
        const bool last = pass == kPasses - 1;
        glBindFramebuffer(GL_FRAMEBUFFER, last && intoWindow ? 0 : half.framebuffers[pass & 1]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, half.objects.pictures[(pass + 1) & 1]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFlush();
    }
}

void DrawFrame(const Half& half, bool intoWindow) {
    DrawPasses(half, intoWindow, 0, kPasses);
    glFinish();
}

EGLDisplay OpenDisplay(EGLenum platform, void* native) {
    const EGLDisplay display = eglGetPlatformDisplay(platform, native, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

/// A display of its own for the software device, which gives it a screen of its own.
EGLDisplay OpenSecondScreen() {
    const auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT device{};
    EGLint count = 0;
    if (!queryDevices || !queryDevices(1, &device, &count) || count < 1) return EGL_NO_DISPLAY;
    return OpenDisplay(EGL_PLATFORM_DEVICE_EXT, device);
}

}  // namespace

/// The contexts' platform: EGL's off-screen displays, or SDL's window.
class Platform {
public:
    virtual ~Platform() = default;
    /// Makes `half`'s context current on the calling thread, or none with nullptr; false when it cannot.
    virtual bool MakeCurrent(Half* half) = 0;
    /// Ends a frame, once both halves are drawn.
    virtual void Present() {}
    virtual bool IntoWindow() const { return false; }
};

class Offscreen final : public Platform {
public:
    /// Opens the displays and makes the contexts; `first.context` is EGL_NO_CONTEXT where it could not.
    Offscreen(std::string_view way, Half& first, Half& second) : display(first.display) {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        first.display = OpenDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr);
        second.display = way == "apart" ? OpenSecondScreen() : first.display;
        display = first.display;
        if (first.display == EGL_NO_DISPLAY || second.display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) {
            return;
        }
        first.context = eglCreateContext(first.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (way == "one") return;
        // Only contexts of one display can share objects.
        const EGLContext sharing = way == "shared" ? first.context : EGL_NO_CONTEXT;
        second.context = eglCreateContext(second.display, EGL_NO_CONFIG_KHR, sharing, attributes);
        if (second.context == EGL_NO_CONTEXT) first.context = EGL_NO_CONTEXT;
    }

    bool MakeCurrent(Half* half) override {
        if (!half) return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        return eglMakeCurrent(half->display, EGL_NO_SURFACE, EGL_NO_SURFACE, half->context);
    }

private:
    EGLDisplay display;
};

class Windowed final : public Platform {
public:
    Windowed(std::string_view way, Half& first, Half& second) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window = SDL_CreateWindow("ContextsBench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!window) return;
        first.windowContext = SDL_GL_CreateContext(window);
        SDL_GL_SetSwapInterval(0);
        if (way == "one" || !first.windowContext) return;
        if (way == "passes") {
            const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
            second.display = OpenDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr);
            if (second.display != EGL_NO_DISPLAY && eglBindAPI(EGL_OPENGL_ES_API)) {
                second.context = eglCreateContext(second.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
            }
            if (second.context == EGL_NO_CONTEXT) first.windowContext = nullptr;
            offscreenDisplay = second.display;
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        second.windowContext = SDL_GL_CreateContext(window);
        if (!second.windowContext) first.windowContext = nullptr;
    }
    ~Windowed() override {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    /// The window's context is SDL's and the other display's EGL's: one is let go before the other is made current.
    bool MakeCurrent(Half* half) override {
        if (half && !half->windowContext) {
            SDL_GL_MakeCurrent(window, nullptr);
            return eglMakeCurrent(half->display, EGL_NO_SURFACE, EGL_NO_SURFACE, half->context);
        }
        if (offscreenDisplay != EGL_NO_DISPLAY) {
            eglMakeCurrent(offscreenDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        return SDL_GL_MakeCurrent(window, half ? half->windowContext : nullptr) == 0;
    }
    void Present() override { SDL_GL_SwapWindow(window); }
    bool IntoWindow() const override { return true; }

private:
    SDL_Window* window = nullptr;
    EGLDisplay offscreenDisplay = EGL_NO_DISPLAY;
};

int main(int argc, char** argv) {
    int next = 1;
    const bool windowed = argc > next && std::string_view(argv[next]) == "--window";
    next += windowed ? 1 : 0;
    const std::string_view way = argc > next ? argv[next] : "one";
    const int frames = argc > next + 1 ? std::atoi(argv[next + 1]) : 200;
    const bool known =
        way == "one" || way == "shared" || (way == "apart" && !windowed) || (way == "passes" && windowed);
    if (!known || frames < 1) {
        std::fprintf(stderr,
                     "usage: ContextsBench [--window] one|shared|apart|passes [frames] (apart off screen, passes in "
                     "a window)\n");
        return 2;
    }
    Half first;
    Half second;
    std::unique_ptr<Platform> platform;
    if (windowed) {
        platform = std::make_unique<Windowed>(way, first, second);
    } else {
        platform = std::make_unique<Offscreen>(way, first, second);
    }
    if (!platform->MakeCurrent(&first)) {
        std::fprintf(stderr, "no context\n");
        return 1;
    }
    const bool intoWindow = platform->IntoWindow();
    first.objects = MakeObjects();
    MakeOwn(first);

    double wallStart = 0;
    double processorStart = 0;
    const auto startClocks = [&](int frame) {
        if (frame != kWarmUpFrames) return;
        wallStart = WallSeconds();
        processorStart = ProcessorSeconds();
    };
    if (way == "one") {
        for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
            startClocks(frame);
            DrawFrame(first, intoWindow);
            platform->Present();
        }
    } else if (way == "passes") {
        platform->MakeCurrent(&second);
        second.objects = MakeObjects();
        MakeOwn(second);
        constexpr int kSplit = kPasses / 2;
        // What the passes on the other screen leave for the window's, a frame behind.
        const GLuint handedOver = first.objects.pictures[(kSplit - 1) & 1];
        std::vector<unsigned> picture(static_cast<std::size_t>(kWidth) * kHeight);
        for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
            startClocks(frame);
            platform->MakeCurrent(&second);
            DrawPasses(second, false, 0, kSplit);
            platform->MakeCurrent(&first);
            glBindTexture(GL_TEXTURE_2D, handedOver);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
            DrawPasses(first, intoWindow, kSplit, kPasses);
            platform->Present();
            platform->MakeCurrent(&second);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, second.framebuffers[(kSplit - 1) & 1]);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        }
        platform->MakeCurrent(&first);
    } else {
        first.endRow = kHeight / 2;
        second.firstRow = kHeight / 2;
        std::vector<unsigned> secondRows(static_cast<std::size_t>(kWidth) * (kHeight - second.firstRow));
        // Each side counts the frames it has started or finished, and sleeps on the other's count.
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        platform->MakeCurrent(nullptr);
        std::thread drawer([&] {
            platform->MakeCurrent(&second);
            second.objects = way == "shared" ? first.objects : MakeObjects();
            MakeOwn(second);
            for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
                for (int seen = started.load(); seen <= frame; seen = started.load()) started.wait(seen);
                DrawFrame(second, intoWindow);
                if (way == "apart") {
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, second.framebuffers[(kPasses - 1) & 1]);
                    glReadPixels(0, second.firstRow, kWidth, kHeight - second.firstRow, GL_RGBA, GL_UNSIGNED_BYTE,
                                 secondRows.data());
                }
                finished.fetch_add(1);
                finished.notify_all();
            }
            platform->MakeCurrent(nullptr);
        });
        platform->MakeCurrent(&first);
        for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
            startClocks(frame);
            started.fetch_add(1);
            started.notify_all();
            DrawFrame(first, intoWindow);
            for (int seen = finished.load(); seen <= frame; seen = finished.load()) finished.wait(seen);
            if (way == "apart") {
                glBindTexture(GL_TEXTURE_2D, LastPicture(first));
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, second.firstRow, kWidth, kHeight - second.firstRow, GL_RGBA,
                                GL_UNSIGNED_BYTE, secondRows.data());
                glFinish();
            }
            platform->Present();
        }
        drawer.join();
    }
    const double wall = WallSeconds() - wallStart;
    const double processor = ProcessorSeconds() - processorStart;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%s%s, LP_NUM_THREADS=%s: %.2f ms wall, %.2f ms processor a frame; peak resident %ld MB\n",
                std::string(way).c_str(), windowed ? " in a window" : "", threads ? threads : "(unset)",
                wall * 1000 / frames, processor * 1000 / frames, usage.ru_maxrss / 1024);
    platform->MakeCurrent(nullptr);
    return 0;
}
