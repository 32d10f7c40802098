#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <ranges>
#include <span>
#include <tuple>
#include <vector>

#include "engine/internal/Roster.h"
#include "engine/render/Camera.h"

namespace vorlane {
namespace {

Vec4 RowOf(const Mat4& matrix, int row) {
    return {matrix.At(row, 0), matrix.At(row, 1), matrix.At(row, 2), matrix.At(row, 3)};
}

bool IsMirrored(const Mat4& matrix) {
    return Vec3::Dot(Vec3::Cross(matrix.Column(0), matrix.Column(1)), matrix.Column(2)) < 0;
}

/// Opaque things go from near to far, so that hidden pixels fail the depth test early; their outlines and shapes
/// follow.
auto SortKey(const RenderQueue::Item& item) {
    const int queue = item.material->renderQueue;
    if (queue > RenderQueues::kLastOpaque) return std::tuple(queue, item.sortingOrder, -item.distance);
    if (!item.mesh) return std::tuple(queue, 2, 0.0f);
    return std::tuple(queue, item.outlineWidth > 0 ? 1 : 0, item.distance);
}

/// Whether an opaque surface is dissolving with an edge: the edge is painted in its own colour with the alpha that
/// marks what glows, wherever on the surface it has come to.
bool GlowingEdge(const RenderQueue::Item& item) {
    const Shader& shader = item.material->GetShader();
    return !shader.blended && shader.dissolves && item.values.dissolve > 0 && item.values.edgeWidth > 0;
}

/// Whether the item's pixels may leave glow in the picture's alpha: outlines never do, blended surfaces only in a
/// glowing material, opaque ones where their vertices glow or their dissolving edge passes.
bool FeedsBloom(const RenderQueue::Item& item) {
    if (item.outlineWidth > 0) return false;
    const Shader& shader = item.material->GetShader();
    if (shader.blended) return shader.glows;
    return item.mesh && (item.mesh->Glows() || GlowingEdge(item));
}

/// Whether an item only adds light to what lies behind it: it writes no depth and leaves the alpha, and a software
/// device sums each channel's levels saturating at white, so that neighbouring such draws give the same pixels in any
/// order (a graphics card, which may blend before it rounds, a level apart at most).
bool OnlyAdds(const RenderQueue::Item& item) {
    return item.outlineWidth <= 0 && item.values.additive == 1 && item.material->GetShader().blended;
}

bool CanMerge(const RenderQueue::Item& earlier, const RenderQueue::Item& later) {
    return !earlier.mesh && earlier.material == later.material && !earlier.overridden && !later.overridden;
}

/// The signed area of a polygon, positive when its corners run anticlockwise.
float Area(std::span<const Vec2> polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 here = polygon[i], next = polygon[(i + 1) % polygon.size()];
        twice += here.x * next.y - next.x * here.y;
    }
    return twice / 2;
}

/// What of a convex polygon lies on the left of the line from `from` to `to`, or on its right.
std::vector<Vec2> Side(std::span<const Vec2> polygon, Vec2 from, Vec2 to, bool left) {
    const auto side = [&](Vec2 point) {
        const float cross = (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
        return left ? cross : -cross;
    };
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 here = polygon[i], next = polygon[(i + 1) % polygon.size()];
        const float hereSide = side(here), nextSide = side(next);
        if (hereSide >= 0) kept.push_back(here);
        if ((hereSide >= 0) != (nextSide >= 0))
            kept.push_back(here + (next - here) * (hereSide / (hereSide - nextSide)));
    }
    return kept;
}

/// The area of the convex polygon `view` that none of the convex `covers` holds.
template <class Place>
float Uncovered(std::vector<Vec2> view, std::span<const std::array<Vec3, 4>> covers, const Place& inPlane) {
    if (Area(view) < 0) std::ranges::reverse(view);
    std::vector<std::vector<Vec2>> left{std::move(view)}, next;
    for (const std::array<Vec3, 4>& cover : covers) {
        std::array<Vec2, 4> corners;
        std::ranges::transform(cover, corners.begin(), inPlane);
        if (Area(corners) < 0) std::ranges::reverse(corners);
        next.clear();
        // Each piece less the cover: what lies outside each of its sides in turn.
        for (std::vector<Vec2> piece : left) {
            for (std::size_t i = 0; i < corners.size() && piece.size() >= 3; ++i) {
                const Vec2 from = corners[i], to = corners[(i + 1) % corners.size()];
                std::vector<Vec2> outside = Side(piece, from, to, false);
                if (outside.size() >= 3) next.push_back(std::move(outside));
                piece = Side(piece, from, to, true);
            }
        }
        std::swap(left, next);
    }
    float area = 0;
    for (const std::vector<Vec2>& piece : left) area += std::abs(Area(piece));
    return area;
}

}  // namespace

