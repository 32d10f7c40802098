#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

/// A number as decimal digits, on its way to text. Format.h is the way in for other code.
struct DecimalDigits {
    bool negative = false;
    /// No zeros at either end; empty for zero.
    std::string digits;
    /// How many digits stand before the point. Negative when zeros follow the point first.
    int point = 0;

    static DecimalDigits OfInteger(std::uint64_t magnitude, bool negative);
    /// A finite value rounded to so many significant digits.
    static DecimalDigits OfReal(double value, int precision);
    /// The fewest digits that read back as the same finite value.
    static DecimalDigits Shortest(double value);
    static DecimalDigits Shortest(float value);

    bool IsZero() const { return digits.empty(); }
    /// Multiplies by a power of ten.
    void Shift(int places);
    /// Halves go away from zero. A result of zero loses its sign.
    void RoundToSignificant(int count);
    void RoundToDecimals(int decimals) { RoundToSignificant(point + decimals); }

    /// Padded with zeros to `minDigits`, and in groups of three if asked.
    std::string WholePart(int minDigits, bool grouped) const;
    /// Padded with zeros to `minDigits`.
    std::string FractionPart(int minDigits) const;
};

/// A letter with an optional precision, such as "N0".
struct StandardPattern {
    char letter;
    std::optional<int> precision;

    /// Empty for a picture. No pattern at all is "G".
    static std::optional<StandardPattern> Parse(std::string_view pattern);
    bool Is(char upperCaseLetter) const { return letter == upperCaseLetter || letter == upperCaseLetter - 'A' + 'a'; }
};

/// Serves the letters E, F, G, N, P and R; empty for any other.
std::optional<std::string> RenderStandard(DecimalDigits number, StandardPattern pattern);
std::string RenderPicture(const DecimalDigits& number, std::string_view picture);

}  // namespace vorlane
