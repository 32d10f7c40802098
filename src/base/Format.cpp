/*
 * Expands composite formats and renders single values by pattern. TryFormatList walks the format,
 * copies plain text and passes each hole to RenderHole, which picks the argument, has
 * FormatArg::Render turn it into text and pads the result. Render chooses by the argument's kind;
 * a JSON number goes round through a new FormatArg. Failure is an empty optional that travels up
 * to FormatList and ToText, which put a fallback in its place.
 */
#include "base/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/NumberText.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

/// A translated text must not be able to ask for gigabytes of padding.
constexpr int kMaxWidth = 1000;

// The stored bits with the sign kept apart, so that signed and unsigned arguments share one
// renderer. `byteCount` must be 1 to 8, as RenderHex derives a shift from it.
struct Integer {
    std::uint64_t bits;
    bool negative;
    int byteCount;

    // Negates in unsigned arithmetic, which wraps: the least 64-bit integer gives 2^63, where a
    // signed negation would overflow.
    std::uint64_t Magnitude() const { return negative ? 0 - bits : bits; }
};

std::string RenderHex(Integer value, StandardPattern pattern) {
    // A negative number is held sign-extended to 64 bits, and the mask cuts it to the width of its
    // own type. For a four-byte -1 the shift is 32, which leaves eight digits F instead of
    // sixteen.
    const std::uint64_t mask = ~std::uint64_t{0} >> (64 - 8 * value.byteCount);
    char buffer[16];
    const std::string_view digits(buffer,
                                  std::to_chars(std::begin(buffer), std::end(buffer), value.bits & mask, 16).ptr);
    return PadLeft(pattern.letter == 'X' ? ToUpper(digits) : digits, pattern.precision.value_or(0), '0');
}

std::optional<std::string> RenderInteger(Integer value, std::string_view pattern) {
    // The grouped whole number that the game's counts and powers ask for, a group at a time: under a thousand no
    // language puts a mark in it.
    constexpr std::uint64_t kUngrouped = 1000;
    if (pattern == "#,0" && value.Magnitude() < kUngrouped) {
        std::string digits = std::to_string(value.Magnitude());
        return value.negative ? "-" + digits : digits;
    }
    const std::optional<StandardPattern> standard = StandardPattern::Parse(pattern);
    if (standard && standard->Is('X')) return RenderHex(value, *standard);
    if (standard && (standard->Is('D') || (standard->Is('G') && !standard->precision))) {
        // The sign is added after the padding, so the precision counts digits alone: -7 by `D3` is
        // -007.
        const std::string digits = PadLeft(std::to_string(value.Magnitude()), standard->precision.value_or(0), '0');
        return value.negative ? "-" + digits : digits;
    }
    const DecimalDigits number = DecimalDigits::OfInteger(value.Magnitude(), value.negative);
    return standard ? RenderStandard(number, *standard) : RenderPicture(number, pattern);
}

/// @param reliableDigits how many digits of the type are free of binary noise. Patterns round from
///        these, so that 0.145 * 100 shows as 15 and not as 14.
template <class Real>
std::optional<std::string> RenderReal(Real value, int reliableDigits, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    const std::optional<StandardPattern> standard = StandardPattern::Parse(pattern);
    if (!standard) return RenderPicture(DecimalDigits::OfReal(value, reliableDigits), pattern);
    if (!standard->Is('G') && !standard->Is('R')) {
        return RenderStandard(DecimalDigits::OfReal(value, reliableDigits), *standard);
    }
    // `G` and `R` start from as many digits as the precision says; without one, or with 0, from
    // the shortest form.
    const int precision = standard->precision.value_or(0);
    return RenderStandard(precision > 0 ? DecimalDigits::OfReal(value, precision) : DecimalDigits::Shortest(value),
                          *standard);
}

std::optional<std::string> RenderJson(const Json& json, std::string_view pattern) {
    switch (json.GetKind()) {
        // Wrapped again as a plain number, so that number patterns work on it. The kinds without a
        // case here ignore the pattern.
        case Json::Kind::Int: return FormatArg(json.AsInt64()).Render(pattern);
        case Json::Kind::UInt: return FormatArg(json.AsUInt64()).Render(pattern);
        case Json::Kind::Double: return FormatArg(json.AsDouble()).Render(pattern);
        default: return json.ToText();
    }
}

