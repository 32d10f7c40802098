/*
 * Pins the exact markup that HelpTextColor puts into help lines, and how StatHelp divides entries
 * between two columns. The expected strings are whole outputs, so a changed colour code or a tag
 * closed one character later fails here.
 */
#include "game/content/hero/character/StatHelp.h"

#include <gtest/gtest.h>

#include "game/content/hero/HelpTextColor.h"

namespace vorlane {
namespace {

using Help = HelpTextColor;

TEST(HelpTextColorTest, ColoursEachKindOfLine) {
    // Forty-one letters between the quotes are too many for a quoted term: the text must come back
    // unchanged, while the short quotations in the table are coloured.
    const std::string longQuote = "'" + std::string(41, 'a') + "'";
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"[ Skill ]\n\n※ Note", "[FFB347][ Skill ][-]\n\n[A9B8C8]※ Note[-]"},
        {"■ Rate: 5 → 'ten'", "■ [FFD966]Rate:[-] 5 [8FE36A]→ 'ten'[-]"},
        {"■ Sum = a  ", "■ [FFD966]Sum[-] = a  "},
        {"a ■ b", "a ■ b"},
        {"Be **bold**.", "Be [FFD966]bold.[-]"},
        {"^^max^^ ****", "[FF7B6B]max[-] ****"},
        {"it's the 'one' it's", "it's the [FFD966]'one'[-] it's"},
        {"「공명」。", "[FFD966]「공명」。[-]"},
        {longQuote, longQuote},
        {"×" + Help::Val("2") + " " + Help::Cap("80") + "%)", "[5AB4FF]×2[-] [FF7B6B]80%)[-]"},
    };
    for (const auto& [text, coloured] : cases) EXPECT_EQ(Help::Apply(text), coloured);
}

TEST(HelpTextColorTest, LinksTheFirstQuotation) {
    EXPECT_EQ(Help::LinkFirstQuoted("No 'a' or 'b'", "over"), "No " + Help::Link("over", "'a'") + " or 'b'");
    EXPECT_EQ(Help::Apply(Help::Link("over", "a")), "[FFD966][url=over][u]a[/u][/url][-]");
    EXPECT_EQ(Help::Apply(Help::Link("over", "a"), false), "[FFD966]a[-]");
    EXPECT_EQ(Help::Strip(Help::Link("over", "a") + "**b**^^" + Help::Val("c")), "abc");
}

TEST(StatHelpTest, EntriesStayInOrderAcrossTheColumns) {
    // The short third entry must still follow the long second one, so the columns can't be
    // balanced by moving "c" to the left.
    const HelpPage page = StatHelp::TwoColumns("T", "", {"aaaa", std::string(30, 'b'), "c", std::string(10, 'd')});
    EXPECT_EQ(page.left, "[ T ]\n\naaaa\n" + std::string(30, 'b'));
    EXPECT_EQ(page.right, "c\ndddddddddd");
}

}  // namespace
}  // namespace vorlane
