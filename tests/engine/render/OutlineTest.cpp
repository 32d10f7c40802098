/*
 * Checks that `SeenOutline` gives a small clockwise polygon around the visible part of a picture,
 * or none. Pictures are painted from functions of position, then sampled over a grid as a linear
 * filter would read them. Wherever a sample has some alpha, the polygon must hold that point,
 * while its area stays under a bound set for each case.
 */
#include "engine/render/Outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

/// A picture whose alpha is `seen` at each texel's centre, in 0..1 across it; its colour is white.
TexturePtr Painted(int width, int height, const std::function<std::uint8_t(float, float)>& seen) {
    auto picture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            picture->SetPixel(x, y, {255, 255, 255, seen(u, v)});
        }
    }
    return picture;
}

/// What a linear filter that clamps at the edges reads of the picture's alpha at (u, v).
float Filtered(const Texture& picture, float u, float v) {
    const float x = u * static_cast<float>(picture.Width()) - 0.5f;
    const float y = v * static_cast<float>(picture.Height()) - 0.5f;
    const auto at = [&](float column, float row) {
        const int cx = std::clamp(static_cast<int>(column), 0, picture.Width() - 1);
        const int cy = std::clamp(static_cast<int>(row), 0, picture.Height() - 1);
        return static_cast<float>(picture.GetPixel(cx, cy).a);
    };
    // Floor, not a cast, matters left of the first texel's centre: at u = 0, x is -0.5, so x0 is
    // -1 and fx is 0.5. Both columns then clamp to 0 and the edge texel is read at full strength.
    const float x0 = std::floor(x);
    const float y0 = std::floor(y);
    const float fx = x - x0;
    const float fy = y - y0;
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

/// Whether the point lies inside, or on, a convex polygon that goes round clockwise.
bool Holds(const std::vector<Vec2>& polygon, Vec2 point) {
    // A point is outside once it lies left of some edge, with v pointing up; the small tolerance
    // lets rounding pass on the border. An empty polygon holds every point.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        if ((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x) > 1e-4f) return false;
    }
    return true;
}

// The shoelace sum, signed so that clockwise with v up is positive: (0,0), (0,1), (1,1), (1,0)
// gives 1.
float Area(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        twice += b.x * a.y - a.x * b.y;
    }
    return twice / 2;
}

std::uint8_t Tongue(float u, float v) {
    const float half = 0.5f * std::sqrt(std::min(v * 5, 1.0f)) * std::pow(1 - v, 0.9f) * 1.6f;
    // The tip has no width, so it is answered before the division.
    const float inside = half <= 0 ? 0 : 1 - std::abs(u - 0.5f) / half;
    return static_cast<std::uint8_t>(std::clamp(inside, 0.0f, 1.0f) * 127);
}

TEST(SeenOutline, HoldsAllThatAFilterReadsOfAPictureAndSparesItsClearCorners) {
    struct Case {
        std::string name;
        int width, height, corners;
        std::function<std::uint8_t(float, float)> seen;
        float mostArea;
    };
    // In "speck" just two texels, columns 7 and 8 of row 3, have alpha 1, yet the filter spreads
    // them over u from 0.72 to 1 and v from 0.28 to 0.5, about 0.06 of the picture.
    const Case cases[] = {
        {"tongue", 32, 64, 6, Tongue, 0.78f},
        {"disc", 16, 16, 8, [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.3f ? 200 : 0; }, 0.5f},
        {"corner", 20, 10, 4, [](float u, float v) { return u + v < 0.6f ? 255 : 0; }, 0.35f},
        {"speck", 9, 9, 6, [](float u, float v) { return u > 0.8f && v > 0.35f && v < 0.5f ? 1 : 0; }, 0.1f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TexturePtr picture = Painted(test.width, test.height, test.seen);
        const std::vector<Vec2> outline = SeenOutline(*picture, test.corners);
        // Must stop the test here, since `Holds` would accept any point for an empty outline.
        ASSERT_GE(outline.size(), 3u);
        EXPECT_LE(outline.size(), static_cast<std::size_t>(test.corners));
        EXPECT_GT(Area(outline), 0) << "clockwise, as a quad's corners go";
        EXPECT_LT(Area(outline), test.mostArea);
        for (const Vec2 corner : outline) {
            EXPECT_TRUE(corner.x >= 0 && corner.x <= 1 && corner.y >= 0 && corner.y <= 1)
                << corner.x << ", " << corner.y;
        }
        // Both ends are included, so the picture's borders, where the filter clamps, are sampled
        // too.
        constexpr int kSteps = 200;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const Vec2 point(static_cast<float>(i) / kSteps, static_cast<float>(j) / kSteps);
                if (Filtered(*picture, point.x, point.y) > 0) {
                    ASSERT_TRUE(Holds(outline, point)) << point.x << ", " << point.y;
                }
            }
        }
    }
}

TEST(SeenOutline, IsLeftOutWhereItWouldSpareLittleOrNothingShows) {
    EXPECT_TRUE(SeenOutline(*Painted(8, 8, [](float, float) { return 255; }), 8).empty());
    EXPECT_TRUE(SeenOutline(*Painted(8, 8, [](float, float) { return 0; }), 8).empty());
    // A disc wants many corners: with four its square is all there is.
    EXPECT_TRUE(
        SeenOutline(*Painted(16, 16, [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.5f ? 9 : 0; }), 4)
            .empty());
}

}  // namespace
}  // namespace vorlane
