#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

/// In pixels. From here on, sampling a texture that a plain shape does not need costs a software rasteriser more than
/// a draw call does.
constexpr float kLargeArea = 160 * 160;

/// A group of moving shapes is painted over the layer's copy while the still shapes that go with it cover at most this
/// many times the area of its bounds, since in the layer the tiles under it are cleared and painted again with all
/// that they hold as often as it moves. Measured on the battle's HUD with its level-up burst.
constexpr float kMostPulled = 2;
/// Boxes that a cover tests as one before it looks at each.
constexpr std::size_t kRunLength = 16;

/// In pixels. A smaller rectangle has too few blocks of pixels that a later shape could hide whole to be worth cutting.
constexpr float kCuttableArea = 32 * 32;
/// A software rasteriser shades pixels in square blocks of this many each way, whole where a triangle meets any.
constexpr float kBlock = 4;
/// In pixels each way, on the blocks' grid: a smaller hole saves less than the pieces around it cost.
constexpr float kLeastHole = 2 * kBlock;
/// In pixels: slices of one picture whose edges lie this near meet.
constexpr float kSeam = 0.01f;
/// A rectangle that would be left in more pieces than this is drawn whole.
constexpr std::size_t kMostPieces = 16;
/// The largest opaque parts, which a shape is looked for under: a window's middle or a full-screen backdrop hides the
/// most, and looking under every small one would cost more than it saves.
constexpr std::size_t kHidingsLookedUnder = 8;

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

Box2D Intersect(const Box2D& a, const Box2D& b) {
    return {Highest(a.min, b.min), Lowest(a.max, b.max)};
}

/// The texture coordinate at `at` between the ends of a side, exact at either end.
float Along(float at, float from, float to, float uvFrom, float uvTo) {
    if (at == from) return uvFrom;
    if (at == to) return uvTo;
    return uvFrom + (uvTo - uvFrom) * ((at - from) / (to - from));
}

/// About as many blocks as a rasteriser shades for a rectangle of two triangles: those that it meets, and again those
/// along the diagonal, which both triangles meet.
float BlocksOf(const Box2D& box) {
    const float columns = std::floor((box.max.x - 0.5f) / kBlock) - std::floor((box.min.x + 0.5f) / kBlock) + 1;
    const float rows = std::floor((box.max.y - 0.5f) / kBlock) - std::floor((box.min.y + 0.5f) / kBlock) + 1;
    return columns * rows + columns + rows - 1;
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
    movingGroup = 0;
    movingGroups = 0;
    vertices.clear();
    shapeVertices = 0;
    shapes.clear();
    cuttables.clear();
    hidings.clear();
    batches.clear();
    indices.clear();
    sorted = true;
}

void DrawList2D::SetMoving(bool value) {
    movingGroup = value ? ++movingGroups : 0;
}

void DrawList2D::AddRect(const Paint2D& paint, const Box2D& box, const Box2D& uv, Color32 color,
                         const std::optional<Box2D>& opaque) {
    const std::size_t before = shapes.size();
    AddQuad(paint, {{{box.min, uv.min, color},
                     {{box.min.x, box.max.y}, {uv.min.x, uv.max.y}, color},
                     {box.max, uv.max, color},
                     {{box.max.x, box.min.y}, {uv.max.x, uv.min.y}, color}}});
    if (shapes.size() != before) NoteCover(paint, box, uv, color, opaque);
}

