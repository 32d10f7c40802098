#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace vorlane::gl {

/// The current OpenGL ES 3 context, for as long as this object lives. There is at most one.
class Context {
public:
    static std::uint32_t PrepareWindow();
    /// Both throw std::runtime_error.
    static std::unique_ptr<Context> ForWindow(SDL_Window* window);
    static std::unique_ptr<Context> Offscreen();

    /// Tells the living context from all earlier ones; 0 when there is none.
    static unsigned Serial();

    Context(const Context&) = delete;
    virtual ~Context();

    /// Without a window there is no default framebuffer.
    virtual bool HasWindow() const = 0;
    virtual void Present() = 0;
    /// Whether the screen's pixels stay as they were drawn after Present, so that a frame may draw only what changed.
    virtual bool KeepsScreen() const = 0;
    /// Whether the processor does the drawing.
    bool IsSoftware() const;
    /// The same of the living context, asked of the device once a context; false when there is none.
    static bool LivingIsSoftware();

protected:
    Context();
};

}  // namespace vorlane::gl
