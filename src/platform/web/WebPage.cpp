/*
 * Turns HTML into blocks of plain text in one forward pass, without building a tree. HtmlReader
 * alternates between the text before a "<" and the tag after it: text gathers in the current
 * block, and a block tag, opening or closing, finishes that block and starts another. Entities are
 * decoded in text, titles and links. Tags it does not know are dropped, while the text around them
 * stays.
 */
#include "platform/web/WebPage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane {
namespace {

using Kind = WebPage::Block::Kind;

constexpr std::string_view kSpaces = " \t\r\n";
// The ';' must be among this many characters after the '&', so a name has at most nine. A plain
// '&' in running text thus finds no distant semicolon.
constexpr std::size_t kMaxEntityLength = 10;

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

// "nbsp" gives an ordinary blank, so it merges with the white space around it.
constexpr NamedEntity kEntities[] = {{"amp", '&'},   {"lt", '<'},   {"gt", '>'},      {"quot", '"'},
                                     {"apos", '\''}, {"nbsp", ' '}, {"middot", U'·'}, {"mdash", U'—'}};

struct BlockTag {
    std::string_view name;
    Kind kind;
};

constexpr BlockTag kBlockTags[] = {
    {"h1", Kind::Heading},        {"h2", Kind::Heading},      {"h3", Kind::Heading},    {"h4", Kind::Heading},
    {"caption", Kind::Heading},   {"p", Kind::Paragraph},     {"div", Kind::Paragraph}, {"section", Kind::Paragraph},
    {"article", Kind::Paragraph}, {"table", Kind::Paragraph}, {"ul", Kind::Paragraph},  {"ol", Kind::Paragraph},
    {"li", Kind::ListItem},       {"tr", Kind::TableRow},
};

/// @param name what stands between '&' and ';'.
std::optional<char32_t> CodePointOfEntity(std::string_view name) {
    if (!name.starts_with('#')) {
        const auto* entity = std::ranges::find(kEntities, name, &NamedEntity::name);
        return entity == std::end(kEntities) ? std::nullopt : std::optional(entity->codePoint);
    }
    const bool hex = name.starts_with("#x") || name.starts_with("#X");
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    // Digits must fill the whole name: "#x41" and "#65" both give 'A', while "#6z" is refused.
    // With no digits at all the value stays 0, which is refused as well.
    if (std::from_chars(digits.data(), end, value, hex ? 16 : 10).ptr != end || value == 0) return std::nullopt;
    return value;
}

std::string DecodeEntities(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For "&amp;" the length is 3; the index then moves on by 4, and the loop's own step
        // passes the ';'. An unknown entity stays as written. Decoded text is not read again, so
        // "&amp;lt;" becomes "&lt;".
        const std::size_t length = text[i] == '&' ? text.substr(i + 1, kMaxEntityLength).find(';') : text.npos;
        const auto codePoint = length == text.npos ? std::nullopt : CodePointOfEntity(text.substr(i + 1, length));
        if (codePoint) {
            AppendUtf8(decoded, *codePoint);
            i += length + 1;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

/// The quoted `href` of a tag, or "".
std::string LinkOf(std::string_view tag) {
    constexpr std::string_view kAttribute = "href=";
    const std::size_t start = tag.find(kAttribute);
    const std::string_view value = start == tag.npos ? "" : tag.substr(start + kAttribute.size());
    if (!value.starts_with('"') && !value.starts_with('\'')) return {};
    // The value still starts with its quote, so the count is the position of the closing quote
    // less one. Without a closing quote the count is huge, and the rest of the tag is taken.
    return DecodeEntities(value.substr(1, value.find(value.front(), 1) - 1));
}

class HtmlReader {
public:
    explicit HtmlReader(std::string_view html) : rest(html) {}

    // Callable on a temporary only, because it moves the page out and uses up the input.
    WebPage Read() && {
        while (!rest.empty()) {
            // Passes at least the "<" or all that is left, so the loop ends. After the last text
            // OnTag gets an empty tag and does nothing.
            AddText(TakeUntil("<"));
            // Tested before tags, as a comment may itself contain ">".
            if (rest.starts_with("!--")) {
                TakeUntil("-->");
            } else {
                OnTag(TakeUntil(">"));
            }
        }
        // Only StartBlock stores a block, so this call saves the last one.
        StartBlock(Kind::Paragraph);
        return std::move(page);
    }

private:
    /// The text before the marker, which is passed too; all the rest when there is none.
    std::string_view TakeUntil(std::string_view marker) {
        const std::string_view taken = rest.substr(0, rest.find(marker));
        rest.remove_prefix(std::min(rest.size(), taken.size() + marker.size()));
        return taken;
    }

    void OnTag(std::string_view tag) {
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        const std::string_view writtenName = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        const std::string name = ToLower(writtenName);

        if (const auto* known = std::ranges::find(kBlockTags, name, &BlockTag::name); known != std::end(kBlockTags)) {
            // Text after a closing block tag becomes a paragraph: "<li>one</li>two" gives the list
            // item "one" and the paragraph "two".
            StartBlock(closing ? Kind::Paragraph : known->kind);
        } else if (closing) {
            if (name == "td" || name == "th") AddBreak('\t');
        } else if (name == "script" || name == "style" || name == "title") {
            // Skips the content whole, so a "<" in a script is not taken for a tag. The search
            // heeds case, hence the name as written: "<STYLE>" ends at "</STYLE". The next call
            // passes what remains of the end tag.
            const std::string_view content = TakeUntil("</" + std::string(writtenName));
            TakeUntil(">");
            if (name == "title") page.title = Trim(DecodeEntities(content));
        } else if (name == "br") {
            AddBreak('\n');
        } else if (name == "a" && block.link.empty()) {
            block.link = LinkOf(tag);
        }
    }

    /// Each run of white space counts as one blank.
    void AddText(std::string_view text) {
        for (const char c : DecodeEntities(text)) {
            if (kSpaces.find(c) == kSpaces.npos) {
                block.text += c;
            } else if (!block.text.empty() && kSpaces.find(block.text.back()) == kSpaces.npos) {
                block.text += ' ';
            }
        }
    }

    void AddBreak(char separator) {
        if (block.text.ends_with(' ')) block.text.pop_back();
        block.text += separator;
    }

    void StartBlock(Kind kind) {
        block.text = TrimEnd(block.text);
        // Blocks without text are dropped, along with any link, so nested tags such as "<div><p>"
        // leave no empty block behind.
        if (!block.text.empty()) page.blocks.push_back(std::move(block));
        block = {.kind = kind};
    }

    std::string_view rest;
    WebPage page;
    WebPage::Block block;
};

}  // namespace

WebPage WebPage::FromHtml(std::string_view html) {
    return HtmlReader(html).Read();
}

}  // namespace vorlane