void DrawList2D::NoteCover(const Paint2D& paint, const Box2D& box, const Box2D& uv, Color32 color,
                           const std::optional<Box2D>& opaque) {
    if (!(box.min.x < box.max.x && box.min.y < box.max.y)) return;
    const auto shape = static_cast<std::uint32_t>(shapes.size() - 1);
    const Box2D visible = clip ? Intersect(box, *clip) : box;
    if (!IsGlyph(paint) && AreaOf(visible) >= kCuttableArea) {
        const auto uvAt = [&](Vec2 point) {
            return Vec2(Along(point.x, box.min.x, box.max.x, uv.min.x, uv.max.x),
                        Along(point.y, box.min.y, box.max.y, uv.min.y, uv.max.y));
        };
        cuttables.push_back({shape, visible, {uvAt(visible.min), uvAt(visible.max)}});
    }

    if (paint.additive || color.a < 255) return;
    const std::optional<Box2D> solid = paint.texture ? opaque : box;
    if (!solid || IsGlyph(paint)) return;
    const Box2D inside = Intersect(*solid, visible);
    if (!(inside.min.x < inside.max.x && inside.min.y < inside.max.y)) return;

    // The slices of a picture are opaque in parts that meet edge to edge: row by row, they make one hole.
    const auto joined = [](const Box2D& low, const Box2D& high, bool across) {
        const auto near = [](float a, float b) { return std::abs(a - b) <= kSeam; };
        return across ? near(low.max.x, high.min.x) && near(low.min.y, high.min.y) && near(low.max.y, high.max.y)
                      : near(low.max.y, high.min.y) && near(low.min.x, high.min.x) && near(low.max.x, high.max.x);
    };
    const auto merge = [](Hiding& into, const Hiding& next) {
        into = {into.first, next.last, {Lowest(into.box.min, next.box.min), Highest(into.box.max, next.box.max)}};
    };
    const Hiding added{shape, shape, inside};
    if (!hidings.empty() && hidings.back().last + 1 == shape && joined(hidings.back().box, inside, true)) {
        merge(hidings.back(), added);
    } else {
        hidings.push_back(added);
    }
    const std::size_t count = hidings.size();
    if (count >= 2 && hidings[count - 2].last + 1 == hidings.back().first &&
        joined(hidings[count - 2].box, hidings.back().box, false)) {
        merge(hidings[count - 2], hidings.back());
        hidings.pop_back();
    }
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
    // The pieces of an earlier sort are made again at the next.
    vertices.resize(shapeVertices);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const auto style = StyleOf(paint);
    const Color32 outline = paint.outlineWidth > 0 ? paint.outlineColor : Color32(Color::Clear);
    for (const Vertex2D& corner : corners) vertices.push_back({corner, outline, style});
    shapeVertices = static_cast<std::uint32_t>(vertices.size());
    shapes.push_back({.batch = batch,
                      .firstVertex = first,
                      .cornerCount = static_cast<std::uint32_t>(corners.size()),
                      .bounds = bounds,
                      .moving = movingGroup});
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
    // A glyph's colour comes from its field alone, whatever its greyness.
    batch.grey = batch.grey || (paint.grayscale && !glyph);
    if (paint.texture) (glyph ? batch.glyphs : batch.picture) = paint.texture;
    return chosen;
}

bool DrawList2D::Hides(const Box2D& box) const {
    return std::ranges::any_of(hidings, [&](const Hiding& hiding) {
        return box.min.x >= hiding.box.min.x && box.min.y >= hiding.box.min.y && box.max.x <= hiding.box.max.x &&
               box.max.y <= hiding.box.max.y;
    });
}

void DrawList2D::OpaqueBefore(std::size_t beforeBatch, std::vector<Box2D>& boxes) const {
    boxes.clear();
    ForEachOpaque(beforeBatch, [&](const Hiding& hiding) { boxes.push_back(hiding.box); });
}

void DrawList2D::OpaqueParts(std::size_t beforeBatch, std::vector<OpaquePart>& parts) const {
    parts.clear();
    ForEachOpaque(beforeBatch, [&](const Hiding& hiding) {
        // Its shapes begin to paint at the least of their first indices.
        auto first = UINT32_MAX;
        for (std::uint32_t shape = hiding.first; shape <= hiding.last; ++shape)
            first = std::min(first, shapes[shape].firstIndex);
        parts.push_back({hiding.box, first});
    });
    const std::size_t kept = std::min(parts.size(), kHidingsLookedUnder);
    std::ranges::partial_sort(parts, parts.begin() + static_cast<std::ptrdiff_t>(kept), std::greater{},
                              [](const OpaquePart& part) { return AreaOf(part.box); });
    parts.resize(kept);
}

