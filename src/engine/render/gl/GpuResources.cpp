#include "engine/render/gl/GpuResources.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CodePages.h"
#include "engine/Time.h"
#include "engine/internal/Lasting.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Context.h"
#include "engine/render/gl/Program.h"

namespace vorlane {
namespace {

constexpr int kSamples = 4;
/// Depth as a float, which the software device tests and stores as it is, where 24 bits are converted and packed at
/// every pixel. It is as fine as 24 bits near the far plane and finer nearer.
constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT32F;
constexpr int kNoLodLimit = -1000;
/// How long a picture from a file stays on the device undrawn. Both must have passed: the frames, so that a run that
/// seldom draws keeps everything.
constexpr double kIdleSeconds = 20;
constexpr std::int64_t kIdleFrames = 60;
/// A picture drawn in fewer frames than `kIdleFrames` before it went, and drawn again within `kIdleSeconds` of going,
/// is one that a kept layer shows between seldom paintings, such as an icon beside a tally that changes every half a
/// minute: each time it went it would be decoded and uploaded again for one frame. Such a one stays twice as long
/// undrawn as before, up to this many times `kIdleSeconds`. A popup's page, drawn in every frame while it is open,
/// keeps its time.
constexpr int kMostIdleTimes = 8;
/// A picture's pixels this large that are let go ask the allocator to hand free memory back to the system.
constexpr std::size_t kReturnedBytes = 1 << 20;
/// How often the frame's end looks at how much freed memory the allocator keeps, and how much of it is worth handing
/// back: what a scene's building, a popup's first frames or the drawing's threads freed stays resident otherwise. It
/// looks as often at the pages of code and read-only data (`CodePages::Looks`).
constexpr double kLookSeconds = 10;
constexpr std::size_t kKeptFreeBytes = std::size_t{8} << 20;

/// The textures from files that the device holds, for `EndFrame` to look over.
struct FileTextures {
    std::vector<const Texture*> onDevice;
    std::int64_t frame = 0;
    /// Whether a large picture's pixels were let go, here or on the device, since the last frame ended.
    bool letGo = false;
    /// When the allocator's free memory was last looked at.
    double looked = 0;
    CodePages::Looks code;
};

/// Lasting, since textures that statics hold forget themselves at exit.
FileTextures& Tracked() {
    return Lasting<FileTextures>();
}

std::size_t BytesOf(const Texture& texture) {
    return static_cast<std::size_t>(texture.Width()) * texture.Height() * texture.BytesPerPixel();
}

/// The allocator keeps what is freed for the next request, and a block inside its heap stays resident however long
/// it lies unused: after a popup's atlas page has been decoded, uploaded and later let go, its tens of megabytes
/// would stay with the process. Trimming gives back every free page, wherever it lies.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

/// Whether the allocator holds so much freed memory that it is worth handing back.
bool KeepsMuchFreed() {
#ifdef __GLIBC__
    const struct mallinfo2 held = mallinfo2();
    return held.fordblks >= kKeptFreeBytes;
#else
    return false;
#endif
}

void AttachRenderbuffer(GpuHandle& buffer, GLenum attachment, GLenum format, int samples, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Create(GpuHandle::Kind::Renderbuffer));
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Id());
}

/// `level` below zero lets each pixel choose its level of a mipmapped texture, one at a time; otherwise that level is
/// read alone, as the base of a texture without mipmaps.
/// `GL_BGRA_EXT`: a texture whose pixels lie blue, green, red, alpha.
constexpr GLenum kBlueFirst = 0x80E1;

/// Whether colour targets lie blue first: on a software device that offers it, for each device anew.
bool BlueFirstTargets() {
    static unsigned asked = 0;
    static bool blueFirst = false;
    if (std::exchange(asked, gl::Context::Serial()) != gl::Context::Serial()) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const std::string_view extensions = text ? text : "";
        blueFirst = gl::Context::LivingIsSoftware() &&
                    extensions.find("GL_EXT_texture_format_BGRA8888") != std::string_view::npos;
    }
    return blueFirst;
}

void SetSampling(Texture::Filter filter, Texture::Wrap wrap, int skippedLevels, int level = -1) {
    const GLint magnify = filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint edge = wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // One level at a time: blending two doubles the cost of the ground.
    const GLint minify = filter == Texture::Filter::Mipmapped && level < 0 ? GL_LINEAR_MIPMAP_NEAREST : magnify;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, skippedLevels > 0 ? skippedLevels : kNoLodLimit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::max(level, 0));
}

/// The smallest level of a mipmapped texture: its longer side halved until it is one pixel.
int LastLevel(const Texture& texture) {
    int level = 0;
    for (int size = std::max(texture.Width(), texture.Height()); size > 1; size /= 2) ++level;
    return level;
}

