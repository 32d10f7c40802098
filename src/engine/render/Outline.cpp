#include "engine/render/Outline.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

/// Below this share of the whole picture's area an outline is worth its extra triangles.
constexpr float kWorthwhileShare = 0.92f;

float Cross(Vec2 origin, Vec2 a, Vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

float Area(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

/// Anticlockwise, without points on its edges.
std::vector<Vec2> Hull(std::vector<Vec2> points) {
    std::ranges::sort(points, [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    std::vector<Vec2> hull(2 * points.size());
    std::size_t count = 0;
    const auto add = [&](Vec2 point, std::size_t least) {
        while (count >= least && Cross(hull[count - 2], hull[count - 1], point) <= 0) --count;
        hull[count++] = point;
    };
    for (const Vec2 point : points) add(point, 2);
    const std::size_t lower = count + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) add(points[i], lower);
    hull.resize(count - 1);
    return hull;
}

/// Where the lines through a-b and c-d meet, if they do.
std::optional<Vec2> Meeting(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const Vec2 along = b - a;
    const Vec2 other = d - c;
    const float turn = along.x * other.y - along.y * other.x;
    if (std::abs(turn) < 1e-9f) return std::nullopt;
    const float t = ((c.x - a.x) * other.y - (c.y - a.y) * other.x) / turn;
    return a + along * t;
}

/// Drops the edge of an anticlockwise convex polygon whose neighbours, drawn on until they meet, add the least area
/// within the unit square: the polygon only grows, so it holds all it held. False where no edge can go.
bool DropAnEdge(std::vector<Vec2>& polygon) {
    const std::size_t n = polygon.size();
    std::optional<std::pair<float, std::size_t>> best;
    Vec2 corner;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 before = polygon[(i + n - 1) % n];
        const Vec2 from = polygon[i];
        const Vec2 to = polygon[(i + 1) % n];
        const Vec2 after = polygon[(i + 2) % n];
        const std::optional<Vec2> meeting = Meeting(before, from, after, to);
        if (!meeting) continue;
        constexpr float kSlack = 1e-5f;
        if (meeting->x < -kSlack || meeting->x > 1 + kSlack || meeting->y < -kSlack || meeting->y > 1 + kSlack) {
            continue;
        }
        // The neighbours must meet beyond the edge, on the polygon's outer side.
        const float added = -Cross(from, to, *meeting) / 2;
        if (added < 0) continue;
        // And ahead of each, not behind where they start.
        if (Vec2::Dot(*meeting - from, from - before) < 0 || Vec2::Dot(*meeting - to, to - after) < 0) continue;
        if (!best || added < best->first) {
            best = {added, i};
            corner = {std::clamp(meeting->x, 0.0f, 1.0f), std::clamp(meeting->y, 0.0f, 1.0f)};
        }
    }
    if (!best) return false;
    const std::size_t i = best->second;
    polygon[i] = corner;
    polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>((i + 1) % n));
    return true;
}

}  // namespace

std::vector<Vec2> SeenOutline(const Texture& picture, int mostCorners) {
    const int width = picture.Width();
    const int height = picture.Height();
    const auto x = [&](float texels) { return std::clamp(texels / static_cast<float>(width), 0.0f, 1.0f); };
    const auto y = [&](float texels) { return std::clamp(texels / static_cast<float>(height), 0.0f, 1.0f); };
    // A linear filter reads a texel anywhere within one texel of its centre: the first and last seen texel of each row
    // reach half a texel beyond their own square, on every side.
    std::vector<Vec2> reach;
    for (int row = 0; row < height; ++row) {
        int first = width;
        int last = -1;
        for (int column = 0; column < width; ++column) {
            if (picture.GetPixel(column, row).a == 0) continue;
            first = std::min(first, column);
            last = column;
        }
        if (last < 0) continue;
        const float low = static_cast<float>(row) - 0.5f;
        const float high = static_cast<float>(row) + 1.5f;
        for (const float side : {static_cast<float>(first) - 0.5f, static_cast<float>(last) + 1.5f}) {
            reach.insert(reach.end(), {{x(side), y(low)}, {x(side), y(high)}});
        }
    }
    std::vector<Vec2> polygon = Hull(std::move(reach));
    if (polygon.size() < 3) return {};
    while (polygon.size() > static_cast<std::size_t>(std::max(mostCorners, 4)) && DropAnEdge(polygon)) {
    }
    if (polygon.size() > static_cast<std::size_t>(std::max(mostCorners, 4)) || Area(polygon) > kWorthwhileShare) {
        return {};
    }
    std::ranges::reverse(polygon);
    return polygon;
}

}  // namespace vorlane
