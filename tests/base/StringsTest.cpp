/*
 * Checks the text helpers: trimming, splitting, replacing and version order, then the Unicode
 * functions below them, from decoding and UTF-16 lengths to the keys by which names are searched.
 */
#include "base/Strings.h"

#include <gtest/gtest.h>

#include "base/Unicode.h"

namespace vorlane {
namespace {

using Parts = std::vector<std::string>;

TEST(Strings, TrimSplitAndReplace) {
    EXPECT_EQ(Trim("\u3000 가 나\u00A0\r\n"), "가 나");
    EXPECT_EQ(Trim(" \x80"), "\x80");
    EXPECT_EQ(Split("a,,b,", ','), (Parts{"a", "", "b", ""}));
    EXPECT_EQ(Split("a, , b", ", ", EmptyParts::Skip), (Parts{"a", "b"}));
    // Replaced text is not searched again, or this would never end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_TRUE(ContainsIgnoreCase("Ein ÄRGER", "ärg"));
}

TEST(Strings, VersionsCompareByNumber) {
    EXPECT_LT(CompareVersions("0.0.99", "0.0.141"), 0);
    EXPECT_GT(CompareVersions("0.1.0", "0.0.200"), 0);
    // A missing part counts as zero.
    EXPECT_EQ(CompareVersions("1.2", "1.2.0"), 0);
}

TEST(Unicode, LengthsCountUtf16UnitsAndNeverCutACharacter) {
    EXPECT_EQ(Utf16Length("a가😀"), 4u);
    // The emoji takes units 2 and 3. An end between them drops it whole, and a start between them,
    // as at 3 below, skips past it.
    EXPECT_EQ(Utf16Substring("a가😀b", 0, 3), "a가");
    EXPECT_EQ(Utf16Substring("a가😀b", 2), "😀b");
    EXPECT_EQ(Utf16Substring("a가😀b", 3), "b");
}

TEST(Unicode, MalformedBytesReadAsReplacements) {
    for (const char* text : {"\xC0\x80", "\xED\xA0\x80", "\xF0\x9F", "\xFF"}) {
        EXPECT_FALSE(IsValidUtf8(text));
        // Each bad byte gives one replacement, so the three-byte surrogate gives three.
        EXPECT_EQ(DecodeUtf8(text), std::u32string(std::strlen(text), kReplacementCharacter));
    }
    EXPECT_TRUE(IsValidUtf8("\uFFFD"));
}

TEST(Unicode, NicknameCharacters) {
    for (const char32_t allowed : std::u32string(U"a7가漢яกㄱ")) EXPECT_TRUE(IsLetterOrDigit(allowed));
    for (const char32_t refused : std::u32string(U"_ ★😀\u200B")) EXPECT_FALSE(IsLetterOrDigit(refused));
    EXPECT_TRUE(IsHangulJamo(U'ㄱ'));
    EXPECT_FALSE(IsHangulJamo(U'가'));
}

TEST(Unicode, ANameIsSearchedByItsLettersAndDigitsAlone) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"  Ab C!  ", "abc"},   {"ＡＢＣ１２", "abc12"},          {"ㅋㅋ달빛 길드", "달빛길드"},
        {"\u1100\u1161", "가"}, {"Moon\u200BLight", "moonlight"}, {"Blue Moon", "bluemoon"},
    };
    for (const auto& [typed, name] : cases) {
        EXPECT_EQ(NameSearchKey(typed), NameSearchKey(name)) << typed;
        // The names in the table are already in their folded form, so searching strips nothing
        // more from them.
        EXPECT_EQ(NameSearchKey(name), LookAlikeKey(name)) << name;
    }
    EXPECT_EQ(NameSearchKey("!?★ -"), "");
    // Guards against a key that drops too much, which would make different names match.
    EXPECT_NE(NameSearchKey("달빛"), NameSearchKey("별빛"));
}

}  // namespace
}  // namespace vorlane
