#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// The readable text of a simple web page, as blocks that a screen can lay out. Scripts, styles and
/// pictures are left out; nothing in a page is ever run.
struct WebPage {
    struct Block {
        enum class Kind { Heading, Paragraph, ListItem, TableRow };

        Kind kind = Kind::Paragraph;
        /// Plain text from outside: show it with markup off. Tabs part the cells of a row.
        std::string text;
        /// The address of the block's first link, as written; empty for none.
        std::string link;
    };

    std::string title;
    std::vector<Block> blocks;

    /// Takes any text; what is malformed is read as well as it can be.
    static WebPage FromHtml(std::string_view html);
};

}  // namespace vorlane
