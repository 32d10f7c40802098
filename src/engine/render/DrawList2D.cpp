#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

/// In pixels. From here on, sampling a texture that a plain shape does not need costs a software rasteriser more than
/// a draw call does.
constexpr float kLargeArea = 160 * 160;

/// Boxes that a cover tests as one before it looks at each.
constexpr std::size_t kRunLength = 16;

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

/// Boxes that only touch share no pixel.
bool Overlap(const Box2D& a, const Box2D& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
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

void DrawList2D::Cover::Clear() {
    boxes.clear();
    runs.clear();
}

void DrawList2D::Cover::Add(const Box2D& box) {
    if (boxes.size() % kRunLength == 0) {
        runs.push_back(box);
    } else {
        runs.back() = {Lowest(runs.back().min, box.min), Highest(runs.back().max, box.max)};
    }
    boxes.push_back(box);
}

bool DrawList2D::Cover::Overlaps(const Box2D& box) const {
    for (std::size_t run = 0; run < runs.size(); ++run) {
        if (!Overlap(runs[run], box)) continue;
        const std::size_t end = std::min(boxes.size(), (run + 1) * kRunLength);
        for (std::size_t i = run * kRunLength; i < end; ++i) {
            if (Overlap(boxes[i], box)) return true;
        }
    }
    return false;
}

void DrawList2D::Clear() {
    clip.reset();
    vertices.clear();
    shapes.clear();
    batches.clear();
    indices.clear();
    sorted = true;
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
    if (visible.min == bounds.min && visible.max == bounds.max) return Append(paint, corners, bounds);

    Polygon polygon = Cut(corners, Vec2::Right, clip->min.x);
    polygon = Cut(polygon.View(), Vec2::Left, -clip->max.x);
    polygon = Cut(polygon.View(), Vec2::Up, clip->min.y);
    polygon = Cut(polygon.View(), Vec2::Down, -clip->max.y);
    if (polygon.count >= 3) Append(paint, polygon.View(), visible);
}

void DrawList2D::Append(const Paint2D& paint, std::span<const Vertex2D> corners, const Box2D& bounds) {
    const std::uint32_t batch = BatchFor(paint, bounds);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const auto style = StyleOf(paint);
    const Color32 outline = paint.outlineWidth > 0 ? paint.outlineColor : Color32(Color::Clear);
    for (const Vertex2D& corner : corners) vertices.push_back({corner, outline, style});
    shapes.push_back({batch, first, static_cast<std::uint32_t>(corners.size())});
    batches[batch].indexCount += static_cast<std::uint32_t>(3 * (corners.size() - 2));
    covers[batch].Add(bounds);
    sorted = false;
}

std::uint32_t DrawList2D::BatchFor(const Paint2D& paint, const Box2D& bounds) {
    const bool glyph = IsGlyph(paint);
    const bool large = !paint.texture && AreaOf(bounds) > kLargeArea;
    const auto fits = [&](const Batch& batch) {
        // A large plain shape is drawn without any texture at all.
        if (!paint.texture) return !large || (!batch.picture && !batch.glyphs);
        if (batch.large) return false;
        if (glyph) return !batch.picture && (!batch.glyphs || batch.glyphs == paint.texture);
        return !batch.glyphs && (!batch.picture || batch.picture == paint.texture);
    };

    // Going back past a batch draws the shape before that batch's shapes, which is only right where it meets none.
    auto chosen = static_cast<std::uint32_t>(batches.size());
    for (std::size_t i = batches.size(); i-- > 0;) {
        if (fits(batches[i])) {
            chosen = static_cast<std::uint32_t>(i);
            break;
        }
        if (covers[i].Overlaps(bounds)) break;
    }
    if (chosen == batches.size()) {
        batches.emplace_back();
        if (covers.size() < batches.size()) covers.emplace_back();
        covers[chosen].Clear();
    }

    Batch& batch = batches[chosen];
    batch.large = batch.large || large;
    if (paint.texture) (glyph ? batch.glyphs : batch.picture) = paint.texture;
    return chosen;
}

std::span<const std::uint32_t> DrawList2D::Indices() const {
    Sort();
    return indices;
}

std::span<const DrawList2D::Batch> DrawList2D::Batches() const {
    Sort();
    return batches;
}

void DrawList2D::Sort() const {
    if (std::exchange(sorted, true)) return;
    filled.resize(batches.size());
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        batches[i].firstIndex = filled[i] = count;
        count += batches[i].indexCount;
    }
    indices.resize(count);
    for (const Shape& shape : shapes) {
        std::uint32_t& at = filled[shape.batch];
        for (std::uint32_t i = 2; i < shape.cornerCount; ++i) {
            indices[at++] = shape.firstVertex;
            indices[at++] = shape.firstVertex + i - 1;
            indices[at++] = shape.firstVertex + i;
        }
    }
}

}  // namespace vorlane
