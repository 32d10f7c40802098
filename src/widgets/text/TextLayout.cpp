#include "widgets/text/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "base/Unicode.h"

namespace vorlane {
namespace {

constexpr float kLineGapEms = 0.25f;
constexpr float kTolerance = 0.01f;

icu::BreakIterator& LineBreaker() {
    static const std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) throw std::runtime_error("The line breaking rules are missing");
        return made;
    }();
    return *breaker;
}

bool IsHangulAt(std::string_view text, std::size_t byte) {
    UChar32 character = 0;
    U8_GET(reinterpret_cast<const std::uint8_t*>(text.data()), 0, static_cast<std::int32_t>(byte),
           static_cast<std::int32_t>(text.size()), character);
    return IsHangulSyllable(static_cast<char32_t>(character));
}

/// Unicode allows a break at any Korean syllable, but Korean reads better wrapped at its spaces.
bool IsInsideKoreanWord(std::string_view text, std::size_t byte) {
    return text[byte - 1] != ' ' && (IsHangulAt(text, byte - 1) || IsHangulAt(text, byte));
}

}  // namespace

void TextLayout::SetText(std::string_view source, bool withMarkup) {
    text = withMarkup ? Markup::Parse(source) : StyledText{.plain = std::string(source)};
    breaks.clear();
    lines.clear();
    ShapeParagraphs();
}

void TextLayout::ShapeParagraphs() {
    glyphs.clear();
    const std::string& plain = text.plain;
    std::size_t begin = 0;
    while (begin < plain.size()) {
        const std::size_t end = std::min(plain.find_first_of("\r\n", begin), plain.size());
        Fonts::Shape(plain, begin, end, glyphs);
        // A line feed stays in the glyphs as a marker that is never part of a line.
        if (end < plain.size() && plain[end] == '\n') glyphs.push_back({.byte = static_cast<std::uint32_t>(end)});
        begin = end + 1;
    }
}

void TextLayout::FindBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUTextPointer utf8(
        utext_openUTF8(nullptr, text.plain.data(), static_cast<std::int64_t>(text.plain.size()), &status));
    icu::BreakIterator& breaker = LineBreaker();
    breaker.setText(utf8.getAlias(), status);

    breaks.assign(glyphs.size(), Break::Never);
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        const std::uint32_t byte = glyphs[i].byte;
        if (byte <= glyphs[i - 1].byte) continue;
        const bool allowed =
            breaker.isBoundary(static_cast<std::int32_t>(byte)) && !IsInsideKoreanWord(text.plain, byte);
        breaks[i] = allowed ? Break::Allowed : Break::InsideWord;
    }
}

bool TextLayout::Wrap(const TextBox& room) {
    box = room;
    lines.clear();
    splitWord = false;

    std::size_t next = 0;
    while (next < glyphs.size() && HasRoomForLine()) next = TakeLine(next);
    cut = next < glyphs.size();
    return !cut && !splitWord && Height() <= box.height + kTolerance && Width() <= box.width + kTolerance;
}

void TextLayout::ShrinkToFit(TextBox room, int minFontSize) {
    const float spacingPerEm = room.fontSize > 0 ? room.lineSpacing / static_cast<float>(room.fontSize) : 0;
    while (!Wrap(room) && room.fontSize > minFontSize) {
        --room.fontSize;
        // Kept whole, a tight spacing would lay the smaller lines over each other.
        room.lineSpacing = spacingPerEm * static_cast<float>(room.fontSize);
    }
}

bool TextLayout::HasRoomForLine() const {
    if (lines.empty()) return true;
    if (box.maxLines > 0 && std::ssize(lines) >= box.maxLines) return false;
    return HeightOf(lines.size() + 1) <= box.height + kTolerance;
}

std::size_t TextLayout::TakeLine(std::size_t begin) {
    std::size_t end = begin;
    for (float width = 0; end < glyphs.size() && FirstByteOf(end) != '\n'; ++end) {
        width += AdvanceOf(glyphs[end]);
        if (width > box.width + kTolerance && FirstByteOf(end) != ' ' && end > begin) break;
    }
    if (end == glyphs.size() || FirstByteOf(end) == '\n') {
        AddLine(begin, end);
        return end + 1;
    }

    // Most texts fit on their line, so the break rules are only consulted now.
    if (breaks.empty()) FindBreaks();
    std::size_t wrapAt = end;
    while (wrapAt > begin && breaks[wrapAt] != Break::Allowed) --wrapAt;
    if (wrapAt == begin) {
        splitWord = true;
        wrapAt = end;
        while (wrapAt > begin + 1 && breaks[wrapAt] == Break::Never) --wrapAt;
    }
    end = wrapAt;
    while (end > begin && FirstByteOf(end - 1) == ' ') --end;
    AddLine(begin, end);
    return wrapAt;
}

void TextLayout::AddLine(std::size_t begin, std::size_t end) {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) width += AdvanceOf(glyphs[i]);
    // Blanks at a paragraph's end may hang over the edge; only a lone glyph can truly be too wide.
    if (end > begin + 1) width = std::min(width, box.width);
    lines.push_back({begin, end, width});
}

float TextLayout::Width() const {
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    return widest;
}

float TextLayout::HeightOf(std::size_t lineCount) const {
    if (lineCount == 0) return 0;
    return static_cast<float>(box.fontSize) + static_cast<float>(lineCount - 1) * LineAdvance();
}

float TextLayout::LineAdvance() const {
    return static_cast<float>(box.fontSize) * (1 + kLineGapEms) + box.lineSpacing;
}

float TextLayout::AdvanceOf(const ShapedGlyph& glyph) const {
    return glyph.advance > 0 ? glyph.advance * static_cast<float>(box.fontSize) + box.letterSpacing : 0;
}

}  // namespace vorlane
