#pragma once

#include <cstdint>

namespace vorlane {

/// Owns one object on the graphics device, made lazily by the renderer. Without a device it stays empty. A copy starts
/// empty, so that copied meshes and textures upload themselves.
class GpuHandle {
public:
    enum class Kind : std::uint8_t { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer };

    GpuHandle() = default;
    GpuHandle(const GpuHandle&) {}
    GpuHandle& operator=(const GpuHandle&) {
        Reset();
        return *this;
    }
    ~GpuHandle() { Reset(); }

    /// The object's name, or 0 when it was never made or belonged to a device that is gone.
    unsigned Id() const;
    /// Makes the object, in place of any earlier one. Needs a device.
    unsigned Create(Kind newKind);
    void Reset();

private:
    unsigned id = 0;
    unsigned deviceSerial = 0;
    Kind kind = Kind::Texture;
};

}  // namespace vorlane