void DescribeMeshVertex() {
    constexpr std::size_t kStride = sizeof(MeshVertex);
    gl::SetAttribute(gl::kPosition, 3, GL_FLOAT, false, kStride, offsetof(MeshVertex, position));
    gl::SetAttribute(gl::kNormal, 3, GL_FLOAT, false, kStride, offsetof(MeshVertex, normal));
    gl::SetAttribute(gl::kUv, 2, GL_FLOAT, false, kStride, offsetof(MeshVertex, uv));
    gl::SetAttribute(gl::kColor, 4, GL_UNSIGNED_BYTE, true, kStride, offsetof(MeshVertex, color));
    gl::SetAttribute(gl::kSkin, 4, GL_UNSIGNED_BYTE, false, kStride, offsetof(MeshVertex, bones));
}

/// Makes the three objects of a piece of geometry if need be, and fills its buffers.
void UploadGeometry(GpuHandle& vertexArray, GpuHandle& vertexBuffer, GpuHandle& indexBuffer,
                    std::span<const std::byte> vertices, std::span<const std::byte> indices, void (*describe)(),
                    GLenum usage) {
    if (vertexArray.Id() == 0) {
        glBindVertexArray(vertexArray.Create(GpuHandle::Kind::VertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Create(GpuHandle::Kind::Buffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Create(GpuHandle::Kind::Buffer));
        describe();
    }
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), usage);
}

/// Writes `bytes` at the start of the buffer bound to `target`, whose storage holds `capacity` bytes. On a software
/// device they go into that storage where they fit, since the draws already made no longer read it (the device takes
/// their vertices as it draws), and otherwise into new storage, whose size `capacity` then gives. A graphics card may
/// still be reading the buffer: it is given new storage each time, as it expects of a stream.
void FillStream(GLenum target, std::size_t& capacity, std::span<const std::byte> bytes) {
    if (!gl::Context::LivingIsSoftware()) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
        capacity = 0;
        return;
    }
    const std::size_t wanted = gl::StreamCapacity(capacity, bytes.size());
    if (wanted != capacity) {
        glBufferData(target, static_cast<GLsizeiptr>(wanted), nullptr, GL_STREAM_DRAW);
        capacity = wanted;
    }
    if (!bytes.empty()) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

}  // namespace

unsigned GpuHandle::Id() const {
    return deviceSerial == gl::Context::Serial() ? id : 0;
}

unsigned GpuHandle::Create(Kind newKind) {
    Reset();
    kind = newKind;
    deviceSerial = gl::Context::Serial();
    switch (kind) {
        case Kind::Texture: glGenTextures(1, &id); break;
        case Kind::Buffer: glGenBuffers(1, &id); break;
        case Kind::VertexArray: glGenVertexArrays(1, &id); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &id); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &id); break;
    }
    return id;
}

void GpuHandle::Reset() {
    if (id != 0 && Id() != 0) {
        switch (kind) {
            case Kind::Texture: glDeleteTextures(1, &id); break;
            case Kind::Buffer: glDeleteBuffers(1, &id); break;
            case Kind::VertexArray: glDeleteVertexArrays(1, &id); break;
            case Kind::Framebuffer: glDeleteFramebuffers(1, &id); break;
            case Kind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
        }
    }
    id = 0;
}

