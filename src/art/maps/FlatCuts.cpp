#include "art/maps/FlatCuts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vorlane::art {
namespace {

/// Layers closer than this are one.
constexpr float kLayerGap = 0.002f;
/// A triangle taller than this is not flat.
constexpr float kFlatness = 0.0015f;
/// How far past the shared line each side keeps its own, so that the two overlap by a sliver.
constexpr float kOverlap = 0.02f;
/// Corners closer than this are one.
constexpr float kWeld = 1e-4f;

using Corner = std::pair<long, long>;

Corner Welded(Vec3 position) {
    return {std::lround(position.x / kWeld), std::lround(position.z / kWeld)};
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// The one loop of edges that only one triangle has, in order; empty when there are none or several.
std::vector<Vec2> OutlineOf(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
    std::map<std::pair<Corner, Corner>, int> edges;
    std::map<Corner, Vec2> places;
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec3 from = vertices[indices[i + k]].position;
            const Vec3 to = vertices[indices[i + (k + 1) % 3]].position;
            const Corner a = Welded(from), b = Welded(to);
            places[a] = {from.x, from.z};
            // An edge that another triangle runs the other way is inside.
            auto back = edges.find({b, a});
            if (back != edges.end()) {
                if (--back->second == 0) edges.erase(back);
            } else {
                ++edges[{a, b}];
            }
        }
    }
    std::map<Corner, Corner> next;
    for (const auto& [edge, count] : edges) {
        if (count != 1 || !next.emplace(edge.first, edge.second).second) return {};
    }
    if (next.size() < 3) return {};
    std::vector<Vec2> loop;
    Corner at = next.begin()->first;
    for (std::size_t steps = 0; steps < next.size(); ++steps) {
        loop.push_back(places.at(at));
        const auto found = next.find(at);
        if (found == next.end()) return {};
        at = found->second;
        if (at == next.begin()->first) break;
    }
    return loop.size() == next.size() ? loop : std::vector<Vec2>{};
}

bool Inside(std::span<const Vec2> polygon, Vec2 point) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

/// Where two segments cross, if they do.
std::optional<Vec2> Crossing(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float denominator = Cross(b - a, d - c);
    if (std::abs(denominator) < 1e-12f) return std::nullopt;
    const float t = Cross(c - a, d - c) / denominator;
    const float u = Cross(c - a, b - a) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return a + (b - a) * t;
}

float SideOf(Vec4 plane, Vec2 point) {
    return plane.x * point.x + plane.z * point.y + plane.w;
}

/// The corners of what of `polygon` lies where the plane is below `level`.
std::vector<Vec2> Beyond(std::span<const Vec2> polygon, Vec4 plane, float level) {
    std::vector<Vec2> part;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 here = polygon[i], next = polygon[(i + 1) % polygon.size()];
        const float a = SideOf(plane, here) - level, b = SideOf(plane, next) - level;
        if (a < 0) part.push_back(here);
        if ((a < 0) != (b < 0)) part.push_back(here + (next - here) * (a / (a - b)));
    }
    return part;
}

/// Whether what `polygon` has beyond the plane's `level` lies within `other`: each of its corners does, and none of
/// the other's lies inside it.
bool CoveredBeyond(std::span<const Vec2> polygon, Vec4 plane, std::span<const Vec2> other) {
    const std::vector<Vec2> part = Beyond(polygon, plane, -kOverlap);
    if (part.size() < 3) return true;
    const auto inOther = [&](Vec2 corner) { return Inside(other, corner); };
    const auto inPart = [&](Vec2 corner) { return SideOf(plane, corner) < -kOverlap && Inside(part, corner); };
    return std::ranges::all_of(part, inOther) && std::ranges::none_of(other, inPart);
}

}  // namespace

std::vector<FlatLayer> FlatLayers(const Mesh& mesh) {
    const auto vertices = mesh.Vertices();
    const auto indices = mesh.Indices();
    const auto whole = [&] { return std::vector<FlatLayer>{{std::make_shared<Mesh>(mesh), {}}}; };

    // Each triangle's height, and the heights at which layers begin.
    std::vector<float> heights;
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        const float a = vertices[indices[i]].position.y, b = vertices[indices[i + 1]].position.y,
                    c = vertices[indices[i + 2]].position.y;
        if (std::max({a, b, c}) - std::min({a, b, c}) > kFlatness) return whole();
        heights.push_back((a + b + c) / 3);
    }
    std::vector<float> sorted = heights;
    std::ranges::sort(sorted);
    std::vector<float> starts;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted[i] - sorted[i - 1] > kLayerGap) starts.push_back(sorted[i]);
    }
    if (starts.size() == 1) return {{std::make_shared<Mesh>(mesh), OutlineOf(vertices, indices)}};

    std::vector<FlatLayer> layers;
    for (std::size_t layer = 0; layer < starts.size(); ++layer) {
        const float low = starts[layer] - kLayerGap / 2;
        const float high =
            layer + 1 < starts.size() ? starts[layer + 1] - kLayerGap / 2 : std::numeric_limits<float>::infinity();
        std::vector<std::uint32_t> picked;
        for (std::size_t t = 0; t < heights.size(); ++t) {
            if (heights[t] < low || heights[t] >= high) continue;
            picked.insert(picked.end(), indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                          indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        }
        std::vector<MeshVertex> own;
        std::map<std::uint32_t, std::uint32_t> renumbered;
        for (std::uint32_t& index : picked) {
            const auto [at, added] = renumbered.emplace(index, static_cast<std::uint32_t>(own.size()));
            if (added) own.push_back(vertices[index]);
            index = at->second;
        }
        std::vector<Vec2> outline = OutlineOf(own, picked);
        layers.push_back({std::make_shared<Mesh>(std::move(own), std::move(picked)), std::move(outline)});
    }
    return layers;
}

std::optional<std::pair<Vec4, Vec4>> SharedCut(std::span<const Vec2> first, std::span<const Vec2> second) {
    if (first.size() < 3 || second.size() < 3) return std::nullopt;
    std::vector<Vec2> crossings;
    for (std::size_t i = 0; i < first.size(); ++i) {
        for (std::size_t j = 0; j < second.size(); ++j) {
            const auto found =
                Crossing(first[i], first[(i + 1) % first.size()], second[j], second[(j + 1) % second.size()]);
            if (found) crossings.push_back(*found);
        }
    }
    if (crossings.size() != 2 || Vec2::Distance(crossings[0], crossings[1]) < 10 * kOverlap) return std::nullopt;

    // The line through the crossings, facing the first polygon's side: where a corner of it lies outside the second.
    const Vec2 along = (crossings[1] - crossings[0]).Normalized();
    Vec4 line(-along.y, 0, along.x, 0);
    line.w = -(line.x * crossings[0].x + line.z * crossings[0].y);
    const auto outsideSecond = std::ranges::find_if(first, [&](Vec2 corner) { return !Inside(second, corner); });
    if (outsideSecond == first.end()) return std::nullopt;
    if (SideOf(line, *outsideSecond) < 0) line = Vec4() - line;
    const Vec4 opposite = Vec4() - line;
    if (!CoveredBeyond(first, line, second) || !CoveredBeyond(second, opposite, first)) return std::nullopt;

    const Vec4 overlap(0, 0, 0, kOverlap);
    const Vec4 keepFirst = line + overlap;
    const Vec4 keepSecond = opposite + overlap;
    return std::pair(keepFirst, keepSecond);
}

}  // namespace vorlane::art