void RenderQueue::Collect(const Camera& camera, Vec2 pixels) {
    items.clear();
    covers.clear();
    matrices.clear();
    shapeVertices.clear();
    shapeIndices.clear();
    pickedIndices.clear();
    drawn = culled = 0;
    farHalf = true;

    origin = camera.node->Position();
    pictureSize = pixels;
    orientation = camera.node->Rotation();
    viewProjection = camera.ProjectionMatrix() * Mat4::Rotate(orientation.Inverse());
    for (int axis = 0; axis < 3; ++axis) {
        frustum[2 * axis] = RowOf(viewProjection, 3) + RowOf(viewProjection, axis);
        frustum[2 * axis + 1] = RowOf(viewProjection, 3) - RowOf(viewProjection, axis);
    }
    // The view nearer than where clip space's z is half its w, at three quarters of the depth range: what lies
    // beyond draws in the range's far half, with room for what strays a little from its renderer's bounds.
    constexpr float kSlabEnd = 0.5f;
    std::ranges::copy(frustum, nearSlab.begin());
    nearSlab[5] = RowOf(viewProjection, 3) * kSlabEnd - RowOf(viewProjection, 2);
    const Mat4 fromClip = viewProjection.Inverse();
    for (int corner = 0; corner < 8; ++corner) {
        nearSlabCorners[corner] = fromClip.ProjectPoint(
            {corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? kSlabEnd : -1.0f});
    }

    const Vec3 forward = orientation * Vec3::Forward;
    for (const Renderer* renderer : Roster<Renderer>::Get().Members()) {
        if (!(camera.cullingMask & MaskOf(renderer->node->Layer())) || !renderer->HasContent()) continue;
        Bounds bounds = renderer->WorldBounds();
        bounds.extents *= renderer->BoundsSlack();
        if (!Sees(bounds, Mat4::Identity)) {
            ++culled;
            continue;
        }
        ++drawn;
        currentDistance = Vec3::Dot(bounds.center - origin, forward);
        const std::size_t firstItem = items.size(), firstVertex = shapeVertices.size();
        submitting = renderer;
        renderer->Submit(*this);
        submitting = nullptr;
        if (farHalf && MeetsNearSlab(bounds)) farHalf = DrawsBeyondNearSlab(firstItem, firstVertex);
    }
    SortAndMerge();
}

bool RenderQueue::Sees(const Bounds& box, const Mat4& toWorld) const {
    const Vec3 center = toWorld.Point(box.center) - origin;
    // Written so that a box which is not numbers is not seen.
    return std::ranges::all_of(frustum, [&](Vec4 plane) {
        float reach = Vec3::Dot(plane.XYZ(), center) + plane.w;
        for (int axis = 0; axis < 3; ++axis)
            reach += std::abs(Vec3::Dot(plane.XYZ(), toWorld.Column(axis))) * box.extents[axis];
        return reach >= 0;
    });
}

bool RenderQueue::Contains(const Bounds& box, const Mat4& toWorld) const {
    const Vec3 center = toWorld.Point(box.center) - origin;
    return std::ranges::all_of(frustum, [&](Vec4 plane) {
        float reach = Vec3::Dot(plane.XYZ(), center) + plane.w;
        for (int axis = 0; axis < 3; ++axis)
            reach -= std::abs(Vec3::Dot(plane.XYZ(), toWorld.Column(axis))) * box.extents[axis];
        return reach >= 0;
    });
}

RenderQueue::Placing RenderQueue::PlacedBy(const Mat4& toWorld) const {
    Placing placing;
    placing.toWorld = &toWorld;
    placing.origin = origin;
    placing.frustum = frustum;
    for (std::size_t plane = 0; plane < frustum.size(); ++plane) {
        for (int axis = 0; axis < 3; ++axis) {
            placing.alongAxes[plane][axis] = std::abs(Vec3::Dot(frustum[plane].XYZ(), toWorld.Column(axis)));
        }
    }
    return placing;
}