void GpuResources::Bind(const Texture& texture, int unit, int level) {
    const bool alphaOnly = texture.format == Texture::Format::Alpha;
    const GLenum format = alphaOnly ? GL_RED : GL_RGBA;
    glActiveTexture(GL_TEXTURE0 + unit);
    if (texture.gpu.Id() == 0) {
        glBindTexture(GL_TEXTURE_2D, texture.gpu.Create(GpuHandle::Kind::Texture));
        glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0, format,
                     GL_UNSIGNED_BYTE, nullptr);
        if (alphaOnly) {
            for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
                glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        texture.dirtyBegin = 0;
        texture.dirtyEnd = texture.height;
        texture.appliedSampling = -1;
    }
    glBindTexture(GL_TEXTURE_2D, texture.gpu.Id());

    const bool changed = texture.dirtyBegin < texture.dirtyEnd || !texture.sourceRegions.empty();
    if (texture.dirtyBegin < texture.dirtyEnd) {
        texture.RestoreBytes();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.dirtyBegin, texture.width, texture.dirtyEnd - texture.dirtyBegin,
                        format, GL_UNSIGNED_BYTE, &texture.bytes[texture.OffsetOf(0, texture.dirtyBegin)]);
        texture.dirtyBegin = texture.dirtyEnd = 0;
        texture.Uploaded();
        if (texture.Restorable()) {
            FileTextures& tracked = Tracked();
            if (!std::exchange(texture.tracked.on, true)) {
                tracked.onDevice.push_back(&texture);
                // Back on the device: one that went seldom drawn and is drawn again soon stays longer undrawn from
                // now on; any other keeps the first time.
                Texture::Tracking& back = texture.tracked;
                const bool soon = back.wentSeldomDrawn && Time::Unscaled() - back.wentAt < kIdleSeconds;
                back.idleTimes = soon ? std::min(back.idleTimes * 2, kMostIdleTimes) : 1;
                back.framesDrawn = 0;
            }
            // The file's pixels went once the device held them.
            tracked.letGo = tracked.letGo || BytesOf(texture) >= kReturnedBytes;
        }
    }
    if (!texture.sourceRegions.empty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const Texture::Region& region : texture.sourceRegions) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, format, GL_UNSIGNED_BYTE,
                            region.rows.data());
        }
        std::vector<Texture::Region>().swap(texture.sourceRegions);
    }
    if (std::exchange(texture.lastDrawnFrame, Tracked().frame) != Tracked().frame) ++texture.tracked.framesDrawn;
    texture.lastDrawnTime = Time::Unscaled();

    const bool mipmapped = texture.filter == Texture::Filter::Mipmapped;
    const int skipped = mipmapped ? std::max(Graphics::Settings().mipmapLimit, 0) : 0;
    const int read = mipmapped && level >= 0 ? std::min(std::max(level, skipped), LastLevel(texture)) : -1;
    const int sampling =
        (read + 1) << 8 | skipped << 3 | static_cast<int>(texture.filter) << 1 | static_cast<int>(texture.wrap);
    const int applied = std::exchange(texture.appliedSampling, sampling);
    // Not for a change of the level read alone, which leaves the levels as they are.
    constexpr int kLevelsMade = 0xff;
    const bool makesLevels = mipmapped && (changed || (applied & kLevelsMade) != (sampling & kLevelsMade));
    if (makesLevels) {
        // The levels are made from the base, which a texture read at one level has moved.
        if (applied >> 8 > 1) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    if (applied != sampling || makesLevels) SetSampling(texture.filter, texture.wrap, skipped, read);
}

bool GpuResources::Bind(const Mesh& mesh) {
    if (!mesh.HoldsGeometry() && mesh.vertexArray.Id() == 0) return false;
    if (std::exchange(mesh.changed, false) || mesh.vertexArray.Id() == 0) {
        UploadGeometry(mesh.vertexArray, mesh.vertexBuffer, mesh.indexBuffer, std::as_bytes(mesh.Vertices()),
                       std::as_bytes(mesh.Indices()), DescribeMeshVertex, GL_STATIC_DRAW);
        const std::size_t bytes = mesh.Vertices().size_bytes() + mesh.Indices().size_bytes();
        mesh.Uploaded();
        if (!mesh.HoldsGeometry()) Tracked().letGo = Tracked().letGo || bytes >= kReturnedBytes;
    }
    glBindVertexArray(mesh.vertexArray.Id());
    return true;
}

void GpuResources::DrawPicked(const Mesh& mesh, GLuint indices, unsigned firstIndex, unsigned indexCount) {
    // The element buffer is the vertex array's: the mesh's own goes back once the picked ones are drawn.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    gl::DrawTriangles(firstIndex, indexCount);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer.Id());
}

bool GpuResources::BindAsTarget(const Texture& texture) {
    if (texture.format != Texture::Format::Rgba) return false;
    texture.Detach();
    Bind(texture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (texture.framebuffer.Id() == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer.Create(GpuHandle::Kind::Framebuffer));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.gpu.Id(), 0);
        AttachRenderbuffer(texture.depthBuffer, GL_DEPTH_ATTACHMENT, kDepthFormat, 0, texture.width, texture.height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer.Id());
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GpuResources::ReadPixels(Texture& texture) {
    texture.Detach();
    glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, texture.bytes.data());
}

void GpuResources::LetGoLarge() {
    Tracked().letGo = true;
}