void DrawList2D::ForEachOpaque(std::size_t beforeBatch, const std::function<void(const Hiding&)>& visit) const {
    Sort();
    const auto inLayer = [&](const Shape& shape) { return shape.batch < beforeBatch && !shape.over; };
    // A shape painted over the copy may hide a part of one of the layer's, which then leaves that part out of the
    // layer: the opaque parts that one meets are not counted.
    overBounds.clear();
    for (const Shape& shape : shapes) {
        if (!inLayer(shape)) overBounds.push_back(shape.bounds);
    }
    const auto meets = [](const Box2D& a, const Box2D& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (const Hiding& hiding : hidings) {
        bool held = true;
        for (std::uint32_t shape = hiding.first; shape <= hiding.last && held; ++shape) {
            held = inLayer(shapes[shape]) && !shapes[shape].hidden;
        }
        if (held && std::ranges::none_of(overBounds, [&](const Box2D& over) { return meets(over, hiding.box); }))
            visit(hiding);
    }
}

bool DrawList2D::EndsInVeil(const Box2D& box) const {
    Sort();
    if (batches.empty()) return false;
    const auto last = static_cast<std::uint32_t>(batches.size() - 1);
    return std::ranges::any_of(shapes, [&](const Shape& shape) {
        return shape.batch == last && !shape.hidden && !shape.cut && shape.bounds.min.x <= box.min.x &&
               shape.bounds.min.y <= box.min.y && shape.bounds.max.x >= box.max.x && shape.bounds.max.y >= box.max.y;
    });
}

std::optional<DrawList2D::Veils> DrawList2D::FindVeils(const Box2D& box, bool throughCuts) const {
    Sort();
    std::optional<Veils> found;
    for (const Shape& shape : shapes) {
        if (shape.hidden || (shape.cut && !throughCuts) || shape.bounds.min.x > box.min.x ||
            shape.bounds.min.y > box.min.y || shape.bounds.max.x < box.max.x || shape.bounds.max.y < box.max.y) {
            continue;
        }
        if (!found) found = Veils{.firstBatch = shape.batch, .colors = 0x9e3779b97f4a7c15ULL};
        found->firstBatch = std::min<std::size_t>(found->firstBatch, shape.batch);
        for (std::uint32_t corner = 0; corner < shape.cornerCount; ++corner) {
            const Color32 color = vertices[shape.firstVertex + corner].corner.color;
            const std::uint64_t value = static_cast<std::uint64_t>(color.r) | static_cast<std::uint64_t>(color.g) << 8 |
                                        static_cast<std::uint64_t>(color.b) << 16 |
                                        static_cast<std::uint64_t>(color.a) << 24;
            found->colors = (found->colors ^ value) * 0xbf58476d1ce4e5b9ULL;
            found->colors ^= found->colors >> 31;
        }
    }
    if (!found) return found;
    // Whether the first batch holds nothing but plain veils over the whole box, upright rectangles of one colour each.
    const Batch& batch = batches[found->firstBatch];
    if (batch.picture || batch.glyphs || batch.overCount != 0) return found;
    constexpr std::array<float, 4> kPlainCovering{-1, 0, 0, 1};
    Veils plain;
    for (const Shape& shape : shapes) {
        if (shape.batch != found->firstBatch || shape.hidden) continue;
        const Color32 color = vertices[shape.firstVertex].corner.color;
        const auto same = [&](const PackedVertex& corner) {
            return corner.style == kPlainCovering && corner.corner.color == color;
        };
        const Box2D& bounds = shape.bounds;
        const auto corners = std::span(vertices).subspan(shape.firstVertex, shape.cornerCount);
        const auto pieces = std::span(vertices).subspan(shape.firstPiece, shape.cut ? 4 * shape.pieceCount : 0);
        // Uncut, its corners are its bounds' own: a turned quad's bounds would leave the box's corners bare.
        const auto onCorner = [&](const PackedVertex& corner) {
            const Vec2 at = corner.corner.position;
            return (at.x == bounds.min.x || at.x == bounds.max.x) && (at.y == bounds.min.y || at.y == bounds.max.y);
        };
        const bool upright = shape.cut || (shape.cornerCount == 4 && std::ranges::all_of(corners, onCorner));
        if (plain.plainCount == plain.plain.size() || !upright || bounds.min.x > box.min.x ||
            bounds.min.y > box.min.y || bounds.max.x < box.max.x || bounds.max.y < box.max.y ||
            !std::ranges::all_of(corners, same) || !std::ranges::all_of(pieces, same)) {
            return found;
        }
        plain.plain[plain.plainCount++] = color;
    }
    found->plain = plain.plain;
    found->plainCount = plain.plainCount;
    return found;
}

std::optional<Color> DrawList2D::PlainVeil(const Box2D& box) const {
    Sort();
    if (batches.empty()) return std::nullopt;
    const Batch& batch = batches.back();
    if (batch.picture || batch.glyphs || batch.overCount != 0 || batch.indexCount != 6) return std::nullopt;
    const auto last = static_cast<std::uint32_t>(batches.size() - 1);
    const Shape* veil = nullptr;
    for (const Shape& shape : shapes) {
        if (shape.batch != last || shape.hidden) continue;
        if (veil) return std::nullopt;
        veil = &shape;
    }
    if (!veil || veil->cut || veil->cornerCount != 4 || veil->bounds.min.x > box.min.x ||
        veil->bounds.min.y > box.min.y || veil->bounds.max.x < box.max.x || veil->bounds.max.y < box.max.y) {
        return std::nullopt;
    }
    const std::span<const PackedVertex> corners(vertices.data() + veil->firstVertex, 4);
    constexpr std::array<float, 4> kPlainCovering{-1, 0, 0, 1};
    const Color32 color = corners.front().corner.color;
    for (const PackedVertex& corner : corners) {
        if (corner.style != kPlainCovering || corner.corner.color != color) return std::nullopt;
    }
    // Bounds over all of the box hold a turned quad too, which leaves the box's corners bare: the veil's corners are
    // its bounds' own, each next to the one before along a side, and so each across from the one two on.
    const Box2D& bounds = veil->bounds;
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const Vec2 at = corners[corner].corner.position;
        const Vec2 next = corners[(corner + 1) % corners.size()].corner.position;
        const Vec2 across = corners[(corner + 2) % corners.size()].corner.position;
        const bool onCorner =
            (at.x == bounds.min.x || at.x == bounds.max.x) && (at.y == bounds.min.y || at.y == bounds.max.y);
        if (!onCorner || (at.x == next.x) == (at.y == next.y) || at.x == across.x || at.y == across.y) {
            return std::nullopt;
        }
    }
    const Color straight = color.ToColor();
    return Color(straight.r * straight.a, straight.g * straight.a, straight.b * straight.a, straight.a);
}

