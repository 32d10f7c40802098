#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "widgets/text/Fonts.h"

namespace vorlane {

/// The distance fields of every glyph drawn so far, packed in rows. One field serves all font and window sizes.
///
/// A page's pictures live on the device: here each page keeps only its glyphs' fields, which give the page's pixels
/// again when the device wants them whole, and the device is handed each new glyph alone.
class GlyphAtlas {
public:
    struct Entry {
        const Texture* page = nullptr;  ///< Null for a blank.
        Box2D uv;
        Box2D box;  ///< In ems, from the pen on the baseline.
    };

    static GlyphAtlas& Get();

    /// Rasterises the glyph on first use.
    const Entry& Find(GlyphId id);

private:
    /// A field where it lies on its page, its rows tightly packed with the top row first, as rasterised.
    struct Placed {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<std::vector<Placed>> fields;
    };

    Entry Pack(GlyphField field);
    void StartPage();

    std::unordered_map<std::uint32_t, Entry> entries;
    std::vector<Page> pages;
    int rowX = 0;
    int rowY = 0;
    int rowHeight = 0;
};

}  // namespace vorlane
