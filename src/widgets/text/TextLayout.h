#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/text/Fonts.h"
#include "widgets/text/Markup.h"

namespace vorlane {

/// The room that a text is laid out in, in design units.
struct TextBox {
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    float width = kUnlimited;
    float height = kUnlimited;
    int fontSize = 24;
    int maxLines = 0;  ///< 0: any number.
    float lineSpacing = 0;
    float letterSpacing = 0;
};

/// A shaped text broken into lines. Shaping happens once; wrapping it again at another size is cheap.
///
/// A line is as high as the font size, and following lines add a gap of a quarter of it plus the box's line spacing.
class TextLayout {
public:
    /// The glyphs [begin, end), without the blanks at which the line was wrapped.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;
    };

    void SetText(std::string_view text, bool withMarkup);

    /// Breaks the text into as many lines as the box holds, but at least one.
    /// Returns whether all of it fits without splitting a word.
    bool Wrap(const TextBox& room);

    /// Wraps at the largest font size, from the box's down to `minFontSize`, at which the text fits.
    void ShrinkToFit(TextBox room, int minFontSize);

    const StyledText& Text() const { return text; }
    const std::vector<ShapedGlyph>& Glyphs() const { return glyphs; }
    const std::vector<Line>& Lines() const { return lines; }
    int FontSize() const { return box.fontSize; }
    float Width() const;
    float Height() const { return HeightOf(lines.size()); }
    /// From one baseline to the next.
    float LineAdvance() const;
    float AdvanceOf(const ShapedGlyph& glyph) const;
    /// Whether the box had no room for the end of the text.
    bool IsCut() const { return cut; }

private:
    /// What may happen between a glyph and the one before it. `InsideKeptWord` lies inside a word that the script's
    /// rules would break but that is kept whole, such as a katakana word: where a word must be split anyway, it is
    /// split there first, before it is split where the rules forbid. `InsidePhrase` lies inside a Japanese phrase, a
    /// word with the kana that end it ("クリアする", "開放されます。"): a line breaks there only where no phrase
    /// ends on it, as Japanese breaks between any two characters, but reads better whole.
    enum class Break : std::uint8_t { Never, InsideWord, InsideKeptWord, InsidePhrase, Allowed };

    void ShapeParagraphs();
    void FindBreaks();
    float HeightOf(std::size_t lineCount) const;
    bool HasRoomForLine() const;
    char FirstByteOf(std::size_t glyph) const { return text.plain[glyphs[glyph].byte]; }
    /// Adds the line that starts at glyph `begin`, and returns where the next one starts.
    std::size_t TakeLine(std::size_t begin);
    void AddLine(std::size_t begin, std::size_t end);
    Line LineOf(std::size_t begin, std::size_t end) const;
    /// Whether the line ends a paragraph of Japanese that the line before it wrapped.
    bool IsJapaneseParagraphEnd(std::size_t line) const;
    /// Lengthens a Japanese paragraph's last line of one or two characters from the end of the line above.
    void GiveToShortLastLine(std::size_t line);
    /// Gives a Devanagari paragraph's last line of one short word the last word of the line above.
    void PullWordToLoneLastWord(std::size_t line);

    StyledText text;
    std::vector<ShapedGlyph> glyphs;
    std::vector<Break> breaks;  ///< One for each glyph.
    std::vector<Line> lines;
    TextBox box;
    bool cut = false;
    bool splitWord = false;
    /// Whether a kept word, such as a katakana word, may be broken as its script's rules allow.
    bool breaksKeptWords = false;
};

}  // namespace vorlane
