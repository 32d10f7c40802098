#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vorlane {

/// Converts any number to an integer type: truncates, stops at the type's ends, and gives 0 for NaN.
template <std::integral To, class From>
    requires std::is_arithmetic_v<From>
constexpr To SaturatingCast(From value) {
    using Limits = std::numeric_limits<To>;
    if constexpr (std::is_floating_point_v<From>) {
        if (value != value) return 0;
        if (value <= static_cast<From>(Limits::min())) return Limits::min();
        if (value >= static_cast<From>(Limits::max())) return Limits::max();
    } else {
        if (std::cmp_less(value, Limits::min())) return Limits::min();
        if (std::cmp_greater(value, Limits::max())) return Limits::max();
    }
    return static_cast<To>(value);
}

template <std::integral T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T SaturatingSub(T a, std::type_identity_t<T> b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <std::integral T>
constexpr T SaturatingMul(T a, std::type_identity_t<T> b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a > 0) == (b > 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2.
double RoundHalfEven(double value);
float RoundHalfEven(float value);
double RoundHalfEven(double value, int decimals);
double RoundHalfAway(double value, int decimals = 0);

// All saturate and give 0 for NaN. Rounding is half to even.
int TruncToInt(double value);
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
std::int64_t TruncToInt64(double value);
std::int64_t RoundToInt64(double value);
std::int64_t FloorToInt64(double value);
std::int64_t CeilToInt64(double value);
std::uint64_t TruncToUInt64(double value);

/// Unlike std::clamp it allows `low > high`, where the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    if (value < low) return low;
    return value > high ? high : value;
}

template <std::floating_point T>
constexpr T Clamp01(T value) {
    return Clamp<T>(value, 0, 1);
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
/// `t` is clamped to 0..1.
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between the two, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}
/// Equal but for the rounding error of single precision.
bool Approximately(float a, float b);

/// Division that rounds down, and its remainder, which has the divisor's sign.
template <std::signed_integral T>
constexpr T FloorDiv(T value, std::type_identity_t<T> divisor) {
    const bool roundedUp = value % divisor != 0 && (value < 0) != (divisor < 0);
    return value / divisor - (roundedUp ? 1 : 0);
}
template <std::signed_integral T>
constexpr T FloorMod(T value, std::type_identity_t<T> divisor) {
    return value - FloorDiv(value, divisor) * divisor;
}

// The whole text must be the number, but for blanks around it and a leading sign. A number that
// does not fit, or is not finite, gives nothing.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace vorlane
