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
/// A katakana word is kept whole on its line only while the text then still reads at the theme's least size; below it
/// the word breaks as Japanese allows, never before a small kana or the long vowel mark.
constexpr int kLeastSizeKeepingWords = 16;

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

/// Japanese breaks between phrases, each a word with the particles and endings that follow it, where it reads best.
icu::BreakIterator& PhraseBreaker() {
    static const std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale("ja", "", "", "lw=phrase"), status));
        if (U_FAILURE(status)) throw std::runtime_error("The Japanese phrase rules are missing");
        return made;
    }();
    return *breaker;
}

char32_t CharacterAt(std::string_view text, std::size_t byte) {
    UChar32 character = 0;
    U8_GET(reinterpret_cast<const std::uint8_t*>(text.data()), 0, static_cast<std::int32_t>(byte),
           static_cast<std::int32_t>(text.size()), character);
    return static_cast<char32_t>(character);
}

bool IsHangulAt(std::string_view text, std::size_t byte) {
    return IsHangulSyllable(CharacterAt(text, byte));
}

/// Unicode allows a break at any Korean syllable, but Korean reads better wrapped at its spaces.
bool IsInsideKoreanWord(std::string_view text, std::size_t byte) {
    return text[byte - 1] != ' ' && (IsHangulAt(text, byte - 1) || IsHangulAt(text, byte));
}

/// A letter of a katakana word, its long vowel mark and small letters too, full or half width; the middle dot, which
/// parts two words, is none.
bool IsKatakanaLetter(char32_t character) {
    return (character >= U'\u30A1' && character <= U'\u30FF' && character != U'\u30FB') ||
           (character >= U'\u31F0' && character <= U'\u31FF') || (character >= U'\uFF66' && character <= U'\uFF9F');
}

/// Japanese wraps between any two kana, but a katakana word is a loanword or a name that reads as one: it stays whole
/// on its line, as a word of spaced scripts does.
bool IsInsideKatakanaWord(std::string_view text, std::size_t byte) {
    // The byte before the boundary belongs to the character that ends there.
    std::size_t before = byte - 1;
    while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
    return IsKatakanaLetter(CharacterAt(text, before)) && IsKatakanaLetter(CharacterAt(text, byte));
}

bool IsHiragana(char32_t character) {
    return character >= U'\u3041' && character <= U'\u309F';
}

/// Kana, the scripts that tell a Japanese text from a Chinese one: hiragana, katakana and the double hyphen between.
bool IsKana(char32_t character) {
    return IsHiragana(character) || character == U'\u30A0' || IsKatakanaLetter(character);
}

bool IsKanji(char32_t character) {
    return (character >= U'\u3400' && character <= U'\u4DBF') || (character >= U'\u4E00' && character <= U'\u9FFF');
}

/// What a Japanese line is made of: kana, kanji, and the marks that close a sentence or a clause.
bool IsJapaneseCharacter(char32_t character) {
    return IsKana(character) || (character >= U'\u3000' && character <= U'\u303F') ||
           (character >= U'\u3400' && character <= U'\u9FFF') || (character >= U'\uFF01' && character <= U'\uFF65');
}

bool IsDevanagari(char32_t character) {
    return character >= U'\u0900' && character <= U'\u097F';
}

/// Whether the text holds kana, which only Japanese writes.
bool HasKana(std::string_view text) {
    for (std::size_t byte = 0; byte < text.size(); ++byte) {
        // Kana lie in three-byte sequences; a scan of their lead bytes keeps other texts cheap.
        const auto lead = static_cast<unsigned char>(text[byte]);
        if ((lead == 0xE3 || lead == 0xEF) && IsKana(CharacterAt(text, byte))) return true;
    }
    return false;
}

}  // namespace

