/*
 * Converts colours from and to hex text, and from hue, saturation and value.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vorlane {

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;

    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is not a hex digit, so stray text is refused.
    if (std::from_chars(text.data(), end, value, 16).ptr != end) return std::nullopt;
    return text.size() == 6 ? Hex(value) : Hex(value >> 8, static_cast<float>(value & 0xff) / 255);
}

Color Color::FromHsv(float hue, float saturation, float value, float alpha) {
    const float sector = (hue - std::floor(hue)) * 6;
    // The offsets shift one trapezoid curve per channel. Hue 0.5 is sector 3: k is 2, 0 and 4,
    // which at full saturation and value gives (0, 1, 1).
    const auto channel = [&](float offset) {
        const float k = std::fmod(offset + sector, 6.0f);
        return value * (1 - saturation * std::clamp(std::min(k, 4 - k), 0.0f, 1.0f));
    };
    return {channel(5), channel(3), channel(1), alpha};
}

std::string Color::ToHex() const {
    const Color32 bytes = *this;
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", bytes.r, bytes.g, bytes.b);
    return text;
}

}  // namespace vorlane
