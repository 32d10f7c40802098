/*
 * Creates textures from PNG files, memory or a callback, and manages when their pixels occupy
 * memory. An empty `bytes` stands for pixels that are not here now, and whatever needs them goes
 * through RestoreBytes, which asks the source or else decodes the file again. Edits first call
 * Detach, which fetches the pixels and cuts the tie to file and source, and then MarkRows, which
 * widens the range of rows to upload. Uploaded drops the pixels again, but only while a file or
 * source can give them back. SourceChanged alters pixels without cutting that tie.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "base/Log.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/render/gl/GpuResources.h"

namespace vorlane {
namespace {

/// Refuses pictures that no device could hold, before their header makes us allocate for them.
constexpr unsigned kMaxSide = 8192;

/// A libpng image that is released on every path.
struct PngImage : png_image {
    // libpng checks the version field before it reads anything, and the rest must start at zero.
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    PngImage(const PngImage&) = delete;
    ~PngImage() { png_image_free(this); }
};

bool FitsADevice(const PngImage& image) {
    return image.width <= kMaxSide && image.height <= kMaxSide;
}

/// Decodes into `pixels`, which must hold the whole picture as RGBA, bottom row first.
bool Decode(PngImage& image, std::uint8_t* pixels) {
    image.format = PNG_FORMAT_RGBA;
    // A negative stride makes libpng write the picture's top row last, although `pixels` still
    // points to the start of the buffer. A picture 3 pixels wide gives -12.
    const auto bottomUpStride = -static_cast<png_int_32>(image.width * 4);
    return png_image_finish_read(&image, nullptr, pixels, bottomUpStride, nullptr) != 0;
}

// Expects an image whose header has been read. The size is checked before the texture allocates
// its pixels, and a failed decode discards the half-filled texture.
std::shared_ptr<Texture> FinishReading(PngImage& image) {
    if (!FitsADevice(image)) return nullptr;
    auto texture = std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!Decode(image, texture->EditBytes().data())) return nullptr;
    return texture;
}

// The first stamp is 1, so 0 is never given out. Relaxed order is enough, because the numbers need
// only differ.
std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Texture::Texture(int width, int height, Format format)
    : width(width), height(height), format(format), stamp(NextStamp()) {
    if (width < 1 || height < 1) throw std::invalid_argument("A texture needs at least one pixel");
    // Widening the first factor makes the whole product std::size_t: 32768 x 32768 x 4 would
    // overflow an int.
    bytes.resize(static_cast<std::size_t>(width) * height * BytesPerPixel());
}

// Leaves `bytes` empty, so the creator must set a file or a source for RestoreBytes to fill it
// from.
Texture::Texture(int width, int height, Format format, Unfilled)
    : width(width), height(height), format(format), stamp(NextStamp()) {
    if (width < 1 || height < 1) throw std::invalid_argument("A texture needs at least one pixel");
}

namespace {

std::atomic<std::uint64_t>& Destroyed() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

}  // namespace

Texture::~Texture() {
    // The members still exist while the destructor's body runs, so the device handles can be read
    // here.
    GpuResources::Forget(*this);
    Destroyed().fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Texture::DestroyedCount() {
    return Destroyed().load(std::memory_order_relaxed);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file) {
    PngImage image;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return nullptr;
    // Where no picture is made, only what reads the pixels decodes them, when it first does, as after they were let go:
    // the title's pictures would be decoded for nobody.
    std::shared_ptr<Texture> texture;
    // Only the header has been read at this point, so damaged pixel data shows up later, in
    // RestoreBytes. A picture that is too large takes the other branch, which returns null.
    if (!FrameLoop::PicturesMade() && FitsADevice(image)) {
        texture.reset(
            new Texture(static_cast<int>(image.width), static_cast<int>(image.height), Format::Rgba, Unfilled{}));
    } else {
        texture = FinishReading(image);
    }
    if (texture) {
        texture->name = file.stem().string();
        // Must follow the decoding, since EditBytes detaches the texture and would clear the file.
        // From here on Uploaded may let the pixels go.
        texture->file = file;
    }
    return texture;
}

// No file is remembered, so these pixels stay in memory after the upload.
std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> png) {
    PngImage image;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return nullptr;
    return FinishReading(image);
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    // The static's initialiser registers the provider once, on the first call.
    [[maybe_unused]] static const bool provided = [] {
        Resources::AddProvider<Texture>("", [](std::string_view wanted) {
            const auto file =
                Resources::Locate(wanted.ends_with(".png") ? std::string(wanted) : std::string(wanted) + ".png");
            return file ? LoadPng(*file) : nullptr;
        });
        return true;
    }();
    return Resources::Load<Texture>(path);
}

bool Texture::ReadPngInto(const std::filesystem::path& file, int width, int height, std::uint8_t* bottomRow,
                          int rowBytes) {
    PngImage image;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    if (image.width != static_cast<unsigned>(width) || image.height != static_cast<unsigned>(height)) return false;
    // Rows closer together than their own length would overwrite each other. A picture 64 wide
    // needs at least 256, and inside an atlas 256 wide it passes 1024.
    if (rowBytes < width * 4) return false;
    image.format = PNG_FORMAT_RGBA;
    return png_image_finish_read(&image, nullptr, bottomRow, -rowBytes, nullptr) != 0;
}

std::shared_ptr<Texture> Texture::FromSource(int width, int height, Format format, Source source) {
    std::shared_ptr<Texture> texture(new Texture(width, height, format, Unfilled{}));
    texture->source = std::move(source);
    // `source` has not run yet; marking every row makes the whole picture due for upload.
    texture->MarkRows(0, height);
    return texture;
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, Format format, Source paint) {
    if (!FrameLoop::PicturesMade()) return FromSource(width, height, format, std::move(paint));
    auto texture = std::make_shared<Texture>(width, height, format);
    // `paint` runs once and is not stored, so the result is not restorable and keeps its pixels.
    paint(texture->EditBytes());
    return texture;
}

void Texture::SourceChanged(int x, int y, int regionWidth, int regionHeight, std::span<const std::uint8_t> rows) {
    if (regionWidth < 1 || regionHeight < 1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(regionWidth) * BytesPerPixel();
    // Subtracting from the size, rather than adding to `x`, cannot overflow once `x` is known not
    // to be negative.
    if (x < 0 || y < 0 || regionWidth > width - x || regionHeight > height - y ||
        rows.size() < rowBytes * regionHeight) {
        throw std::out_of_range("The region does not fit texture " + name);
    }
    // Pixels in memory are patched in place without Detach, so the source stays and must already
    // give the new rows itself.
    if (!bytes.empty()) {
        for (int row = 0; row < regionHeight; ++row) {
            std::memcpy(&bytes[OffsetOf(x, y + row)], &rows[row * rowBytes], rowBytes);
        }
        MarkRows(y, y + regionHeight);
    } else if (OnDevice()) {
        // The rows are copied, since the caller's span need not outlive this call.
        sourceRegions.push_back(
            {x, y, regionWidth, regionHeight, {rows.begin(), rows.begin() + rowBytes * regionHeight}});
    }
    // Otherwise the device has no copy yet, and the source gives the whole picture when it is next drawn.
}

bool Texture::SavePng(const std::filesystem::path& file) const {
    PngImage image;
    image.width = width;
    image.height = height;
    image.format = format == Format::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Must come before `bytes.data()` is taken, as the pixels may have been let go.
    RestoreBytes();
    return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), -width * BytesPerPixel(), nullptr) != 0;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto white = [] {
        auto texture = std::make_shared<Texture>(1, 1);
        texture->name = "White";
        texture->Fill(Color::White);
        return texture;
    }();
    return white;
}

std::span<const std::uint8_t> Texture::Bytes() const {
    RestoreBytes();
    return bytes;
}

void Texture::ReadBytes(const std::function<void(std::span<const std::uint8_t>)>& read) const {
    // Asked first, because RestoreBytes fills `bytes` and would hide that they had been let go.
    const bool held = HoldsBytes();
    RestoreBytes();
    // A file that could not be read again leaves blank pixels, which are not the device's.
    if (!held && !Restorable()) {
        read({});
        return;
    }
    read(bytes);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The span handed to `read` ends here.
    if (!held) std::vector<std::uint8_t>().swap(bytes);
}

Color32 Texture::GetPixel(int x, int y) const {
    RestoreBytes();
    const std::uint8_t* pixel = &bytes[OffsetOf(x, y)];
    if (format == Format::Alpha) return {255, 255, 255, pixel[0]};
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    Detach();
    // Taken after Detach, which may have to allocate `bytes`.
    std::uint8_t* pixel = &bytes[OffsetOf(x, y)];
    if (format == Format::Alpha) {
        *pixel = color.a;
    } else {
        std::memcpy(pixel, &color, sizeof color);
    }
    MarkRows(y, y + 1);
}

void Texture::Fill(Color32 color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) SetPixel(x, y, color);
    }
}

void Texture::SetRegion(int x, int y, int regionWidth, int regionHeight, std::span<const std::uint8_t> source) {
    if (regionWidth < 1 || regionHeight < 1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(regionWidth) * BytesPerPixel();
    // A negative `x` or `y` is refused by OffsetOf at the first row, before anything is copied.
    if (regionWidth > width - x || regionHeight > height - y || source.size() < rowBytes * regionHeight) {
        throw std::out_of_range("The region does not fit texture " + name);
    }
    Detach();
    for (int row = 0; row < regionHeight; ++row) {
        std::memcpy(&bytes[OffsetOf(x, y + row)], &source[row * rowBytes], rowBytes);
    }
    MarkRows(y, y + regionHeight);
}

std::span<std::uint8_t> Texture::EditBytes() {
    Detach();
    // The rows are marked before the caller writes, so writes made through the span after a later
    // upload need another call.
    MarkRows(0, height);
    return bytes;
}

std::size_t Texture::OffsetOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("Pixel outside texture " + name);
    // In an RGBA texture 10 wide, pixel (3, 2) lies at (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * width + x) * BytesPerPixel();
}

void Texture::MarkRows(int first, int end) {
    // One half-open range covers all changes, and it is empty when begin is not below end. Marking
    // 2 to 5 and then 8 to 9 gives 2 to 9, so the untouched rows between are included.
    dirtyBegin = dirtyBegin < dirtyEnd ? std::min(dirtyBegin, first) : first;
    dirtyEnd = std::max(dirtyEnd, end);
}

void Texture::RestoreBytes() const {
    if (!bytes.empty()) return;
    bytes.resize(static_cast<std::size_t>(width) * height * BytesPerPixel());
    if (source) {
        source(bytes);
        return;
    }
    PngImage image;
    // The file may have changed since it was loaded. Its size must be compared before Decode,
    // which writes as many bytes as the file's header calls for into a buffer made for this
    // texture.
    const bool read = png_image_begin_read_from_file(&image, file.c_str()) &&
                      image.width == static_cast<unsigned>(width) && image.height == static_cast<unsigned>(height) &&
                      format == Format::Rgba && Decode(image, bytes.data());
    if (!read) {
        // Blank from now on, rather than read again at every use.
        Log::Error("[Texture] {0} could not be read again from {1}", name, file.string());
        std::ranges::fill(bytes, std::uint8_t{0});
        // Without a file the texture is no longer restorable, so Uploaded keeps the blank pixels
        // and the failed read is not repeated.
        file.clear();
    }
}

void Texture::Uploaded() const {
    // Only pixels that a file or a source can give again are let go.
    if (Restorable()) std::vector<std::uint8_t>().swap(bytes);
}

void Texture::Detach() const {
    // Has to come first: once the file and source are cleared, pixels that were let go could not
    // be fetched.
    RestoreBytes();
    file.clear();
    source = nullptr;
    sourceRegions.clear();
    stamp = NextStamp();
}

}  // namespace vorlane