template <bool kAdds>
float RenderQueue::Placing::Reach(std::size_t plane, const Vec3& center, const Bounds& box) const {
    float reach = Vec3::Dot(frustum[plane].XYZ(), center) + frustum[plane].w;
    for (int axis = 0; axis < 3; ++axis) {
        if constexpr (kAdds) {
            reach += alongAxes[plane][axis] * box.extents[axis];
        } else {
            reach -= alongAxes[plane][axis] * box.extents[axis];
        }
    }
    return reach;
}

bool RenderQueue::Placing::Sees(const Bounds& box) const {
    const Vec3 center = toWorld->Point(box.center) - origin;
    for (std::size_t plane = 0; plane < frustum.size(); ++plane) {
        // Not `< 0`: a box which is not numbers is not seen.
        if (!(Reach<true>(plane, center, box) >= 0)) return false;
    }
    return true;
}

bool RenderQueue::Placing::Contains(const Bounds& box) const {
    const Vec3 center = toWorld->Point(box.center) - origin;
    for (std::size_t plane = 0; plane < frustum.size(); ++plane) {
        if (!(Reach<false>(plane, center, box) >= 0)) return false;
    }
    return true;
}

bool RenderQueue::BonesOutOfView(const Mesh& mesh, std::uint32_t firstMatrix, float outline) const {
    const auto around = mesh.BoneBounds();
    const auto rows = std::span(matrices).subspan(firstMatrix);
    // The hull's set back, along the ray from the eye, moves a point by at most this along each axis.
    const float setBack = outline > 0 ? kOutlineSetBack : 0;
    boneBoxes.clear();
    for (std::size_t bone = 0; bone < around.size(); ++bone) {
        if (!around[bone]) continue;
        if (bone >= rows.size()) return false;
        Bounds& box = boneBoxes.emplace_back();
        for (int row = 0; row < 3; ++row) {
            box.center[row] = Vec3::Dot(rows[bone][row].XYZ(), around[bone]->center) + rows[bone][row].w;
            box.extents[row] = Vec3::Dot(rows[bone][row].XYZ().Abs(), around[bone]->extents);
        }
        // Grown for the rounding of the box and its placing, so that it holds every corner.
        const Vec3 reach = box.center.Abs() + box.extents;
        box.extents += Vec3::One * (1e-4f * std::max({reach.x, reach.y, reach.z}) + setBack);
    }
    if (boneBoxes.empty()) return false;
    const auto allBeyond = [&](Vec4 plane) {
        return std::ranges::all_of(boneBoxes, [&](const Bounds& box) {
            return Vec3::Dot(plane.XYZ(), box.center) + plane.w + Vec3::Dot(plane.XYZ().Abs(), box.extents) < 0;
        });
    };
    const Vec4 w = RowOf(viewProjection, 3);
    for (std::size_t side = 0; side < frustum.size(); ++side) {
        // A corner that the outline moves across the screen by up to its width times its w, whichever its w's sign,
        // lies beyond a side where it would both with the side nearer by that width and farther. Depth is not moved.
        const bool moved = outline > 0 && side < 4;
        if (moved ? allBeyond(frustum[side] + w * outline) && allBeyond(frustum[side] - w * outline)
                  : allBeyond(frustum[side]))
            return true;
    }
    return false;
}

bool RenderQueue::MeetsNearSlab(const Bounds& box) const {
    const Vec3 center = box.center - origin;
    for (const Vec4& plane : nearSlab) {
        if (!(Vec3::Dot(plane.XYZ(), center) + plane.w + Vec3::Dot(plane.XYZ().Abs(), box.extents) >= 0)) return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const auto beyond = [&](float side) {
            return std::ranges::all_of(
                nearSlabCorners, [&](Vec3 corner) { return (corner[axis] - center[axis]) * side > box.extents[axis]; });
        };
        if (beyond(1) || beyond(-1)) return false;
    }
    return true;
}

bool RenderQueue::DrawsBeyondNearSlab(std::size_t firstItem, std::size_t firstVertex) const {
    // The side of the slab's far plane that a point lies on is linear in the point, so a triangle lies beyond it
    // where its corners do.
    const Vec4& end = nearSlab.back();
    return std::ranges::none_of(std::span(items).subspan(firstItem), &Item::mesh) &&
           std::ranges::all_of(std::span(shapeVertices).subspan(firstVertex), [&](const ShapeVertex& vertex) {
               return Vec3::Dot(end.XYZ(), vertex.position) + end.w < 0;
           });
}

