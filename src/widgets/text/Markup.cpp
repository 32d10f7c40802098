/*
 * Splits marked-up text into plain bytes and the style spans that cover them, in one pass. A
 * bracketed tag alters the current style and leaves no text, while a new span starts only at the
 * next byte whose style differs, so [b][/b] adds none. Brackets that hold no known tag stay as
 * text.
 */
#include "widgets/text/Markup.h"

#include <algorithm>
#include <charconv>

namespace vorlane {
namespace {

constexpr std::size_t kColorDigits = 6;
constexpr std::string_view kLinkPrefix = "url=";

std::optional<std::uint32_t> ParseColor(std::string_view tag) {
    if (tag.size() != kColorDigits) return std::nullopt;
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), rgb, 16);
    // from_chars stops at the first byte that is no hex digit, so 12zz00 would pass as 0x12
    // without the check of the end.
    if (error != std::errc() || end != tag.data() + tag.size()) return std::nullopt;
    return rgb;
}

/// Follows the open tags through one text.
class Parser {
public:
    StyledText Parse(std::string_view text) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            // A second [ before any ] makes the first one plain text: [a[b]x gives [ax with a bold
            // x.
            const std::size_t close = text[at] == '[' ? text.find_first_of("[]", at + 1) : std::string_view::npos;
            const bool bracketed = close != std::string_view::npos && text[close] == ']';
            if (bracketed && ApplyTag(text.substr(at + 1, close - at - 1))) {
                at = close;
            } else {
                Append(text[at]);
            }
        }
        return std::move(result);
    }

private:
    void Append(char byte) {
        if (style != result.spans.back().style) result.spans.push_back({result.plain.size(), style});
        result.plain += byte;
    }

    /// False when the text between the brackets is no tag.
    bool ApplyTag(std::string_view tag) {
        if (const auto rgb = ParseColor(tag)) {
            // Colours nest, so the outer one is kept for [-]; the letter switches do not, and one
            // [/b] ends two [b].
            outerColors.push_back(style.rgb);
            style.rgb = rgb;
        } else if (tag == "-") {
            PopColor();
        } else if (tag.starts_with(kLinkPrefix)) {
            style.link = static_cast<int>(result.links.size());
            result.links.emplace_back(tag.substr(kLinkPrefix.size()));
        } else if (tag == "/url") {
            style.link = -1;
        } else {
            return ApplySwitch(tag);
        }
        return true;
    }

    bool ApplySwitch(std::string_view tag) {
        const bool opens = !tag.starts_with('/');
        if (!opens) tag.remove_prefix(1);
        // A lone [/] is empty by now and stays as text.
        if (tag.size() != 1) return false;

        switch (tag.front()) {
            case 'b': style.bold = opens; return true;
            case 'i': style.italic = opens; return true;
            case 'u': style.underline = opens; return true;
            case 's': style.strike = opens; return true;
            case 'c': style.ignoresTint = opens; return true;
            default: return false;
        }
    }

    void PopColor() {
        if (outerColors.empty()) return;
        style.rgb = outerColors.back();
        outerColors.pop_back();
    }

    StyledText result;
    TextStyle style;
    std::vector<std::optional<std::uint32_t>> outerColors;
};

}  // namespace

const TextStyle& StyledText::StyleAt(std::size_t byte) const {
    // Finds the last span that begins at or before the byte: with spans at 0 and 3, byte 2 takes
    // the first and byte 3 the second. Some span must begin that early.
    return std::prev(std::ranges::upper_bound(spans, byte, {}, &Span::begin))->style;
}

StyledText Markup::Parse(std::string_view text) {
    return Parser().Parse(text);
}

std::string Markup::Strip(std::string_view text) {
    return Parse(text).plain;
}

}  // namespace vorlane
