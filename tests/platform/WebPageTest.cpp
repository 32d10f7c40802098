/*
 * Checks how HTML becomes a title and typed text blocks, with complete pages first and cut-off
 * markup after.
 */
#include "platform/web/WebPage.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

std::vector<std::string> Outline(const WebPage& page) {
    std::vector<std::string> lines;
    for (const WebPage::Block& block : page.blocks) {
        // The kind's numeric value indexes the letters, so this depends on the order of the enum:
        // value 1 gives P.
        lines.push_back("HPLR"[static_cast<int>(block.kind)] + (":" + block.text));
    }
    return lines;
}

TEST(WebPage, KeepsTheReadableTextInBlocks) {
    // The paragraph and the first list item have no closing tag, so the next block has to end
    // them; the bare ampersand in R&D stays as text.
    const WebPage page = WebPage::FromHtml(R"(<!doctype html><title>News &amp; notes</title>
        <style>p > b { color: red }</style><script>if (a<b) run()</script><!-- <p>hidden</p> -->
        <H1>Patch   <b>1</b></H1>
        <p>1 &lt; 2 &#xAC00;&#33; R&D<br/> See <a href='/a?b=1&amp;c=2'>more</a>
        <ul><li>One<li>Two</ul>
        <table><tr><th>Grade</th> <td> 5% </td></tr></table>)");

    EXPECT_EQ(page.title, "News & notes");
    EXPECT_EQ(Outline(page),
              (std::vector<std::string>{"H:Patch 1", "P:1 < 2 가! R&D\nSee more", "L:One", "L:Two", "R:Grade\t5%"}));
    EXPECT_EQ(page.blocks.at(1).link, "/a?b=1&c=2");
}

TEST(WebPage, TextBeforeABrokenEndIsKept) {
    for (const std::string end : {"<", "<a href=\"", "<script>x", "<!-- x", "</"}) {
        EXPECT_EQ(Outline(WebPage::FromHtml("text" + end)), std::vector<std::string>{"P:text"}) << end;
    }
}

}  // namespace
}  // namespace vorlane