RenderQueue::Item RenderQueue::ItemFor(const Renderer& owner, const Material& material) const {
    Item item{.material = &material,
              .values = material.values,
              .overridden = !owner.overrides.IsEmpty(),
              .sortingOrder = owner.sortingOrder,
              .distance = currentDistance};
    owner.overrides.ApplyTo(item.values);
    return item;
}

void RenderQueue::AddMatrix(const Mat4& world) {
    Affine& rows = matrices.emplace_back();
    for (int row = 0; row < 3; ++row) rows[row] = RowOf(world, row) - Vec4(Vec3::Zero, origin[row]);
}

void RenderQueue::AddMesh(const Renderer& owner, const Mesh& mesh, std::span<const Ref<Node>> bones,
                          const Outline* outline) {
    const Mat4& world = owner.node->WorldMatrix();
    const auto firstMatrix = static_cast<std::uint32_t>(matrices.size());
    const std::size_t boneCount = std::min({bones.size(), mesh.bindPoses.size(), Mesh::kMaxBones});
    for (std::size_t i = 0; i < boneCount; ++i)
        AddMatrix(bones[i] ? bones[i]->WorldMatrix() * mesh.bindPoses[i] : world);
    if (boneCount == 0) AddMatrix(world);
    // A figure whose bounds reach into the view may still lie wholly beside it, bone by bone; its outline reaches
    // farther.
    const bool surfaceOut = boneCount > 0 && BonesOutOfView(mesh, firstMatrix, 0);
    if (surfaceOut && !outline) {
        matrices.resize(firstMatrix);
        return;
    }

    const std::size_t firstItem = items.size();
    for (std::size_t part = 0; part < std::min(mesh.Parts().size(), owner.materials.size()); ++part) {
        if (!owner.materials[part]) continue;
        Item& item = items.emplace_back(ItemFor(owner, *owner.materials[part]));
        item.mesh = &mesh;
        item.firstIndex = mesh.Parts()[part].firstIndex;
        item.indexCount = mesh.Parts()[part].indexCount;
        item.firstMatrix = firstMatrix;
        item.matrixCount = static_cast<std::uint32_t>(matrices.size()) - firstMatrix;
        item.skinned = boneCount > 0;
        item.mirrored = IsMirrored(world);
    }
    const auto dropSurface = [&] {
        if (!surfaceOut) return;
        items.resize(firstItem);
        matrices.resize(firstMatrix);
    };
    if (!outline || items.size() == firstItem) return dropSurface();

    // The hull would show through a surface that is blended or has holes.
    Item hull = items[firstItem];
    if (hull.material->GetShader().blended || hull.material->GetShader().dissolves) return dropSurface();
    if (hull.skinned && BonesOutOfView(mesh, firstMatrix, 2 * outline->width / kOutlineReferenceHeight))
        return dropSurface();
    hull.mesh = &mesh.Hull();
    hull.firstIndex = 0;
    hull.indexCount = static_cast<std::uint32_t>(hull.mesh->Indices().size());
    hull.values = {.color = outline->color};
    hull.outlineWidth = outline->width;
    if (surfaceOut) items.resize(firstItem);
    items.push_back(hull);
}

void RenderQueue::AddMeshRange(const Renderer& owner, const Mesh& mesh, Mesh::Part range, int textureLevel,
                               bool unfogged) {
    const std::size_t first = items.size();
    if (range.indexCount > 0) AddMesh(owner, mesh, {}, nullptr);
    if (items.size() == first) return;
    items.resize(first + 1);
    items.back().firstIndex = range.firstIndex;
    items.back().indexCount = range.indexCount;
    items.back().textureLevel = textureLevel;
    items.back().unfogged = unfogged;
}

std::span<const std::uint32_t> RenderQueue::IndicesOf(const Item& item) const {
    const std::span<const std::uint32_t> all = item.picked ? std::span(pickedIndices)
                                               : item.mesh ? item.mesh->Indices()
                                                           : std::span(sortedIndices);
    if (std::size_t{item.firstIndex} + item.indexCount > all.size()) return {};
    return all.subspan(item.firstIndex, item.indexCount);
}