void GpuResources::EndFrame() {
    gl::ProgramFamily::ReleaseCompiler();
    FileTextures& tracked = Tracked();
    ++tracked.frame;
    const double now = Time::Unscaled();
    std::erase_if(tracked.onDevice, [&](const Texture* texture) {
        // One whose pixels have changed here has nothing to read them again from, and stays.
        const bool ownsItsPixels = !texture->Restorable();
        const bool idle = tracked.frame - texture->lastDrawnFrame >= kIdleFrames &&
                          now - texture->lastDrawnTime >= kIdleSeconds * texture->tracked.idleTimes;
        if (!ownsItsPixels && !idle) return false;
        if (!ownsItsPixels) {
            texture->gpu.Reset();
            tracked.letGo = tracked.letGo || BytesOf(*texture) >= kReturnedBytes;
            texture->tracked.wentAt = now;
            texture->tracked.wentSeldomDrawn = texture->tracked.framesDrawn < kIdleFrames;
        }
        texture->tracked.on = false;
        return true;
    });
    if (now - tracked.looked >= kLookSeconds || now < tracked.looked) {
        tracked.looked = now;
        tracked.letGo = tracked.letGo || KeepsMuchFreed();
        tracked.code.Look(now);
    }
    if (std::exchange(tracked.letGo, false)) ReturnFreedMemory();
}

void GpuResources::Forget(const Texture& texture) {
    FileTextures& tracked = Tracked();
    if (texture.tracked.on) std::erase(tracked.onDevice, &texture);
    // Such as the title's pictures when the battle is swapped in.
    tracked.letGo = tracked.letGo || BytesOf(texture) >= kReturnedBytes;
}

namespace gl {

void SetAttribute(Attribute attribute, int size, GLenum type, bool normalized, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, size, type, normalized, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

std::size_t StreamCapacity(std::size_t capacity, std::size_t needed) {
    if (needed <= capacity && needed >= capacity / 4) return capacity;
    return needed + needed / 2;
}

void StreamIndices::Upload(std::span<const std::uint32_t> indices) {
    if (buffer.Id() == 0) {
        buffer.Create(GpuHandle::Kind::Buffer);
        capacity = 0;
    }
    // Through a target that no vertex array holds.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.Id());
    FillStream(GL_COPY_WRITE_BUFFER, capacity, std::as_bytes(indices));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void StreamBuffers::Upload(std::span<const std::byte> vertices, std::span<const std::byte> indices,
                           void (*describe)()) {
    if (vertexArray.Id() == 0) {
        glBindVertexArray(vertexArray.Create(GpuHandle::Kind::VertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Create(GpuHandle::Kind::Buffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Create(GpuHandle::Kind::Buffer));
        describe();
        vertexCapacity = indexCapacity = 0;
    }
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    FillStream(GL_ARRAY_BUFFER, vertexCapacity, vertices);
    FillStream(GL_ELEMENT_ARRAY_BUFFER, indexCapacity, indices);
}

void RenderTarget::Begin(int newWidth, int newHeight, Kind newKind, Sampling newSampling) {
    if (framebuffer.Id() == 0 || width != newWidth || height != newHeight || kind != newKind ||
        sampling != newSampling) {
        width = newWidth;
        height = newHeight;
        kind = newKind;
        sampling = newSampling;
        Rebuild();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    glViewport(0, 0, width, height);
}

void RenderTarget::Rebuild() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Create(GpuHandle::Kind::Framebuffer));
    const int samples = kind == Kind::Multisampled ? kSamples : 0;
    if (samples > 0) {
        AttachRenderbuffer(color, GL_COLOR_ATTACHMENT0, GL_RGBA8, samples, width, height);
    } else {
        glBindTexture(GL_TEXTURE_2D, color.Create(GpuHandle::Kind::Texture));
        if (kind == Kind::Color && !resolvedInto && !keepsRedFirst && BlueFirstTargets()) {
            // A software device draws two triangles that make an upright rectangle as one, with no diagonal and its
            // whole tiles shaded without edge tests, only into a target without depth whose pixels lie blue first.
            // The texels read back the same.
            glTexImage2D(GL_TEXTURE_2D, 0, kBlueFirst, width, height, 0, kBlueFirst, GL_UNSIGNED_BYTE, nullptr);
        } else {
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        }
        SetSampling(sampling == Sampling::Nearest ? Texture::Filter::Nearest : Texture::Filter::Linear,
                    Texture::Wrap::Clamp, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Id(), 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    depth.Reset();
    depthStep = -1;
    nearParts.clear();
    if (kind != Kind::Color) AttachRenderbuffer(depth, GL_DEPTH_ATTACHMENT, kDepthFormat, samples, width, height);
}

void RenderTarget::BindColor(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, color.Id());
}

void RenderTarget::ResolveInto(RenderTarget& other) const {
    // A multisampled picture is resolved only into one of its own format.
    if (!std::exchange(other.resolvedInto, true)) other.framebuffer.Reset();
    other.Begin(width, height, Kind::Color);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void DrawTriangles(unsigned firstIndex, unsigned indexCount) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
}

}  // namespace gl
}  // namespace vorlane