void TextLayout::SetText(std::string_view source, bool withMarkup) {
    text = withMarkup ? Markup::Parse(source) : StyledText{.plain = std::string(source)};
    breaks.clear();
    lines.clear();
    breaksKeptWords = false;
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

    icu::BreakIterator* phrases = nullptr;
    if (HasKana(text.plain)) {
        phrases = &PhraseBreaker();
        phrases->setText(utf8.getAlias(), status);
    }

    breaks.assign(glyphs.size(), Break::Never);
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        const std::uint32_t byte = glyphs[i].byte;
        if (byte <= glyphs[i - 1].byte) continue;
        if (!breaker.isBoundary(static_cast<std::int32_t>(byte))) {
            breaks[i] = Break::InsideWord;
        } else if (IsInsideKatakanaWord(text.plain, byte)) {
            breaks[i] = Break::InsideKeptWord;
        } else if (IsInsideKoreanWord(text.plain, byte)) {
            breaks[i] = Break::InsideWord;
        } else if (phrases && !phrases->isBoundary(static_cast<std::int32_t>(byte))) {
            breaks[i] = Break::InsidePhrase;
        } else {
            breaks[i] = Break::Allowed;
        }
    }
}

bool TextLayout::Wrap(const TextBox& room) {
    box = room;
    lines.clear();
    splitWord = false;

    std::size_t next = 0;
    while (next < glyphs.size() && HasRoomForLine()) next = TakeLine(next);
    cut = next < glyphs.size();
    for (std::size_t line = 1; line < lines.size(); ++line) {
        GiveToShortLastLine(line);
        PullWordToLoneLastWord(line);
    }
    return !cut && !splitWord && Height() <= box.height + kTolerance && Width() <= box.width + kTolerance;
}

void TextLayout::ShrinkToFit(TextBox room, int minFontSize) {
    const float spacingPerEm = room.fontSize > 0 ? room.lineSpacing / static_cast<float>(room.fontSize) : 0;
    const auto shrink = [&](TextBox at, int least) {
        bool fits = Wrap(at);
        while (!fits && at.fontSize > least) {
            --at.fontSize;
            // Kept whole, a tight spacing would lay the smaller lines over each other.
            at.lineSpacing = spacingPerEm * static_cast<float>(at.fontSize);
            fits = Wrap(at);
        }
        return fits;
    };
    breaksKeptWords = false;
    const int keepingWords = std::max(minFontSize, std::min(room.fontSize, kLeastSizeKeepingWords));
    if (shrink(room, keepingWords) || keepingWords <= minFontSize) return;
    if (std::ranges::find(breaks, Break::InsideKeptWord) != breaks.end()) {
        // From the full size again, as the words' breaks may let the text fit larger.
        breaksKeptWords = true;
        shrink(room, minFontSize);
        return;
    }
    room.fontSize = keepingWords - 1;
    room.lineSpacing = spacingPerEm * static_cast<float>(room.fontSize);
    shrink(room, minFontSize);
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
    const auto allowed = [&](Break at) {
        return at == Break::Allowed || (breaksKeptWords && at == Break::InsideKeptWord);
    };
    while (wrapAt > begin && !allowed(breaks[wrapAt])) --wrapAt;
    if (wrapAt == begin) {
        // A phrase longer than the line breaks where its script allows, as Japanese always may.
        wrapAt = end;
        while (wrapAt > begin && breaks[wrapAt] != Break::InsidePhrase) --wrapAt;
    }
    if (wrapAt == begin) {
        splitWord = true;
        wrapAt = end;
        while (wrapAt > begin + 1 && breaks[wrapAt] != Break::InsideKeptWord) --wrapAt;
        if (breaks[wrapAt] != Break::InsideKeptWord) {
            wrapAt = end;
            while (wrapAt > begin + 1 && breaks[wrapAt] == Break::Never) --wrapAt;
        }
    }
    end = wrapAt;
    while (end > begin && FirstByteOf(end - 1) == ' ') --end;
    AddLine(begin, end);
    return wrapAt;
}

bool TextLayout::IsJapaneseParagraphEnd(std::size_t line) const {
    const Line& last = lines[line];
    const bool endsParagraph = last.end == glyphs.size() || FirstByteOf(last.end) == '\n';
    // The line before must have been wrapped, not ended by a line feed.
    if (!endsParagraph || last.begin == 0 || FirstByteOf(last.begin - 1) == '\n') return false;
    bool hasKana = false;
    for (std::size_t i = lines[line - 1].begin; i < last.end; ++i) {
        const char32_t character = CharacterAt(text.plain, glyphs[i].byte);
        if (!IsJapaneseCharacter(character)) return false;
        hasKana = hasKana || IsKana(character);
    }
    return hasKana;
}

