#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/GpuHandle.h"

namespace vorlane {

/// A picture in memory, uploaded when it is first drawn and again after a change. Row 0 is the bottom row (v = 0).
/// Needs no graphics device. One read from a file lets its pixels go once the device holds them, and reads the file
/// again whenever they are asked for, or the device is lost; a change to its pixels makes them its own for good.
class Texture {
public:
    enum class Format : std::uint8_t {
        Rgba,   ///< Four bytes a pixel.
        Alpha,  ///< One byte a pixel, drawn as white with that alpha; also holds distance fields.
    };
    enum class Filter : std::uint8_t { Nearest, Linear, Mipmapped };
    enum class Wrap : std::uint8_t { Clamp, Repeat };

    /// All bytes start at zero.
    Texture(int width, int height, Format format = Format::Rgba);
    Texture(const Texture&) = default;
    Texture(Texture&&) = default;
    Texture& operator=(const Texture&) = default;
    Texture& operator=(Texture&&) = default;
    ~Texture();

    /// Null when the file is missing or is no PNG. The texture remembers the file, to read its pixels again.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file);
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> png);
    /// The PNG at a resource path, whose extension may be left off; the same object every time. Null when missing.
    static std::shared_ptr<Texture> Load(std::string_view path);

    /// Decodes a PNG of exactly that size as RGBA rows that lie `rowBytes` apart from `bottomRow`, the start of the
    /// bottom row, upwards: so a picture can be read straight into a part of a larger one. False if it is missing, is
    /// no PNG or has another size.
    static bool ReadPngInto(const std::filesystem::path& file, int width, int height, std::uint8_t* bottomRow,
                            int rowBytes);

    /// Writes every pixel of a picture into `bytes`, which holds all of it in its format, bottom row first.
    using Source = std::function<void(std::span<std::uint8_t> bytes)>;
    /// A picture whose pixels `source` gives, and gives again: like one read from a file, it lets them go once the
    /// device holds them, and asks for them whenever they are wanted again or the device is lost.
    static std::shared_ptr<Texture> FromSource(int width, int height, Format format, Source source);
    /// A picture that `paint` fills, as one made here. Where pictures are made it is painted at once and its pixels are
    /// its own; where none are, only what reads its pixels paints them, when it first does, as a source gives them.
    static std::shared_ptr<Texture> Painted(int width, int height, Format format, Source paint);
    [[nodiscard]] bool SavePng(const std::filesystem::path& file) const;

    /// One opaque white pixel.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width; }
    int Height() const { return height; }
    Format PixelFormat() const { return format; }
    int BytesPerPixel() const { return format == Format::Rgba ? 4 : 1; }

    /// Both throw std::out_of_range outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    /// Replaces a rectangle with tightly packed rows in this texture's format, bottom row first. Only the changed rows
    /// are uploaded again, which keeps a growing glyph atlas cheap.
    void SetRegion(int x, int y, int regionWidth, int regionHeight, std::span<const std::uint8_t> source);

    /// For a picture whose pixels come from a source, once the source gives a rectangle anew (tightly packed rows,
    /// bottom row first): the device is given that part alone, where SetRegion would make the pixels the texture's
    /// own and keep them in memory.
    void SourceChanged(int x, int y, int regionWidth, int regionHeight, std::span<const std::uint8_t> source);

    std::span<const std::uint8_t> Bytes() const;
    /// Hands `read` the pixels, as `Bytes` gives them; pixels that had been let go, and can be had again, are let go
    /// again afterwards, where `Bytes` keeps them. Empty where they had been let go and could not be read again.
    void ReadBytes(const std::function<void(std::span<const std::uint8_t>)>& read) const;
    /// Marks the whole picture as changed.
    std::span<std::uint8_t> EditBytes();

    std::string name;
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    /// The colours are already multiplied by their alpha, as in what a camera draws over a clear background.
    bool premultiplied = false;

    /// Whether the pixels are in memory now; false only while the device holds those of a file.
    bool HoldsBytes() const { return !bytes.empty(); }
    /// Whether the device holds a copy now.
    bool OnDevice() const { return gpu.Id() != 0; }
    /// Differs from every other texture's, and changes whenever the pixels may have, here or on the device.
    std::uint64_t Stamp() const { return stamp; }
    /// How many textures have been destroyed so far: while it stands, a texture seen before is still there.
    static std::uint64_t DestroyedCount();

private:
    friend class GpuResources;

    struct Unfilled {};
    /// No pixels in memory yet.
    Texture(int width, int height, Format format, Unfilled);

    std::size_t OffsetOf(int x, int y) const;
    void MarkRows(int first, int end);
    /// Reads the pixels back from the file if they were let go.
    void RestoreBytes() const;
    /// Called when the device holds every row.
    void Uploaded() const;
    /// Whether its pixels can be had again from where they came from, a file or a source.
    bool Restorable() const { return !file.empty() || source != nullptr; }
    /// For a change to the pixels, on either side: the file no longer describes them.
    void Detach() const;

    int width;
    int height;
    Format format;
    mutable std::vector<std::uint8_t> bytes;
    /// The file that the pixels came from and still match; empty for one made or changed here.
    mutable std::filesystem::path file;
    /// What gives the pixels again, for one that a source made; null once they change here.
    mutable Source source;
    /// Rectangles that a source gave anew, for the device's copy alone.
    struct Region {
        int x, y, width, height;
        std::vector<std::uint8_t> rows;
    };
    mutable std::vector<Region> sourceRegions;

    mutable std::uint64_t stamp;
    mutable int dirtyBegin = 0;
    mutable int dirtyEnd = 0;
    mutable int appliedSampling = -1;
    mutable GpuHandle gpu;
    /// Whether `GpuResources` may let the device's copy go when idle. A copy has no device copy of its own yet.
    struct Tracking {
        bool on = false;
        /// How many times `kIdleSeconds` it may stay undrawn: more for one that keeps coming back soon after it went.
        int idleTimes = 1;
        /// The frames that drew it since it last came onto the device.
        std::int64_t framesDrawn = 0;
        /// When it last left the device, and whether it had been drawn in only a few frames by then.
        double wentAt = 0;
        bool wentSeldomDrawn = false;
        Tracking() = default;
        Tracking(const Tracking& /*other*/) {}
        Tracking& operator=(const Tracking& /*other*/) { return *this; }
    };
    mutable Tracking tracked;
    mutable std::int64_t lastDrawnFrame = 0;
    mutable double lastDrawnTime = 0;
    // Made when a camera first draws into this texture.
    mutable GpuHandle framebuffer;
    mutable GpuHandle depthBuffer;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace vorlane
