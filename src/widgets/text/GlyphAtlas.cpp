#include "widgets/text/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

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

void GlyphAtlas::StartPage() {
    auto fields = std::make_shared<std::vector<Placed>>();
    // The whole page, as the fields lie on it: each from its row y on, its top row first.
    auto page =
        Texture::FromSource(kPageWidth, kPageHeight, Texture::Format::Alpha, [fields](std::span<std::uint8_t> bytes) {
            std::ranges::fill(bytes, std::uint8_t{0});
            for (const Placed& placed : *fields) {
                for (int row = 0; row < placed.height; ++row) {
                    std::ranges::copy_n(placed.pixels.begin() + std::ptrdiff_t{row} * placed.width, placed.width,
                                        bytes.begin() + (std::ptrdiff_t{placed.y} + row) * kPageWidth + placed.x);
                }
            }
        });
    page->name = "Glyphs " + std::to_string(pages.size());
    pages.push_back({std::move(page), std::move(fields)});
    rowX = rowY = rowHeight = 0;
}

GlyphAtlas::Entry GlyphAtlas::Pack(GlyphField field) {
    if (field.pixels.empty()) return {};

    if (rowX + field.width > kPageWidth) {
        rowY += rowHeight + kGap;
        rowX = rowHeight = 0;
    }
    if (pages.empty() || rowY + field.height > kPageHeight) StartPage();
    Page& page = pages.back();
    page.texture->SourceChanged(rowX, rowY, field.width, field.height, field.pixels);
    page.fields->push_back({rowX, rowY, field.width, field.height, std::move(field.pixels)});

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
    return {.page = page.texture.get(),
            .uv = {{first.x, last.y}, {last.x, first.y}},
            .box = {corner / kEm, (corner + size) / kEm}};
}

}  // namespace vorlane
