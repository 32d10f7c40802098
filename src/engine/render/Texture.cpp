#include "engine/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/Resources.h"

namespace vorlane {
namespace {

/// Refuses pictures that no device could hold, before their header makes us allocate for them.
constexpr unsigned kMaxSide = 8192;

/// A libpng image that is released on every path.
struct PngImage : png_image {
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    PngImage(const PngImage&) = delete;
    ~PngImage() { png_image_free(this); }
};

std::shared_ptr<Texture> FinishReading(PngImage& image) {
    if (image.width > kMaxSide || image.height > kMaxSide) return nullptr;
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
    const int bottomUpStride = -texture->Width() * 4;
    if (!png_image_finish_read(&image, nullptr, texture->EditBytes().data(), bottomUpStride, nullptr)) return nullptr;
    return texture;
}

}  // namespace

Texture::Texture(int width, int height, Format format) : width(width), height(height), format(format) {
    if (width < 1 || height < 1) throw std::invalid_argument("A texture needs at least one pixel");
    bytes.resize(static_cast<std::size_t>(width) * height * BytesPerPixel());
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file) {
    PngImage image;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return nullptr;
    auto texture = FinishReading(image);
    if (texture) texture->name = file.stem().string();
    return texture;
}

std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> png) {
    PngImage image;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return nullptr;
    return FinishReading(image);
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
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

bool Texture::SavePng(const std::filesystem::path& file) const {
    PngImage image;
    image.width = width;
    image.height = height;
    image.format = format == Format::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
    image.flags = PNG_IMAGE_FLAG_FAST;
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

Color32 Texture::GetPixel(int x, int y) const {
    const std::uint8_t* pixel = &bytes[OffsetOf(x, y)];
    if (format == Format::Alpha) return {255, 255, 255, pixel[0]};
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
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
    if (regionWidth > width - x || regionHeight > height - y || source.size() < rowBytes * regionHeight) {
        throw std::out_of_range("The region does not fit texture " + name);
    }
    for (int row = 0; row < regionHeight; ++row) {
        std::memcpy(&bytes[OffsetOf(x, y + row)], &source[row * rowBytes], rowBytes);
    }
    MarkRows(y, y + regionHeight);
}

std::span<std::uint8_t> Texture::EditBytes() {
    MarkRows(0, height);
    return bytes;
}

std::size_t Texture::OffsetOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("Pixel outside texture " + name);
    return (static_cast<std::size_t>(y) * width + x) * BytesPerPixel();
}

void Texture::MarkRows(int first, int end) {
    dirtyBegin = dirtyBegin < dirtyEnd ? std::min(dirtyBegin, first) : first;
    dirtyEnd = std::max(dirtyEnd, end);
}

}  // namespace vorlane
