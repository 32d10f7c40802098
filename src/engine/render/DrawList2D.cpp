#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

/// In pixels. From here on, sampling a second texture costs a software rasteriser more than a draw call does.
constexpr float kLargeArea = 160 * 160;

/// A quad cut by four edges has at most eight corners; the rest is room for a quad that is not quite convex.
struct Polygon {
    std::array<Vertex2D, 20> corners;
    std::size_t count = 0;

    void Add(const Vertex2D& corner) {
        if (count < corners.size()) corners[count++] = corner;
    }
    std::span<const Vertex2D> View() const { return {corners.data(), count}; }
};

Vec2 Lowest(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

Vec2 Highest(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

Vertex2D Between(const Vertex2D& from, const Vertex2D& to, float t) {
    return {Vec2::Lerp(from.position, to.position, t), Vec2::Lerp(from.uv, to.uv, t),
            Color::Lerp(from.color.ToColor(), to.color.ToColor(), t)};
}

/// Keeps the part where `Dot(position, inward)` is at least `limit`.
Polygon Cut(std::span<const Vertex2D> corners, Vec2 inward, float limit) {
    Polygon kept;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vertex2D& from = corners[i];
        const Vertex2D& to = corners[(i + 1) % corners.size()];
        const float fromDepth = Vec2::Dot(from.position, inward) - limit;
        const float toDepth = Vec2::Dot(to.position, inward) - limit;
        if (fromDepth >= 0) kept.Add(from);
        if ((fromDepth < 0) != (toDepth < 0)) kept.Add(Between(from, to, fromDepth / (fromDepth - toDepth)));
    }
    return kept;
}

Box2D BoundsOf(std::span<const Vertex2D> corners) {
    Box2D box{corners.front().position, corners.front().position};
    for (const Vertex2D& corner : corners) {
        box.min = Lowest(box.min, corner.position);
        box.max = Highest(box.max, corner.position);
    }
    return box;
}

float AreaOf(const Box2D& box) {
    return (box.max.x - box.min.x) * (box.max.y - box.min.y);
}

bool IsGlyph(const Paint2D& paint) {
    return paint.texture && paint.distanceRange > 0;
}

std::array<float, 4> StyleOf(const Paint2D& paint) {
    const float covering = paint.additive ? 0.0f : 1.0f;
    if (IsGlyph(paint)) {
        // An edge at the very end of the field would fill the glyph's whole quad.
        const float lowestEdge = std::min(0.5f, 0.6f / paint.distanceRange);
        const float edge = std::max(0.5f - paint.weight / paint.distanceRange, lowestEdge);
        const float outlineEdge = std::max(edge - paint.outlineWidth / paint.distanceRange, lowestEdge);
        return {paint.distanceRange, edge, outlineEdge, covering};
    }
    const bool premultiplied = paint.texture && paint.texture->premultiplied;
    return {paint.texture ? 0.0f : -1.0f, paint.grayscale ? 1.0f : 0.0f, premultiplied ? 1.0f : 0.0f, covering};
}

}  // namespace

void DrawList2D::Clear() {
    clip.reset();
    vertices.clear();
    indices.clear();
    batches.clear();
}

void DrawList2D::AddRect(const Paint2D& paint, const Box2D& box, const Box2D& uv, Color32 color) {
    AddQuad(paint, {{{box.min, uv.min, color},
                     {{box.min.x, box.max.y}, {uv.min.x, uv.max.y}, color},
                     {box.max, uv.max, color},
                     {{box.max.x, box.min.y}, {uv.max.x, uv.min.y}, color}}});
}

void DrawList2D::AddQuad(const Paint2D& paint, const std::array<Vertex2D, 4>& corners) {
    AddPolygon(paint, corners);
}

void DrawList2D::AddQuads(const Paint2D& paint, std::span<const Vertex2D> corners) {
    for (std::size_t i = 0; i + 4 <= corners.size(); i += 4) AddPolygon(paint, corners.subspan(i, 4));
}

void DrawList2D::AddTriangles(const Paint2D& paint, std::span<const Vertex2D> corners) {
    for (std::size_t i = 0; i + 3 <= corners.size(); i += 3) AddPolygon(paint, corners.subspan(i, 3));
}

void DrawList2D::AddPolygon(const Paint2D& paint, std::span<const Vertex2D> corners) {
    if (std::ranges::all_of(corners, [](const Vertex2D& corner) { return corner.color.a == 0; })) return;

    const Box2D bounds = BoundsOf(corners);
    Box2D visible = bounds;
    if (clip) visible = {Highest(bounds.min, clip->min), Lowest(bounds.max, clip->max)};
    if (!(visible.min.x < visible.max.x && visible.min.y < visible.max.y)) return;
    if (visible.min == bounds.min && visible.max == bounds.max) return Append(paint, corners, AreaOf(bounds));

    Polygon polygon = Cut(corners, Vec2::Right, clip->min.x);
    polygon = Cut(polygon.View(), Vec2::Left, -clip->max.x);
    polygon = Cut(polygon.View(), Vec2::Up, clip->min.y);
    polygon = Cut(polygon.View(), Vec2::Down, -clip->max.y);
    if (polygon.count >= 3) Append(paint, polygon.View(), AreaOf(visible));
}

void DrawList2D::Append(const Paint2D& paint, std::span<const Vertex2D> corners, float area) {
    Batch& batch = BatchFor(paint, area);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const auto style = StyleOf(paint);
    const Color32 outline = paint.outlineWidth > 0 ? paint.outlineColor : Color32(Color::Clear);
    for (const Vertex2D& corner : corners) vertices.push_back({corner, outline, style});
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        indices.insert(indices.end(), {first, first + i - 1, first + i});
        batch.indexCount += 3;
    }
}

DrawList2D::Batch& DrawList2D::BatchFor(const Paint2D& paint, float area) {
    const bool glyph = IsGlyph(paint);
    const bool large = !glyph && area > kLargeArea;
    const auto fits = [&](const Batch& batch) {
        if (glyph) return !batch.large && (!batch.glyphs || batch.glyphs == paint.texture);
        if (large && batch.glyphs) return false;
        // A large plain shape, such as a dimmer, is drawn without any texture at all.
        if (!paint.texture) return !large || !batch.picture;
        return batch.picture ? batch.picture == paint.texture : !batch.large;
    };
    if (batches.empty() || !fits(batches.back())) {
        batches.push_back({.firstIndex = static_cast<std::uint32_t>(indices.size())});
    }

    Batch& batch = batches.back();
    batch.large = batch.large || large;
    if (paint.texture) (glyph ? batch.glyphs : batch.picture) = paint.texture;
    return batch;
}

}  // namespace vorlane
