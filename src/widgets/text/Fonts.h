#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane {

/// Names one glyph of one typeface.
struct GlyphId {
    std::uint16_t face = 0;
    std::uint16_t index = 0;
};

/// A glyph as shaping chose it. Lengths are in ems, so one shaping serves every font size.
struct ShapedGlyph {
    GlyphId id;
    std::uint32_t byte = 0;  ///< Where its cluster starts in the text.
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// A glyph's signed distance field: 128 on the outline, more inside; the top row comes first.
struct GlyphField {
    static constexpr int kPixelsPerEm = 48;
    static constexpr int kSpread = 8;  ///< Pixels from the outline to the values 0 and 255.

    int width = 0;
    int height = 0;
    int left = 0;  ///< From the pen to the left column.
    int top = 0;   ///< From the baseline up to the top row.
    std::vector<std::uint8_t> pixels;
};

/// The typefaces of all labels. Each character comes from the first face that has it; faces load on first need.
namespace Fonts {

/// The regional forms in which Chinese characters are drawn.
enum class HanStyle { Korean, Japanese, SimplifiedChinese, TraditionalChinese };

/// Applies to texts shaped from now on.
void SetHanStyle(HanStyle style);
HanStyle CurrentHanStyle();

/// Shapes the bytes [begin, end) of a UTF-8 text and appends their glyphs.
void Shape(std::string_view text, std::size_t begin, std::size_t end, std::vector<ShapedGlyph>& glyphs);

/// Whether any face can draw the character.
bool Covers(char32_t character);

GlyphField Rasterize(GlyphId id);

}  // namespace Fonts
}  // namespace vorlane
