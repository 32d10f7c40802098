#include "art/effects/EffectAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

namespace vorlane::art {
namespace {

constexpr int kCellPixels = 96;
/// Keeps neighbours apart when the texture is filtered.
constexpr int kMargin = 2;
constexpr int kColumns = 8;
constexpr int kRows = 3;

/// The coverage at a signed distance from a shape's edge, negative inside.
float Fill(float distance) {
    return Math::Clamp01(0.5f - distance * 30);
}

float Soft(float from, float to, float value) {
    return Math::SmoothStep(0, 1, Math::InverseLerp(from, to, value));
}

float Circle(Vec2 point, Vec2 center, float radius) {
    return Vec2::Distance(point, center) - radius;
}

float Segment(Vec2 point, Vec2 from, Vec2 to) {
    return Vec2::Distance(point, Vec2::Lerp(from, to, Vec2::Dot(point - from, to - from) / (to - from).SqrLength()));
}

/// Mirrors a point into the first half of one of `count` equal sectors around +y.
Vec2 Fold(Vec2 point, float count) {
    const float angle = Math::PingPong(std::atan2(point.x, point.y), Math::kPi / count);
    return Vec2(std::sin(angle), std::cos(angle)) * point.Length();
}

float Zigzag(Vec2 point, std::initializer_list<Vec2> corners, float firstWidth, float lastWidth) {
    float distance = 1;
    for (const Vec2* corner = corners.begin(); corner + 1 != corners.end(); ++corner) {
        const float along = static_cast<float>(corner - corners.begin()) / static_cast<float>(corners.size() - 2);
        distance = std::min(distance, Segment(point, corner[0], corner[1]) - Math::Lerp(firstWidth, lastWidth, along));
    }
    return distance;
}

float Flame(Vec2 p) {
    const float height = Math::InverseLerp(-0.4f, 0.95f, p.y);
    const float sway = 0.16f * std::sin(height * 5.5f) * height;
    const float tongue = std::abs(p.x - sway) - 0.55f * (1 - height * height) * (1 - height * 0.45f);
    return p.y < -0.4f ? Fill(Circle(p, {0, -0.4f}, 0.55f)) : Fill(tongue) * Fill(p.y - 0.93f);
}

float Puff(Vec2 p) {
    return Fill(std::min({Circle(p, {-0.38f, -0.2f}, 0.52f), Circle(p, {0.42f, -0.22f}, 0.48f),
                          Circle(p, {0.05f, 0.3f}, 0.6f), Circle(p, {0, -0.42f}, 0.48f)}));
}

float Snowflake(Vec2 p) {
    const Vec2 arm = Fold(p, 6);
    return Fill(std::min(Segment(arm, {}, {0, 0.85f}), Segment(arm, {0, 0.45f}, {0.24f, 0.68f})) - 0.07f);
}

float Skull(Vec2 p) {
    const Vec2 half{std::abs(p.x), p.y};
    const float head = std::min(Circle(p, {0, 0.2f}, 0.7f), std::max(half.x - 0.4f, std::abs(p.y + 0.5f) - 0.35f));
    const float holes =
        std::min(Circle(half, {0.3f, 0.05f}, 0.21f), Segment(half, {0.14f, -0.6f}, {0.14f, -0.9f}) - 0.04f);
    return Fill(std::max(head, -holes));
}

/// For a ring mesh: x runs from the tail of a cut to its head, y from the inner edge to the outer.
float Swoosh(Vec2 p) {
    const float along = (p.x + 1) / 2;
    const float depth = (1 - p.y) / 2;
    const float width = std::pow(along, 1.3f) * Soft(1, 0.86f, along) + 0.001f;
    return Soft(0, 0.05f, depth) * Soft(width, width * 0.35f, depth) * Soft(0, 0.25f, along);
}

struct Sprite {
    std::string_view name;
    /// The coverage at a point in -1..1, y up.
    float (*coverage)(Vec2);
};

constexpr Sprite kSprites[] = {
    {"solid", [](Vec2) { return 1.0f; }},
    {"glow", [](Vec2 p) { return std::pow(Soft(1, 0, p.Length()), 1.5f); }},
    {"dot", [](Vec2 p) { return Fill(p.Length() - 0.9f); }},
    {"ring", [](Vec2 p) { return Fill(std::abs(p.Length() - 0.84f) - 0.08f); }},
    {"spark", [](Vec2 p) { return Fill((std::sqrt(std::abs(p.x)) + std::sqrt(std::abs(p.y)) - 1.02f) * 0.6f); }},
    {"star", [](Vec2 p) { return Fill(Vec2::Dot(Fold(p, 5), {0.89f, 0.45f}) - 0.42f); }},
    {"burst", [](Vec2 p) { return Fill(Vec2::Dot(Fold(p, 8), {0.96f, 0.26f}) - 0.245f); }},
    {"streak",
     [](Vec2 p) { return Fill((std::abs(p.x) - 0.9f * (1 - p.y * p.y) * (0.7f + 0.3f * p.y)) * 0.3f + 0.02f); }},
    {"shard", [](Vec2 p) { return Fill((std::abs(p.x) * 1.9f + std::abs(p.y) - 0.95f) * 0.5f); }},
    {"leaf", [](Vec2 p) { return Fill(Circle({std::abs(p.x), p.y}, {-0.75f, 0}, 1.2f)); }},
    {"crescent", [](Vec2 p) { return Fill(std::max(p.Length() - 0.93f, -Circle(p, {0, -0.36f}, 0.95f))); }},
    {"plus", [](Vec2 p) { return Fill(Segment(Fold(p, 4), {}, {0, 0.62f}) - 0.26f); }},
    {"chevron", [](Vec2 p) { return Fill(Segment({std::abs(p.x), p.y}, {0, 0.4f}, {0.65f, -0.35f}) - 0.22f); }},
    {"shield",
     [](Vec2 p) {
         return Fill(std::max(Circle({std::abs(p.x), p.y}, {-0.75f, 0.4f}, 1.5f), p.y + std::abs(p.x) * 0.3f - 0.9f));
     }},
    {"beam", [](Vec2 p) { return Soft(1, 0.15f, std::abs(p.x)) * Soft(1, -0.3f, p.y) * Soft(-1, -0.94f, p.y); }},
    {"band", [](Vec2 p) { return Soft(1, 0.35f, std::abs(p.y)); }},
    {"bolt",
     [](Vec2 p) {
         return Fill(
             Zigzag(p, {{0.2f, 0.88f}, {-0.4f, 0.45f}, {0.35f, 0.25f}, {-0.35f, -0.25f}, {0.25f, -0.42f}, {0, -0.93f}},
                    0.11f, 0.05f));
     }},
    {"crack",
     [](Vec2 p) {
         const float turn = std::floor(std::atan2(p.x, p.y) / (2 * Math::kPi) * 7 + 0.5f) * 2 * Math::kPi / 7;
         const Vec2 arm{p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn)};
         return Fill(Zigzag(arm, {{0, 0}, {0.06f, 0.3f}, {-0.08f, 0.5f}, {0.08f, 0.7f}, {0, 0.93f}}, 0.075f, 0.02f));
     }},
    {"swirl",
     [](Vec2 p) {
         const float arm = std::sin(std::atan2(p.x, p.y) * 3 + p.Length() * 8);
         return Soft(0.05f, 0.45f, arm) * Soft(0.98f, 0.7f, p.Length()) * Soft(0, 0.25f, p.Length());
     }},
    {"flame", Flame},
    {"puff", Puff},
    {"snowflake", Snowflake},
    {"skull", Skull},
    {"swoosh", Swoosh},
};
static_assert(std::size(kSprites) <= kColumns * kRows);

/// Writes one sprite's cell into the atlas's bytes, white with its coverage in the alpha, bottom row first.
void PaintCell(std::span<std::uint8_t> bytes, int index) {
    constexpr float kHalf = kCellPixels / 2.0f;
    constexpr int kRowPixels = kColumns * kCellPixels;
    for (int y = 0; y < kCellPixels; ++y) {
        for (int x = 0; x < kCellPixels; ++x) {
            const auto unit = [](int pixel) {
                return Math::Clamp((static_cast<float>(pixel) + 0.5f - kHalf) / (kHalf - kMargin), -1, 1);
            };
            const Color32 color = Color::White.WithAlpha(kSprites[index].coverage({unit(x), unit(y)}));
            const int column = index % kColumns * kCellPixels + x;
            const int row = index / kColumns * kCellPixels + y;
            std::memcpy(&bytes[(static_cast<std::size_t>(row) * kRowPixels + column) * sizeof color], &color,
                        sizeof color);
        }
    }
}

}  // namespace