void RenderQueue::PickMeshRange(const Renderer& owner, const Mesh& mesh, Mesh::Part range, int textureLevel,
                                bool unfogged) {
    const std::span<const std::uint32_t> from = mesh.Indices();
    // Where the indices are the device's alone, the range is drawn from them.
    if (from.empty()) return AddMeshRange(owner, mesh, range, textureLevel, unfogged);
    if (range.indexCount == 0 || std::size_t{range.firstIndex} + range.indexCount > from.size()) return;
    const std::size_t first = items.size();
    const bool joins = first > 0 && submitting == &owner && items.back().picked && items.back().mesh == &mesh &&
                       items.back().textureLevel == textureLevel && items.back().unfogged == unfogged;
    if (!joins) {
        AddMesh(owner, mesh, {}, nullptr);
        if (items.size() == first) return;
        items.resize(first + 1);
        Item& item = items.back();
        item.picked = true;
        item.firstIndex = static_cast<std::uint32_t>(pickedIndices.size());
        item.indexCount = 0;
        item.textureLevel = textureLevel;
        item.unfogged = unfogged;
    }
    pickedIndices.insert(pickedIndices.end(), from.begin() + range.firstIndex,
                         from.begin() + range.firstIndex + range.indexCount);
    items.back().indexCount += range.indexCount;
}

bool RenderQueue::BeginShapes(const Renderer& owner) {
    if (owner.materials.empty() || !owner.materials.front()) return false;
    items.push_back(ItemFor(owner, *owner.materials.front()));
    items.back().firstIndex = static_cast<std::uint32_t>(shapeIndices.size());
    return true;
}

std::uint32_t RenderQueue::AddVertex(Vec3 position, Vec2 uv, Color32 color) {
    shapeVertices.push_back({position - origin, uv, color});
    return static_cast<std::uint32_t>(shapeVertices.size() - 1);
}

void RenderQueue::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    shapeIndices.insert(shapeIndices.end(), {a, b, c});
    items.back().indexCount += 3;
}

void RenderQueue::AddQuad(Vec3 center, Vec3 right, Vec3 up, const Rect& uv, Color32 color) {
    const std::uint32_t first = AddVertex(center - right - up, uv.Min(), color);
    AddVertex(center - right + up, {uv.Min().x, uv.Max().y}, color);
    AddVertex(center + right + up, uv.Max(), color);
    AddVertex(center + right - up, {uv.Max().x, uv.Min().y}, color);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void RenderQueue::AddPolygon(Vec3 center, Vec3 right, Vec3 up, const Rect& uv, std::span<const Vec2> corners,
                             Color32 color) {
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 corner = corners[i];
        const std::uint32_t index = AddVertex(center + right * (2 * corner.x - 1) + up * (2 * corner.y - 1),
                                              uv.Min() + corner * uv.Size(), color);
        if (i == 0) first = index;
        if (i >= 2) AddTriangle(first, index - 1, index);
    }
}

void RenderQueue::AddCover(const std::array<Vec3, 4>& corners) {
    std::array<Vec3, 4>& cover = covers.emplace_back();
    for (std::size_t i = 0; i < corners.size(); ++i) cover[i] = corners[i] - origin;
}

bool RenderQueue::CoversView() const {
    // Past the picture's edges by this share of its size, for the rounding of rays and of the device's coverage.
    constexpr float kMargin = 1.02f;
    if (covers.empty()) return false;
    const std::array<Vec3, 4>& first = covers.front();
    const Vec3 normal = Vec3::Cross(first[1] - first[0], first[2] - first[1]).Normalized();
    const float offset = Vec3::Dot(normal, first[0]);
    const float flat = 1e-3f * std::max(std::abs(offset), 1.0f);
    // The camera, at the origin, must see the side that they face, where they are drawn.
    if (!(offset < 0)) return false;
    for (const std::array<Vec3, 4>& cover : covers) {
        if (!(Vec3::Dot(Vec3::Cross(cover[1] - cover[0], cover[2] - cover[1]), normal) > 0)) return false;
        for (const Vec3 corner : cover) {
            if (!(std::abs(Vec3::Dot(normal, corner) - offset) <= flat)) return false;
        }
    }

    // Where the view's corners meet the plane, each between the near and the far plane, so that all of the plane
    // within them is drawn; in the plane's own coordinates from then on.
    const Mat4 fromClip = viewProjection.Inverse();
    const Vec3 across = (first[1] - first[0]).Normalized();
    const Vec3 along = Vec3::Cross(normal, across);
    const auto inPlane = [&](Vec3 point) { return Vec2(Vec3::Dot(point, across), Vec3::Dot(point, along)); };
    std::vector<Vec2> view;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        const Vec3 nearPoint = fromClip.ProjectPoint({corner.x * kMargin, corner.y * kMargin, -1});
        const Vec3 farPoint = fromClip.ProjectPoint({corner.x * kMargin, corner.y * kMargin, 1});
        const float towards = Vec3::Dot(normal, farPoint - nearPoint);
        const float t = (offset - Vec3::Dot(normal, nearPoint)) / towards;
        if (!(t >= 0 && t <= 1)) return false;
        view.push_back(inPlane(nearPoint + (farPoint - nearPoint) * t));
    }
    return Uncovered(view, covers, inPlane) <= 1e-5f * std::abs(Area(view));
}