std::span<const DrawList2D::PackedVertex> DrawList2D::Vertices() const {
    Sort();
    return vertices;
}

std::span<const std::uint32_t> DrawList2D::Indices() const {
    Sort();
    return indices;
}

std::span<const DrawList2D::Batch> DrawList2D::Batches() const {
    Sort();
    return batches;
}

void DrawList2D::CutHidden() const {
    vertices.resize(shapeVertices);
    LeaveOutHidden();
    for (const Cuttable& cuttable : cuttables) {
        Shape& shape = shapes[cuttable.shape];
        shape.cut = false;
        if (!shape.hidden && !hidings.empty() && hidings.back().first > cuttable.shape) CutHidden(shape, cuttable);
    }
}

void DrawList2D::LeaveOutHidden() const {
    for (Shape& shape : shapes) shape.hidden = false;
    largest.resize(hidings.size());
    for (std::uint32_t i = 0; i < largest.size(); ++i) largest[i] = i;
    const std::size_t looked = std::min(largest.size(), kHidingsLookedUnder);
    std::ranges::partial_sort(largest, largest.begin() + static_cast<std::ptrdiff_t>(looked), std::greater{},
                              [&](std::uint32_t index) { return AreaOf(hidings[index].box); });
    largest.resize(looked);
    // Each shape is hidden by any of them that comes after it, the later shapes that make it up included: a hiding
    // that starts after a shape paints over it whole where the shape lies inside it.
    for (std::uint32_t index = 0; index < shapes.size(); ++index) {
        Shape& shape = shapes[index];
        shape.hidden = std::ranges::any_of(largest, [&](std::uint32_t at) {
            const Hiding& hiding = hidings[at];
            return hiding.first > index && shape.bounds.min.x >= hiding.box.min.x &&
                   shape.bounds.min.y >= hiding.box.min.y && shape.bounds.max.x <= hiding.box.max.x &&
                   shape.bounds.max.y <= hiding.box.max.y;
        });
    }
}

