#include "widgets/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

/// A page is as wide as the device's pictures commonly go and half as high: a session in a Latin script fills a few
/// of its rows, and one whose texts need more glyphs starts another page.
constexpr int kPageWidth = 2048;
constexpr int kPageHeight = 1024;
constexpr int kGap = 1;

}  // namespace

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(GlyphId id) {
    const std::uint32_t key = static_cast<std::uint32_t>(id.face) << 16 | id.index;
    if (const auto found = entries.find(key); found != entries.end()) return found->second;
    return entries.emplace(key, Pack(Fonts::Rasterize(id))).first->second;
}

GlyphAtlas::Entry GlyphAtlas::Pack(const GlyphField& field) {
    if (field.pixels.empty()) return {};

    if (rowX + field.width > kPageWidth) {
        rowY += rowHeight + kGap;
        rowX = rowHeight = 0;
    }
    if (pages.empty() || rowY + field.height > kPageHeight) {
        pages.push_back(std::make_shared<Texture>(kPageWidth, kPageHeight, Texture::Format::Alpha));
        rowX = rowY = rowHeight = 0;
    }
    pages.back()->SetRegion(rowX, rowY, field.width, field.height, field.pixels);

    // The field's top row went in first, so v runs downwards.
    const Vec2 size(field.width, field.height);
    const auto across = [](Vec2 pixels) {
        return Vec2(pixels.x / static_cast<float>(kPageWidth), pixels.y / static_cast<float>(kPageHeight));
    };
    const Vec2 first = across(Vec2(rowX, rowY));
    const Vec2 last = first + across(size);
    const Vec2 corner(field.left, field.top - field.height);
    constexpr auto kEm = static_cast<float>(GlyphField::kPixelsPerEm);

    rowX += field.width + kGap;
    rowHeight = std::max(rowHeight, field.height);
    return {.page = pages.back().get(),
            .uv = {{first.x, last.y}, {last.x, first.y}},
            .box = {corner / kEm, (corner + size) / kEm}};
}

}  // namespace vorlane