const TexturePtr& EffectAtlas::Picture() {
    static const TexturePtr texture = [] {
        // White with the coverage in its alpha, four bytes a pixel: a software device filters a picture of four 8-bit
        // channels along its quickest path, and an alpha-only one, widened to white as it is read, along a slower one,
        // with the same levels. The effects' pixels cost about a seventh less for 660 KB more. With nothing drawn, only
        // what reads the pixels paints them.
        auto made = Texture::Painted(kColumns * kCellPixels, kRows * kCellPixels, Texture::Format::Rgba,
                                     [](std::span<std::uint8_t> bytes) {
                                         for (int index = 0; index < std::ssize(kSprites); ++index) {
                                             PaintCell(bytes, index);
                                         }
                                     });
        made->name = "EffectAtlas";
        return made;
    }();
    return texture;
}

std::optional<Rect> EffectAtlas::Find(std::string_view name) {
    const auto index = static_cast<int>(std::ranges::find(kSprites, name, &Sprite::name) - kSprites);
    if (index == std::ssize(kSprites)) return std::nullopt;
    const Vec2 cell(static_cast<float>(index % kColumns), static_cast<float>(index / kColumns));
    const Vec2 margin = Vec2::One * (static_cast<float>(kMargin) / kCellPixels);
    const Vec2 scale(1.0f / kColumns, 1.0f / kRows);
    return Rect::FromCorners((cell + margin) * scale, (cell + Vec2::One - margin) * scale);
}

}  // namespace vorlane::art
