#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Numbers.h"

namespace vorlane {

/// A colour as displayed (no gamma conversion anywhere), with straight alpha. Channels may exceed 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    /// From 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
        return {static_cast<float>(rgb >> 16 & 0xff) / 255, static_cast<float>(rgb >> 8 & 0xff) / 255,
                static_cast<float>(rgb & 0xff) / 255, alpha};
    }
    /// Reads "RRGGBB" or "RRGGBBAA" in either case, with or without a leading '#'.
    static std::optional<Color> Parse(std::string_view text);
    /// Hue, saturation and value, each in 0..1; the hue wraps.
    static Color FromHsv(float hue, float saturation, float value, float alpha = 1);
    /// Blends from `from` to `to`; `t` is clamped to 0..1.
    static constexpr Color Lerp(Color from, Color to, float t) {
        if (t <= 0) return from;
        if (t >= 1) return to;
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Brighter or darker, with the same alpha.
    constexpr Color Shaded(float factor) const { return {r * factor, g * factor, b * factor, a}; }
    constexpr float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// "RRGGBB" in capitals.
    std::string ToHex() const;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }

    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow;
};

inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 0.92f, 0.016f};

/// A colour in four bytes, as textures and vertices store it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    /// Clamps each channel to 0..1.
    constexpr Color32(Color color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;

    static constexpr std::uint8_t ToByte(float channel) {
        if (!(channel > 0)) return 0;
        return channel >= 1 ? 255 : SaturatingCast<std::uint8_t>(channel * 255 + 0.5f);
    }
};

}  // namespace vorlane