void TextLayout::GiveToShortLastLine(std::size_t line) {
    // Japanese does not leave one or two characters alone at a paragraph's end ("す。"): the line above gives them
    // the end of its own, at the latest place where its rules let it break, so that the lines stay as many and as
    // wide as they were and the label's size does not change.
    constexpr std::size_t kLeastLastLine = 3;
    constexpr std::size_t kLeastLineAbove = kLeastLastLine;
    const Line& last = lines[line];
    const Line& above = lines[line - 1];
    if (last.end - last.begin >= kLeastLastLine || !IsJapaneseParagraphEnd(line)) return;
    if (breaks.empty()) FindBreaks();
    const auto allowed = [&](Break at) {
        return at == Break::Allowed || (breaksKeptWords && at == Break::InsideKeptWord);
    };
    for (std::size_t at = last.end - kLeastLastLine; at >= above.begin + kLeastLineAbove; --at) {
        if (!allowed(breaks[at])) continue;
        // The kana that end a word stay with the kanji that begins it: "出ます。", not "ます。".
        const auto characterAt = [&](std::size_t glyph) { return CharacterAt(text.plain, glyphs[glyph].byte); };
        if (IsHiragana(characterAt(at)) && IsKanji(characterAt(at - 1)) && at - 1 >= above.begin + kLeastLineAbove &&
            allowed(breaks[at - 1])) {
            --at;
        }
        const Line given = LineOf(at, last.end);
        if (given.width > box.width + kTolerance) return;
        lines[line - 1] = LineOf(above.begin, at);
        lines[line] = given;
        return;
    }
}

void TextLayout::PullWordToLoneLastWord(std::size_t line) {
    // Hindi, as other scripts that part words by spaces, does not end a paragraph on one short word alone ("करें।"):
    // the line above gives it its own last word, where both still fit, so that the lines stay as many.
    constexpr float kShortShareOfLine = 1.0f / 3;
    const Line& last = lines[line];
    const Line& above = lines[line - 1];
    const bool endsParagraph = last.end == glyphs.size() || FirstByteOf(last.end) == '\n';
    if (!endsParagraph || last.begin == 0 || FirstByteOf(last.begin - 1) == '\n' || last.end <= last.begin) return;
    if (last.width >= box.width * kShortShareOfLine) return;
    bool devanagari = false;
    for (std::size_t i = last.begin; i < last.end; ++i) {
        devanagari = devanagari || IsDevanagari(CharacterAt(text.plain, glyphs[i].byte));
    }
    if (!devanagari) return;
    if (breaks.empty()) FindBreaks();
    for (std::size_t i = last.begin + 1; i < last.end; ++i) {
        if (breaks[i] == Break::Allowed) return;
    }
    std::size_t at = last.begin - 1;
    while (at > above.begin && breaks[at] != Break::Allowed) --at;
    if (at <= above.begin) return;
    std::size_t aboveEnd = at;
    while (aboveEnd > above.begin && FirstByteOf(aboveEnd - 1) == ' ') --aboveEnd;
    if (aboveEnd == above.begin) return;
    const Line given = LineOf(at, last.end);
    if (given.width > box.width + kTolerance) return;
    lines[line - 1] = LineOf(above.begin, aboveEnd);
    lines[line] = given;
}

TextLayout::Line TextLayout::LineOf(std::size_t begin, std::size_t end) const {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) width += AdvanceOf(glyphs[i]);
    // Blanks at a paragraph's end may hang over the edge; only a lone glyph can truly be too wide.
    if (end > begin + 1) width = std::min(width, box.width);
    return {begin, end, width};
}

void TextLayout::AddLine(std::size_t begin, std::size_t end) {
    lines.push_back(LineOf(begin, end));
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
