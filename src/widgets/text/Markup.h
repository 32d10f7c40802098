#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// How a stretch of text is drawn.
struct TextStyle {
    std::optional<std::uint32_t> rgb;  ///< 0xRRGGBB of the innermost open colour tag.
    bool ignoresTint = false;          ///< Inside [c]: the label's own colour does not tint the text.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int link = -1;  ///< Index into StyledText::links, or -1.

    bool operator==(const TextStyle&) const = default;
};

/// A text with its tags taken out and kept as styles.
struct StyledText {
    /// A style that holds from a byte of `plain` up to the next span.
    struct Span {
        std::size_t begin = 0;
        TextStyle style;
    };

    std::string plain;
    std::vector<Span> spans{Span{}};  ///< Never empty; the first begins at 0.
    std::vector<std::string> links;

    const TextStyle& StyleAt(std::size_t byte) const;
};

/// The tags of label texts: [RRGGBB]..[-] (a stack), [b], [i], [u], [s], [c] and [url=id], each closed by [/x].
/// Tags may stay open, a surplus [-] is dropped, and any other bracket is ordinary text.
namespace Markup {

StyledText Parse(std::string_view text);

/// The text as it prints, without its tags.
std::string Strip(std::string_view text);

}  // namespace Markup
}  // namespace vorlane