bool RenderQueue::GlowBoxesOf(const Item& item, std::vector<Bounds>& boxes) const {
    const std::size_t first = boxes.size();
    const auto place = [&](const Affine& rows, const Bounds& local) {
        Vec3 center, extents;
        for (int row = 0; row < 3; ++row) {
            center[row] = Vec3::Dot(rows[row].XYZ(), local.center) + rows[row].w;
            extents[row] = Vec3::Dot(rows[row].XYZ().Abs(), local.extents);
        }
        boxes.push_back({center, extents});
    };
    // A vertex that follows one bone lies in that bone's box as its matrix places it; one that follows two lies
    // between two such places, and so within the box around both. Without bones, one matrix places them all.
    // A glowing material glows wherever it is drawn, whatever its vertices say, and so may a dissolving edge.
    const bool everywhere = item.material->GetShader().blended || GlowingEdge(item);
    const auto around = everywhere ? item.mesh->BoneBounds() : item.mesh->GlowBounds();
    const auto rows = std::span(matrices).subspan(item.firstMatrix, item.matrixCount);
    std::optional<Bounds> all;
    for (std::size_t bone = 0; bone < around.size(); ++bone) {
        if (!around[bone]) continue;
        if (item.skinned && bone < rows.size()) place(rows[bone], *around[bone]);
        all ? all->Include(*around[bone]) : void(all = around[bone]);
    }
    if (!item.skinned && all && !rows.empty()) place(rows.front(), *all);
    if (item.mesh->BlendsBones() && boxes.size() > first + 1) {
        // Between two bones' places, so within the box around all of them.
        Bounds whole = boxes[first];
        for (std::size_t at = first + 1; at < boxes.size(); ++at) whole.Include(boxes[at]);
        boxes.resize(first);
        boxes.push_back(whole);
    }
    return boxes.size() > first;
}

bool RenderQueue::AddSeenTriangles(const Item& item, std::optional<Rect>& area) const {
    const auto indices = IndicesOf(item);
    if (indices.size() < 3) return false;
    // A triangle's pixels lie within where its corners are seen, wherever they all lie before the eye: a tighter
    // part than its box's, for three corners' projections in place of eight.
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
        const std::optional<Rect> seen =
            SeenPart({shapeVertices[indices[at]].position, shapeVertices[indices[at + 1]].position,
                      shapeVertices[indices[at + 2]].position});
        if (!seen) return false;
        AddGlowPart(*seen, area);
    }
    return true;
}

void RenderQueue::AddGlowPart(const Rect& seen, std::optional<Rect>& area) const {
    if (seen.IsEmpty()) return;
    // A quad's two triangles, or a bone's box beside its neighbour's, are often seen within the same part: one within
    // the part before it adds no cell to those that the halo may reach, and takes no place among them.
    if (!glowParts.empty()) {
        const Rect& last = glowParts.back();
        const Vec2 lastLow = last.Min(), lastHigh = last.Max(), low = seen.Min(), high = seen.Max();
        if (lastLow.x <= low.x && lastLow.y <= low.y && high.x <= lastHigh.x && high.y <= lastHigh.y) return;
    }
    area = area ? area->Union(seen) : seen;
    glowParts.push_back(seen);
}