void DrawList2D::CutHidden(Shape& shape, const Cuttable& cuttable) const {
    const Box2D& box = cuttable.box;
    holes.clear();
    // Whole blocks only: the pieces left around a hole then share no block with it, and no pixel centre lies on an
    // edge between them, which might fall either way.
    const auto down = [](float at) { return std::floor(at / kBlock) * kBlock; };
    const auto up = [](float at) { return std::ceil(at / kBlock) * kBlock; };
    for (auto later = std::ranges::upper_bound(hidings, cuttable.shape, {}, &Hiding::first); later != hidings.end();
         ++later) {
        if (!Overlap(later->box, box)) continue;
        const Box2D inside = Intersect(later->box, box);
        const Box2D hole{{up(inside.min.x), up(inside.min.y)}, {down(inside.max.x), down(inside.max.y)}};
        if (hole.max.x - hole.min.x >= kLeastHole && hole.max.y - hole.min.y >= kLeastHole) holes.push_back(hole);
    }
    if (holes.empty()) return;

    // Bands between the holes' lower and upper edges; in each, the spans between the holes that cross it. A piece
    // grows upward for as long as the bands above leave the same span.
    std::vector<float>& edges = bandEdges;
    edges = {box.min.y, box.max.y};
    for (const Box2D& hole : holes) edges.insert(edges.end(), {hole.min.y, hole.max.y});
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    pieces.clear();
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const float bottom = edges[band];
        const float top = edges[band + 1];
        crossing.clear();
        for (const Box2D& hole : holes) {
            if (hole.min.y <= bottom && hole.max.y >= top) crossing.push_back(hole);
        }
        std::ranges::sort(crossing, {}, [](const Box2D& hole) { return hole.min.x; });
        float left = box.min.x;
        const auto leave = [&](float right) {
            if (right <= left) return;
            const auto below = std::ranges::find_if(pieces, [&](const Box2D& piece) {
                return piece.max.y == bottom && piece.min.x == left && piece.max.x == right;
            });
            if (below != pieces.end()) {
                below->max.y = top;
            } else {
                pieces.push_back({{left, bottom}, {right, top}});
            }
        };
        for (const Box2D& hole : crossing) {
            leave(hole.min.x);
            left = std::max(left, hole.max.x);
        }
        leave(box.max.x);
        if (pieces.size() > kMostPieces) return;
    }
    float blocks = 0;
    for (const Box2D& piece : pieces) blocks += BlocksOf(piece);
    if (blocks >= BlocksOf(box)) return;

    shape.cut = true;
    shape.firstPiece = static_cast<std::uint32_t>(vertices.size());
    shape.pieceCount = static_cast<std::uint32_t>(pieces.size());
    const PackedVertex model = vertices[shape.firstVertex];
    const auto corner = [&](Vec2 at) {
        PackedVertex vertex = model;
        vertex.corner.position = at;
        vertex.corner.uv = {Along(at.x, box.min.x, box.max.x, cuttable.uv.min.x, cuttable.uv.max.x),
                            Along(at.y, box.min.y, box.max.y, cuttable.uv.min.y, cuttable.uv.max.y)};
        vertices.push_back(vertex);
    };
    for (const Box2D& piece : pieces) {
        corner(piece.min);
        corner({piece.min.x, piece.max.y});
        corner(piece.max);
        corner({piece.max.x, piece.min.y});
    }
}

void DrawList2D::PickOver() const {
    for (Shape& shape : shapes) shape.over = false;
    std::uint32_t judged = 0;
    for (std::size_t start = 0; start < shapes.size(); ++start) {
        const std::uint32_t group = shapes[start].moving;
        if (group <= judged || shapes[start].hidden) continue;
        judged = group;
        // Where the group lies against the pixels of the shapes that would be painted over the copy with it in
        // every frame, though they stay still. Those already painted over it cost nothing more.
        Box2D own = shapes[start].bounds;
        float pulled = 0;
        overReach.Clear();
        overShapes.clear();
        for (std::size_t index = start; index < shapes.size(); ++index) {
            const Shape& shape = shapes[index];
            if (shape.hidden) continue;
            const bool member = shape.moving == group;
            if (!member && !overReach.Overlaps(shape.bounds)) continue;
            overReach.Add(shape.bounds);
            overShapes.push_back(static_cast<std::uint32_t>(index));
            if (member) {
                own = {Lowest(own.min, shape.bounds.min), Highest(own.max, shape.bounds.max)};
            } else if (!shape.over && shape.moving == 0) {
                pulled += AreaOf(shape.bounds);
            }
            // The group's shapes come one after another, so past them it can only cost more.
            if (!member && pulled > kMostPulled * AreaOf(own)) break;
        }
        if (pulled > kMostPulled * AreaOf(own)) continue;
        for (const std::uint32_t index : overShapes) shapes[index].over = true;
    }
}