/// Fills one hole, given as the text between its braces.
std::optional<std::string> RenderHole(std::string_view hole, std::span<const FormatArg> args) {
    // The first colon ends the head before a comma is sought, so the comma in `0:#,0` belongs to
    // the pattern and is no width.
    const std::size_t colon = hole.find(':');
    const std::string_view pattern = colon == std::string_view::npos ? "" : hole.substr(colon + 1);
    const std::string_view head = hole.substr(0, colon);
    const std::size_t comma = head.find(',');

    if (head.find_first_of("0123456789") != 0 || Contains(pattern, "{")) return std::nullopt;
    const std::optional<std::uint64_t> index = ParseUInt64(head.substr(0, comma));
    const std::optional<int> width = comma == std::string_view::npos ? 0 : ParseInt(head.substr(comma + 1));
    if (!index || *index >= args.size() || !width || *width > kMaxWidth || *width < -kMaxWidth) return std::nullopt;

    std::optional<std::string> text = args[*index].Render(pattern);
    if (!text || *width == 0) return text;
    // A positive width puts the padding before the text, a negative one after it.
    return *width > 0 ? PadLeft(*text, *width) : PadRight(*text, -*width);
}

}  // namespace

std::optional<std::string> FormatArg::Render(std::string_view pattern) const {
    constexpr int kFloatDigits = 7;
    constexpr int kDoubleDigits = 15;
    // An unsigned value above the signed range lies in `whole` as a negative number. The cast
    // restores its bits, and the test of the kind keeps it from being shown with a minus sign.
    const Integer integer{static_cast<std::uint64_t>(whole), kind != Kind::Unsigned && whole < 0, byteCount};

    switch (kind) {
        case Kind::Text: return std::string(text);
        case Kind::Character: return std::string(1, static_cast<char>(whole));
        case Kind::Signed:
        case Kind::Unsigned: return RenderInteger(integer, pattern);
        // Back to float, so that the shortest form is sought among floats: 0.1f has many more
        // digits as a double.
        case Kind::Float: return RenderReal(static_cast<float>(real), kFloatDigits, pattern);
        case Kind::Double: return RenderReal(real, kDoubleDigits, pattern);
        case Kind::Date: return static_cast<const DateTime*>(object)->ToString(pattern);
        case Kind::Span: return static_cast<const TimeSpan*>(object)->ToString(pattern);
        case Kind::Member:
            // A member shows its name unless a pattern asks for the number, as `D2` does.
            if (!pattern.empty() && pattern != "G") return RenderInteger(integer, pattern);
            return static_cast<const EnumInfo*>(object)->NameOf(whole);
        case Kind::Value: return RenderJson(*static_cast<const Json*>(object), pattern);
    }
    return std::nullopt;
}

std::optional<std::string> TryFormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    while (true) {
        const std::size_t brace = format.find_first_of("{}");
        out += format.substr(0, brace);
        if (brace == std::string_view::npos) return out;
        format.remove_prefix(brace);

        // Doubled braces have to be handled before holes, or `{{0}}` would be taken for one. It
        // comes out as `{0}`.
        if (format.starts_with("{{") || format.starts_with("}}")) {
            out += format.front();
            format.remove_prefix(2);
            continue;
        }
        const std::size_t close = format.find('}');
        if (close == 0 || close == std::string_view::npos) return std::nullopt;
        const std::optional<std::string> filled = RenderHole(format.substr(1, close - 1), args);
        if (!filled) return std::nullopt;
        // What a hole yields is not scanned again, so braces in an argument stay plain text.
        out += *filled;
        format.remove_prefix(close + 1);
    }
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::optional<std::string> text = TryFormatList(format, args);
    return text ? std::move(*text) : std::string(format);
}

std::string ToText(const FormatArg& value, std::string_view pattern) {
    std::optional<std::string> text = value.Render(pattern);
    return text ? std::move(*text) : value.Render({}).value_or("");
}

std::string ConcatList(std::initializer_list<FormatArg> args) {
    std::string text;
    for (const FormatArg& arg : args) text += ToText(arg);
    return text;
}

}  // namespace vorlane
