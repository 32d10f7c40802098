/*
 * Checks how values become text through standard patterns, digit pictures and format strings with
 * numbered holes. The table tests render each FormatArg with a pattern and compare the result with
 * the expected text. The later ones go through Format and TryFormat, which find the holes and
 * apply the pattern given in each.
 */
#include "base/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/DateTime.h"

namespace vorlane {
namespace {

struct Case {
    FormatArg value;
    const char* pattern;
    const char* expected;
};

void Check(std::initializer_list<Case> cases) {
    for (const Case& each : cases) EXPECT_EQ(each.value.Render(each.pattern), each.expected) << each.pattern;
}

TEST(Format, PlainValues) {
    // A float shows the shortest digits of its own type, so 0.1f is not widened to a longer
    // double. 0.0001 stays plain, while 0.000025 and 1e15 take an exponent.
    Check({{0.1f, "", "0.1"},
           {0.1 + 0.2, "", "0.30000000000000004"},
           {3.0, "", "3"},
           {-0.0, "", "0"},
           {1e15, "", "1E+15"},
           {0.0001, "", "0.0001"},
           {0.000025f, "", "2.5E-05"},
           {INT64_MIN, "", "-9223372036854775808"},
           {UINT64_MAX, "", "18446744073709551615"},
           {true, "", "True"},
           {std::nan(""), "N0", "NaN"},
           {DayOfWeek::Friday, "", "Friday"},
           {DayOfWeek::Friday, "D", "5"}});
}

TEST(Format, StandardPatterns) {
    // Rounding may carry into a new digit, so 99960 goes from 9.996 to 1.00E+005, and a negative
    // that rounds to zero loses its minus. X shows an int's 32 bits in two's complement.
    Check({{-7, "D3", "-007"},
           {1234567, "N0", "1,234,567"},
           {999.995, "N2", "1,000.00"},
           {2.5, "F0", "3"},
           {-0.004, "F2", "0.00"},
           {0.1234f, "P1", "12.3%"},
           {99960.0, "E2", "1.00E+005"},
           {0, "E2", "0.00E+000"},
           {255, "x4", "00ff"},
           {-1, "X", "FFFFFFFF"},
           {1234.5678, "G6", "1234.57"}});
}

TEST(Format, Pictures) {
    // Commas just before the point divide by a thousand each, so 1500000 gives 1.5M; after the
    // point they do nothing. The section is picked after rounding: -0.2 rounds to zero and takes
    // the third.
    Check({{UINT64_MAX, "#,0", "18,446,744,073,709,551,615"},
           {-1234.5, "#,0", "-1,235"},
           {1234.0, "#,0.##", "1,234"},
           {0.005, "#,0.##", "0.01"},
           {0.145 * 100, "0", "15"},
           {1.15f, "0.#", "1.2"},
           {0.0004, "0.##", "0"},
           {5, "000", "005"},
           {0, "#", ""},
           {0.5, "#.0", ".5"},
           {1234, "0,#", "1,234"},
           {5, "0,#", "05"},
           {1234.5, "0.#,0", "1234.50"},
           {1500000, "0.0,,M", "1500000.0M"},
           {1500000, "0,,.0M", "1.5M"},
           {0.256, "0.#%", "25.6%"},
           {1234, "00-00 'pts.'", "12-34 pts."},
           {3, "+0;-0;even", "+3"},
           {-3, "+0;(0);even", "(3)"},
           {-0.2, "+0;-0;even", "even"}});
}

// Pictures asked for over and over, more of them than are kept taken apart, and the sections of one apart from those of
// another that begins alike, each give what they gave the first time.
TEST(Format, PicturesAskedAgainAndAmongOthersGiveTheSame) {
    // A section written for negatives replaces the minus, giving (3); without one, or with it
    // empty, the first section is used behind a minus, giving -+3.
    const std::vector<Case> cases{{1234567, "#,0", "1,234,567"},
                                  {-3, "+0;(0);even", "(3)"},
                                  {-3, "+0", "-+3"},
                                  {0, "+0;(0);even", "even"},
                                  {0, "+0;(0)", "+0"},
                                  {-3, "+0;;even", "-+3"},
                                  {0.256, "0.#%", "25.6%"},
                                  {1500000, "0,,.0M", "1.5M"},
                                  {1234, "00-00 'pts.'", "12-34 pts."},
                                  {5, "000", "005"},
                                  {-1234.5, "#,0", "-1,235"},
                                  {1.15f, "0.#", "1.2"},
                                  {0.5, "#.0", ".5"},
                                  {-0.2, "+0;-0;even", "even"}};
    for (int round = 0; round < 3; ++round) {
        for (const Case& each : cases) EXPECT_EQ(each.value.Render(each.pattern), each.expected) << each.pattern;
        for (auto each = cases.rbegin(); each != cases.rend(); ++each) {
            EXPECT_EQ(each->value.Render(each->pattern), each->expected) << each->pattern;
        }
    }
}

TEST(Format, HolesTakeAWidthAPatternAndEscapedBraces) {
    // Width counts characters, not UTF-8 bytes: 한 takes one place of three.
    EXPECT_EQ(Format("{{{1}}} {0:00}:{0,3}|{1,-3}|", 7, "한"), "{한} 07:  7|한  |");
    // For a time span, hh shows the hours within the day, so 26 hours give 02.
    EXPECT_EQ(Format("{0:yyyy.MM.dd HH:mm} {1:hh\\:mm}", DateTime(2025, 3, 9, 4, 5), TimeSpan(26, 3, 0)),
              "2025.03.09 04:05 02:03");
    EXPECT_EQ(Format("{0}", "{1}"), "{1}");
}

TEST(Format, MalformedFormatIsReportedAndLeftAsItIs) {
    // D takes integers only, so 1.5 makes {0:D2} fail; {1} names an argument that was not passed.
    for (const char* format : {"{", "}", "{}", "{0", "a {1}", "{x}", "{-0}", "{0,}", "{0,99999}", "{0:D2}", "{0:Q}"}) {
        EXPECT_EQ(TryFormat(format, 1.5), std::nullopt) << format;
        EXPECT_EQ(Format(format, 1.5), format);
    }
}

}  // namespace
}  // namespace vorlane
