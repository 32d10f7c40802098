/*
 * Converts marked-up help text into a label's colour and link tags, and offers helpers that insert
 * the control-character marks. Apply works line by line: ColourLine first colours what depends on
 * the line's shape, such as titles, quotes, bullet keys and results, then Marks replaces the
 * tokens for links, caps, values and emphasis and pulls trailing punctuation into the colour.
 * Strip takes the marks out instead. The replacing helpers copy the text before a match, cut it
 * off the view and leave an incomplete mark as it stands.
 */
#include "game/content/hero/HelpTextColor.h"

#include <optional>
#include <vector>

#include "base/Format.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane {
namespace {

using Help = HelpTextColor;

constexpr std::size_t kNone = std::string_view::npos;
// Counted in code points, so 40 Hangul syllables fit although they take 120 bytes.
constexpr std::size_t kLongestQuote = 40;
constexpr std::string_view kCloser = "[-]";
constexpr std::string_view kBullet = "■ ";
constexpr std::u32string_view kOpeningQuotes = U"'‘“„«「『";
constexpr std::u32string_view kClosingQuotes = U"'’”“»」』";  ///< Parallel to the opening ones.
constexpr std::u32string_view kTailPunctuation = U".,;:!?)。、，．）।";

/// A run of bytes.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;

    std::string_view In(std::string_view text) const { return text.substr(begin, end - begin); }
};

std::string Wrap(std::string_view color, std::string_view text) {
    return Concat('[', color, ']', text, kCloser);
}

/// Of the scripts in which an apostrophe can stand inside a word.
bool IsWordCharacter(char32_t c) {
    // Hangul is left out, so a particle written directly after a closing apostrophe does not
    // cancel the quotation.
    return (c < 0x80 && IsLetterOrDigit(c)) || (c >= U'À' && c <= U'ɏ') || (c >= U'Ѐ' && c <= U'ӿ');
}