namespace {

/// Grows `low` and `high` by where a camera-relative point is seen, in clip space's x and y; false where it lies beside
/// or behind the eye, and so may project anywhere.
bool IncludeSeen(const Mat4& viewProjection, Vec3 point, Vec2& low, Vec2& high) {
    const Vec4 clip = viewProjection * Vec4(point, 1);
    if (!(clip.w > 1e-4f)) return false;
    const Vec2 place(clip.x / clip.w, clip.y / clip.w);
    low = {std::min(low.x, place.x), std::min(low.y, place.y)};
    high = {std::max(high.x, place.x), std::max(high.y, place.y)};
    return true;
}

Rect SeenWithin(Vec2 low, Vec2 high) {
    return Rect::FromCorners((low + Vec2::One) / 2, (high + Vec2::One) / 2).Intersection({0, 0, 1, 1});
}

}  // namespace

std::optional<Rect> RenderQueue::SeenPart(const Bounds& box) const {
    Vec2 low{1, 1}, high{-1, -1};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        if (!IncludeSeen(viewProjection, box.center + box.extents * sign, low, high)) return std::nullopt;
    }
    return SeenWithin(low, high);
}

std::optional<Rect> RenderQueue::SeenPart(const std::array<Vec3, 3>& corners) const {
    Vec2 low{1, 1}, high{-1, -1};
    for (const Vec3 corner : corners) {
        if (!IncludeSeen(viewProjection, corner, low, high)) return std::nullopt;
    }
    return SeenWithin(low, high);
}

Rect RenderQueue::GlowArea() const {
    constexpr Rect kWhole{0, 0, 1, 1};
    const auto whole = [&] {
        glowParts.assign(1, kWhole);
        return kWhole;
    };
    glowParts.clear();
    std::optional<Rect> area;
    std::vector<Bounds>& boxes = glowBoxes;
    for (const Item& item : sorted) {
        if (!FeedsBloom(item)) continue;
        if (!item.mesh) {
            if (!AddSeenTriangles(item, area)) return whole();
            continue;
        }
        boxes.clear();
        // Nothing found to place it by, so it may glow anywhere.
        if (!GlowBoxesOf(item, boxes)) return whole();
        // Each box on its own: around the boxes of a bone each, the whole item's box would take in much that does not
        // glow.
        for (const Bounds& box : boxes) {
            const std::optional<Rect> seen = SeenPart(box);
            if (!seen) return whole();
            AddGlowPart(*seen, area);
        }
    }
    return area.value_or(Rect{});
}

void RenderQueue::SortAndMerge() {
    order.resize(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [&](std::uint32_t index) { return std::pair(SortKey(items[index]), index); });
    GroupAddedLight();

    sorted.clear();
    sortedIndices.clear();
    for (const std::uint32_t index : order) {
        const Item& item = items[index];
        if (item.indexCount == 0) continue;
        if (item.mesh) {
            sorted.push_back(item);
            continue;
        }
        if (sorted.empty() || !CanMerge(sorted.back(), item)) {
            sorted.push_back(item);
            sorted.back().firstIndex = static_cast<std::uint32_t>(sortedIndices.size());
            sorted.back().indexCount = 0;
        }
        const auto first = shapeIndices.begin() + item.firstIndex;
        sortedIndices.insert(sortedIndices.end(), first, first + item.indexCount);
        sorted.back().indexCount += item.indexCount;
    }
}

void RenderQueue::GroupAddedLight() {
    for (auto begin = order.begin(); begin != order.end();) {
        if (!OnlyAdds(items[*begin])) {
            ++begin;
            continue;
        }
        const auto end = std::find_if(begin, order.end(), [&](std::uint32_t index) { return !OnlyAdds(items[index]); });
        // Each picture's draws where the first of them was, and within them each material's, so that the shapes of
        // one material become one draw and the device's state changes once a picture.
        grouping.clear();
        for (auto at = begin; at != end; ++at) {
            const Item& item = items[*at];
            const auto first = [&](auto same) {
                return static_cast<std::uint64_t>(
                    std::find_if(begin, at, [&](std::uint32_t index) { return same(items[index]); }) - begin);
            };
            const std::uint64_t picture =
                first([&](const Item& other) { return other.material->baseMap == item.material->baseMap; });
            const std::uint64_t material = first([&](const Item& other) { return other.material == item.material; });
            grouping.emplace_back(picture << 42 | material << 21 | static_cast<std::uint64_t>(at - begin), *at);
        }
        std::ranges::sort(grouping);
        std::ranges::copy(grouping | std::views::values, begin);
        begin = end;
    }
}

}  // namespace vorlane
