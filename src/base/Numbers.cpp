/*
 * Rounds floating-point values, converts them to integers and reads numbers from text. Rounding to
 * decimals scales by a power of ten, rounds, and scales back. The integer conversions round in
 * their own direction where needed and then share SaturatingCast, so NaN and oversized values meet
 * one set of rules. The number parsers share one template, which must consume the whole trimmed
 * text or gives nothing.
 */
#include "base/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Strings.h"

namespace vorlane {
namespace {

/// A double of this size has no fraction left to round.
constexpr double kLargestRoundable = 1e16;

template <class Rounding>
double RoundToDecimals(double value, int decimals, Rounding round) {
    // Negated so that NaN, which fails any such comparison, is returned here too, along with the
    // infinities.
    if (!(std::abs(value) < kLargestRoundable)) return value;
    const double scale = std::pow(10.0, decimals);
    // 0.125 to 2 decimals scales to 12.5: half to even gives 0.12, half away gives 0.13.
    return round(value * scale) / scale;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = TrimView(text);
    // from_chars takes a minus but no plus. "+-5" keeps its plus and so fails; stripped, it would
    // read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over, as in "12px", fails the end check. isfinite turns away "inf" and "nan",
    // which from_chars accepts for floating types.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// The process never leaves the default rounding mode, which is half to even.
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

float RoundHalfEven(float value) {
    return std::nearbyint(value);
}

double RoundHalfEven(double value, int decimals) {
    return RoundToDecimals(value, decimals, [](double scaled) { return std::nearbyint(scaled); });
}

double RoundHalfAway(double value, int decimals) {
    return RoundToDecimals(value, decimals, [](double scaled) { return std::round(scaled); });
}

int TruncToInt(double value) {
    return SaturatingCast<int>(value);
}

int RoundToInt(double value) {
    return TruncToInt(RoundHalfEven(value));
}

int FloorToInt(double value) {
    // The floor must come before the cast, which truncates: -0.5 gives -1 here, but 0 from the
    // cast alone.
    return TruncToInt(std::floor(value));
}

int CeilToInt(double value) {
    return TruncToInt(std::ceil(value));
}

std::int64_t TruncToInt64(double value) {
    return SaturatingCast<std::int64_t>(value);
}

std::int64_t RoundToInt64(double value) {
    return TruncToInt64(RoundHalfEven(value));
}

std::int64_t FloorToInt64(double value) {
    return TruncToInt64(std::floor(value));
}

std::int64_t CeilToInt64(double value) {
    return TruncToInt64(std::ceil(value));
}

std::uint64_t TruncToUInt64(double value) {
    return SaturatingCast<std::uint64_t>(value);
}

bool Approximately(float a, float b) {
    constexpr float kRelativeError = 1e-6f;
    constexpr float kSmallestError = std::numeric_limits<float>::min() * 8;
    // The tolerance grows with the operands, to about 0.001 near 1000. The fixed minimum lets two
    // zeros pass, since 0 < 0 is false.
    return std::abs(b - a) < std::max(kRelativeError * std::max(std::abs(a), std::abs(b)), kSmallestError);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
    return ParseNumber<std::uint64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoreCase(TrimView(text), "true")) return true;
    if (EqualsIgnoreCase(TrimView(text), "false")) return false;
    return std::nullopt;
}

}  // namespace vorlane
