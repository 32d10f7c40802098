#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "widgets/text/Fonts.h"

namespace vorlane {

/// The distance fields of every glyph drawn so far, packed in rows. One field serves all font and window sizes.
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
    Entry Pack(const GlyphField& field);

    std::unordered_map<std::uint32_t, Entry> entries;
    std::vector<std::shared_ptr<Texture>> pages;
    int rowX = 0;
    int rowY = 0;
    int rowHeight = 0;
};

}  // namespace vorlane