/// The byte after the mark that closes a quotation whose text starts at `offset`.
std::optional<std::size_t> QuoteEnd(std::string_view text, std::size_t offset, char32_t closing) {
    for (std::size_t length = 0; length <= kLongestQuote && offset < text.size(); ++length) {
        const char32_t c = NextCodePoint(text, offset);
        if (c == U'\n') break;
        if (c == closing) return length > 0 ? std::optional(offset) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<Span> QuotedSpans(std::string_view text) {
    std::vector<Span> spans;
    char32_t previous = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t begin = offset;
        const char32_t c = NextCodePoint(text, offset);
        const bool afterWord = IsWordCharacter(std::exchange(previous, c));
        const std::size_t kind = kOpeningQuotes.find(c);
        const std::optional<std::size_t> end =
            kind == kNone ? std::nullopt : QuoteEnd(text, offset, kClosingQuotes[kind]);
        if (!end) continue;

        std::size_t next = *end;
        const bool beforeWord = next < text.size() && IsWordCharacter(NextCodePoint(text, next));
        // In "'don't go'" the first mark would close at the apostrophe, but a t follows, so it is
        // dropped; the apostrophe itself comes after a word character and is dropped too. Nothing
        // is coloured, rather than a piece of a word.
        if (c == U'\'' && (afterWord || beforeWord)) continue;
        spans.push_back({begin, *end});
        offset = *end;
    }
    return spans;
}

std::string ColourQuotes(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    for (const Span& quote : QuotedSpans(text)) {
        result.append(Span{copied, quote.begin}.In(text)).append(Wrap(Help::KEY, quote.In(text)));
        copied = quote.end;
    }
    return result.append(text.substr(copied));
}

std::string ColourBulletKey(std::string head) {
    const std::size_t bullet = head.find(kBullet);
    if (bullet == kNone || !IsBlank(head.substr(0, bullet))) return head;

    const std::size_t begin = bullet + kBullet.size();
    // npos is the largest value, so min picks whichever colon exists. "■ Attack: up" has its key
    // at bytes 4 to 10 and becomes "■ [FFD966]Attack[-]: up"; TuckPunctuation later draws the
    // colon in.
    std::size_t end = std::min(head.find(':', begin), head.find("：", begin));
    if (end == kNone) end = head.find(" = ", begin);
    if (end == kNone) end = TrimEnd(head).size();
    // Does nothing for a bullet without text, whose trimmed end lies before begin.
    if (end > begin) head.replace(begin, end - begin, Wrap(Help::KEY, Span{begin, end}.In(head)));
    return head;
}

/// Replaces each link token by what `shown(id, text)` gives.
template <class Shown>
std::string ReplaceLinks(std::string_view text, Shown shown) {
    std::string result;
    while (true) {
        const std::size_t open = text.find(Help::LINK_OPEN);
        const std::size_t separator = text.find(Help::LINK_SEP, open);
        const std::size_t close = text.find(Help::LINK_CLOSE, separator);
        // A find that starts at npos returns npos, so this one test catches a missing opener,
        // separator or closer.
        if (close == kNone) return result.append(text);

        result.append(text.substr(0, open));
        result.append(shown(Span{open + 1, separator}.In(text), Span{separator + 1, close}.In(text)));
        text.remove_prefix(close + 1);
    }
}

/// Colours each marked value, together with the signs that touch it.
std::string ColourValues(std::string_view text, char opener, char closer, std::string_view color) {
    std::string result;
    while (true) {
        const std::size_t open = text.find(opener);
        const std::size_t close = text.find(closer, open);
        if (close == kNone) return result.append(text);

        const std::string_view before = text.substr(0, open);
        const std::string_view prefix = before.ends_with("%") ? "%" : before.ends_with("×") ? "×" : "";
        const std::string_view suffix = text.substr(close + 1).starts_with("%") ? "%" : "";
        // The sign goes inside the colour, so it is cut from the plain text here. With VALUE, a
        // marked 12 followed by % gives "[5AB4FF]12%[-]".
        result.append(before.substr(0, before.size() - prefix.size()));
        result.append(Wrap(color, Concat(prefix, Span{open + 1, close}.In(text), suffix)));
        text.remove_prefix(close + 1 + suffix.size());
    }
}

/// Colours what stands between two `mark`s.
std::string ColourPairs(std::string_view text, std::string_view mark, std::string_view color) {
    std::string result;
    while (true) {
        const std::size_t open = text.find(mark);
        // The extra 1 asks for at least one byte between the marks, so "****" stays as it is.
        const std::size_t close = open == kNone ? kNone : text.find(mark, open + mark.size() + 1);
        if (close == kNone) return result.append(text);

        result.append(text.substr(0, open)).append(Wrap(color, Span{open + mark.size(), close}.In(text)));
        text.remove_prefix(close + mark.size());
    }
}

/// Moves punctuation into the coloured span that it follows.
std::string TuckPunctuation(std::string_view text) {
    std::string result;
    for (std::size_t begin = text.find(kCloser); begin != kNone; begin = text.find(kCloser)) {
        Span closers{begin, begin};
        while (text.substr(closers.end).starts_with(kCloser)) closers.end += kCloser.size();

        Span marks{closers.end, closers.end};
        // marks.end follows next only after a match, so it stops before the first other character.
        // "[FFD966]Key[-]." becomes "[FFD966]Key.[-]", and with several closers in a row the
        // punctuation goes inside them all.
        for (std::size_t next = marks.end; next < text.size(); marks.end = next) {
            if (kTailPunctuation.find(NextCodePoint(text, next)) == kNone) break;
        }
        result.append(text.substr(0, begin)).append(marks.In(text)).append(closers.In(text));
        text.remove_prefix(marks.end);
    }
    return result.append(text);
}

std::string Marks(std::string_view line, bool allowLinks) {
    std::string text = ReplaceLinks(line, [allowLinks](std::string_view id, std::string_view shown) {
        return Wrap(Help::KEY, allowLinks ? Concat("[url=", id, "][u]", shown, "[/u][/url]") : std::string(shown));
    });
    text = ColourValues(text, Help::CAP_OPEN, Help::CAP_CLOSE, Help::CAP);
    text = ColourValues(text, Help::VAL_OPEN, Help::VAL_CLOSE, Help::VALUE);
    text = ColourPairs(text, "^^", Help::CAP);
    text = ColourPairs(text, "**", Help::KEY);
    // Last, because it looks for the closers that the steps above add. Punctuation after a link
    // takes its colour but stays outside the [url] tag.
    return TuckPunctuation(text);
}

std::string ColourLine(std::string_view line) {
    const std::string_view trimmed = TrimView(line);
    if (trimmed.starts_with('[') && trimmed.ends_with(']')) return Wrap(Help::TITLE, line);
    if (trimmed.starts_with("※")) return Wrap(Help::NOTE, line);

    // Only the part before the arrow is searched for quotes and a bullet key; the arrow and what
    // follows become one result span. Without an arrow, substr takes the whole line.
    const std::size_t arrow = line.find("→");
    const std::string head = ColourBulletKey(ColourQuotes(line.substr(0, arrow)));
    return arrow == kNone ? head : head + Wrap(Help::RESULT, line.substr(arrow));
}

}  // namespace

std::string HelpTextColor::Apply(std::string_view text, bool allowLinks) {
    std::vector<std::string> lines = Split(text, '\n');
    // Each line is finished by itself, so no quote, link or pair can reach across a line break.
    for (std::string& line : lines) line = Marks(ColourLine(line), allowLinks);
    return Join(lines, "\n");
}

std::string HelpTextColor::Strip(std::string_view text) {
    std::string plain = ReplaceLinks(text, [](std::string_view, std::string_view shown) { return shown; });
    // Drops unpaired marks as well, which Apply leaves in place.
    plain = ReplaceAll(ReplaceAll(plain, "**", ""), "^^", "");
    // The cap and value markers are the consecutive codes 1 to 4, so one range covers them; bytes
    // of multi-byte characters never fall in it.
    std::erase_if(plain, [](char c) { return c >= CAP_OPEN && c <= VAL_CLOSE; });
    return plain;
}

std::string HelpTextColor::Cap(std::string_view v) {
    return Concat(CAP_OPEN, v, CAP_CLOSE);
}

std::string HelpTextColor::Val(std::string_view v) {
    return Concat(VAL_OPEN, v, VAL_CLOSE);
}

std::string HelpTextColor::Link(std::string_view id, std::string_view text) {
    return Concat(LINK_OPEN, id, LINK_SEP, text, LINK_CLOSE);
}

std::string HelpTextColor::LinkFirstQuoted(std::string_view text, std::string_view id) {
    const std::vector<Span> quotes = QuotedSpans(text);
    if (id.empty() || quotes.empty()) return std::string(text);

    const Span first = quotes.front();
    // The link's control characters are not word characters, so ColourQuotes still finds the
    // quotation inside the link.
    return Concat(text.substr(0, first.begin), Link(id, first.In(text)), text.substr(first.end));
}

}  // namespace vorlane