void DrawList2D::Sort() const {
    if (std::exchange(sorted, true)) return;
    CutHidden();
    PickOver();
    for (Batch& batch : batches) batch.indexCount = batch.overCount = 0;
    for (const Shape& shape : shapes) {
        if (shape.hidden) continue;
        const std::uint32_t count = shape.cut ? 6 * shape.pieceCount : 3 * (shape.cornerCount - 2);
        batches[shape.batch].indexCount += count;
        if (shape.over) batches[shape.batch].overCount += count;
    }
    // In each batch, the shapes painted over the copy come after those of the layer. None of the layer's shapes
    // that they pass meets any of them, or it would be painted over the copy too, so no pixel changes.
    filled.resize(batches.size());
    overFilled.resize(batches.size());
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        batches[i].firstIndex = filled[i] = count;
        count += batches[i].indexCount;
        overFilled[i] = count - batches[i].overCount;
    }
    indices.resize(count);
    const auto fan = [&](std::uint32_t& at, std::uint32_t first, std::uint32_t corners) {
        for (std::uint32_t i = 2; i < corners; ++i) {
            indices[at++] = first;
            indices[at++] = first + i - 1;
            indices[at++] = first + i;
        }
    };
    for (Shape& shape : shapes) {
        if (shape.hidden) continue;
        std::uint32_t& at = shape.over ? overFilled[shape.batch] : filled[shape.batch];
        shape.firstIndex = at;
        if (!shape.cut) {
            fan(at, shape.firstVertex, shape.cornerCount);
            continue;
        }
        for (std::uint32_t piece = 0; piece < shape.pieceCount; ++piece) fan(at, shape.firstPiece + 4 * piece, 4);
    }
}

void DrawList2D::Stream(std::span<const PackedVertex> vertices, std::span<const std::uint32_t> indices,
                        std::span<const Batch> batches, std::vector<PackedVertex>& corners,
                        std::vector<Streamed>& placed) {
    corners.clear();
    placed.clear();
    const auto at = [&](std::uint32_t index) { return vertices[indices[index]].corner.position; };
    // A quad as a fan (0, 1, 2), (0, 2, 3).
    const auto halves = [&](std::uint32_t first) {
        return at(first) == at(first + 3) && at(first + 2) == at(first + 4);
    };
    const auto whole = [&](std::uint32_t first) {
        return std::ranges::all_of(std::array{at(first), at(first + 1), at(first + 2), at(first + 5)}, [](Vec2 place) {
            return place.x == std::floor(place.x) && place.y == std::floor(place.y);
        });
    };
    // A triangle with no area, at one corner.
    const auto pad = [&](const PackedVertex& at) {
        const PackedVertex corner = at;
        corners.insert(corners.end(), {corner, corner, corner});
    };
    for (const Batch& batch : batches) {
        // An empty batch may begin where the next does.
        if (batch.indexCount == 0) continue;
        const auto first = static_cast<std::uint32_t>(corners.size());
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        for (std::uint32_t index = batch.firstIndex; index + 2 < end;) {
            const bool pair = index + 5 < end && halves(index);
            // Past a triangle that a rectangle would begin at the end of, or where its halves are to fall apart.
            if (pair && (corners.size() % 6 != 0) == whole(index)) pad(vertices[indices[index]]);
            const std::uint32_t taken = pair ? 6 : 3;
            for (std::uint32_t corner = index; corner < index + taken; ++corner)
                corners.push_back(vertices[indices[corner]]);
            index += taken;
        }
        if (corners.size() % 6 != 0) pad(corners.back());
        placed.push_back({batch.firstIndex, first, static_cast<std::uint32_t>(corners.size()) - first});
    }
}

}  // namespace vorlane
