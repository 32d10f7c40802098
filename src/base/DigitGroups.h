#pragma once

#include <string_view>

namespace vorlane {

/// How the reader's language writes a number in groups, as the patterns "#,0" and "N0" ask: the mark between the
/// groups, the point before its decimals, and where the groups begin. A number written without groups keeps the
/// point and no marks in every language, as do the texts that a program reads back.
struct DigitGroups {
    std::string_view separator = ",";
    std::string_view point = ".";
    /// The fewest whole digits that are grouped at all: 4 writes 1,234; 5 leaves 1234 whole and writes 12.345.
    int leastDigits = 4;
    /// Groups of two above the first three, as in 12,34,567.
    bool twoAboveThree = false;

    /// The groups of three with a comma and the point.
    static const DigitGroups& Plain();
    /// Where nothing is installed, the plain groups.
    static const DigitGroups& Shown();
    /// Gives the groups that grouped numbers take from then on, asked at each one; null for the plain groups.
    static void Install(const DigitGroups& (*current)());
};

}  // namespace vorlane
