#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/GpuHandle.h"

namespace vorlane {

class Mesh;
class Texture;

/// Keeps the device's copies of meshes and textures up to date.
class GpuResources {
public:
    /// Leaves the texture bound to that unit.
    /// A mipmapped texture given a `level` of zero or more reads that level alone, linearly, with no level chosen for
    /// each pixel; the quality settings' skipped levels still hold.
    static void Bind(const Texture& texture, int unit, int level = -1);
    /// Leaves the mesh's vertex array bound. False, binding nothing, for a mesh kept on the device only whose copy
    /// there belonged to a device that is gone.
    [[nodiscard]] static bool Bind(const Mesh& mesh);
    /// Draws a range of `indices`, a buffer of indices into the mesh's vertices, with the mesh's vertex array bound
    /// by `Bind`, which keeps its own indices.
    static void DrawPicked(const Mesh& mesh, GLuint indices, unsigned firstIndex, unsigned indexCount);
    /// Directs drawing into the texture, with a depth buffer. False when the device cannot.
    static bool BindAsTarget(const Texture& texture);
    /// Copies the bound framebuffer into the texture's pixels.
    static void ReadPixels(Texture& texture);

    /// Counts a drawn frame, and lets the device copy go of each picture from a file that has not been drawn for a
    /// while, such as a popup's page once it has closed. It is read again when it is next drawn.
    static void EndFrame();
    /// For a texture that is going: no longer looked after.
    static void Forget(const Texture& texture);
    /// A large picture that the drawing keeps for itself has gone: the frame's end hands the freed memory back.
    static void LetGoLarge();
};

namespace gl {

/// The locations that every program gives its inputs.
enum Attribute : GLuint { kPosition, kNormal, kUv, kColor, kSkin, kOutlineColor, kStyle };

/// Describes one member of the vertices in the bound buffer.
void SetAttribute(Attribute attribute, int size, GLenum type, bool normalized, std::size_t stride, std::size_t offset);

/// Indices that are replaced in every frame, for drawing with a mesh's vertices.
class StreamIndices {
public:
    void Upload(std::span<const std::uint32_t> indices);
    GLuint Id() const { return buffer.Id(); }

private:
    GpuHandle buffer;
    /// The bytes that the buffer's storage holds.
    std::size_t capacity = 0;
};

/// Vertices and indices that are replaced in every frame. Their storage is kept from one upload to the next and grown
/// as needed, so that the device neither frees nor allocates and clears it at each: a software device's fresh storage
/// is memory that the system hands over a page at a time.
class StreamBuffers {
public:
    /// `describe` sets the attributes; it runs once. Leaves the vertex array bound.
    void Upload(std::span<const std::byte> vertices, std::span<const std::byte> indices, void (*describe)());
    void Bind() const { glBindVertexArray(vertexArray.Id()); }

private:
    GpuHandle vertexArray;
    GpuHandle vertexBuffer;
    GpuHandle indexBuffer;
    std::size_t vertexCapacity = 0;
    std::size_t indexCapacity = 0;
};

/// What a stream buffer's storage should hold for `needed` bytes, where it holds `capacity`: as it is while that is
/// enough and not four times more, else `needed` and half as much again, so that a list that grows by a little in
/// each frame is not given new storage in each, and one that has shrunk for good gives its storage back.
std::size_t StreamCapacity(std::size_t capacity, std::size_t needed);

/// Whole pixels of a target, from its bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int across = 0;
    int up = 0;
    bool operator==(const PixelRect&) const = default;
};

/// A framebuffer that is remade only when its shape changes.
class RenderTarget {
public:
    enum class Kind { Color, ColorAndDepth, Multisampled };
    /// How its colour is read. A picture read only at its own pixels is best read nearest: a software device then
    /// takes the same texel for less than it would filter it, or fetch it by its integer place.
    enum class Sampling { Linear, Nearest };

    /// Binds the target and sets the viewport to all of it.
    void Begin(int newWidth, int newHeight, Kind newKind, Sampling newSampling = Sampling::Linear);
    /// Not for a multisampled target, which must be resolved into another first.
    void BindColor(int unit) const;
    void ResolveInto(RenderTarget& other) const;

    GLuint Framebuffer() const { return framebuffer.Id(); }
    int Width() const { return width; }
    int Height() const { return height; }

    /// The far end of the depth range that the scene pass's next view draws in is 2 to the minus this: every depth
    /// that the target holds lies at or beyond it, so that the view need not clear them (see `ScenePass`). Below
    /// zero, the next view clears the depth first, as it does once the target is made again.
    int depthStep = -1;
    /// Where the depth holds the near end of the range, filled there so that nothing drawn over those pixels passes
    /// the test (see `ScenePass`): `depthStep` does not count them, and a view that keeps the depth sets them far
    /// again before it draws, where it does not fill them itself.
    std::vector<PixelRect> nearParts;
    /// Whether a colour target without depth keeps its pixels red first where such targets lie blue first: for one that
    /// only triangles are drawn into and whose pixels are read back. Set before it is first begun.
    bool keepsRedFirst = false;

private:
    void Rebuild();

    GpuHandle framebuffer;
    GpuHandle color;
    GpuHandle depth;
    int width = 0;
    int height = 0;
    Kind kind = Kind::Color;
    Sampling sampling = Sampling::Linear;
    /// A multisampled target is resolved into it, which takes a target of the same format.
    bool resolvedInto = false;
};

/// Draws a range of the bound 32-bit indices.
void DrawTriangles(unsigned firstIndex, unsigned indexCount);

}  // namespace gl
}  // namespace vorlane
