#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/render/RenderQueue.h"

namespace vorlane {

namespace {

/// The values at a point `t` of the way from one corner to another.
MeshVertex Between(const MeshVertex& from, const MeshVertex& to, float t) {
    MeshVertex between = t < 0.5f ? from : to;
    between.position = Vec3::LerpUnclamped(from.position, to.position, t);
    between.normal = Vec3::LerpUnclamped(from.normal, to.normal, t).Normalized();
    between.uv = from.uv + (to.uv - from.uv) * t;
    between.color = Color::Lerp(from.color.ToColor(), to.color.ToColor(), t);
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return Color32::ToByte(Math::Lerp(static_cast<float>(a), static_cast<float>(b), t) / 255);
    };
    between.secondWeight = mix(from.secondWeight, to.secondWeight);
    between.glow = mix(from.glow, to.glow);
    return between;
}

/// What of a convex polygon lies on the positive side of the plane; its corners keep their order.
void CutAlong(std::vector<MeshVertex>& polygon, Vec4 plane, std::vector<MeshVertex>& scratch) {
    const auto side = [&](const MeshVertex& vertex) { return Vec3::Dot(plane.XYZ(), vertex.position) + plane.w; };
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const MeshVertex& here = polygon[i];
        const MeshVertex& next = polygon[(i + 1) % polygon.size()];
        const float hereSide = side(here);
        const float nextSide = side(next);
        if (hereSide >= 0) scratch.push_back(here);
        if ((hereSide >= 0) != (nextSide >= 0))
            scratch.push_back(Between(here, next, hereSide / (hereSide - nextSide)));
    }
    std::swap(polygon, scratch);
}

/// The square under a point, by row and column. The rows run back and forth, so that the end of one lies beside the
/// start of the next.
std::pair<float, float> SquareOf(Vec3 point, float squareSize) {
    const Vec3 place = point / squareSize;
    const float row = std::floor(place.z);
    return {row, std::floor(place.x) * (std::fmod(row, 2.0f) == 0 ? 1.0f : -1.0f)};
}

/// The most triangles a piece holds: one that lies beside or behind the view costs the device each of its vertices and
/// the test of each triangle against the view, where testing a piece's box costs less than one triangle.
constexpr std::uint32_t kPieceTriangles = 4;

/// The triangles of `range`, in their order, as pieces of up to `kPieceTriangles`, each with the box around its
/// corners.
void AddPieces(std::vector<BatchRenderer::Piece>& pieces, std::span<const MeshVertex> vertices,
               std::span<const std::uint32_t> indices, Mesh::Part range) {
    const std::uint32_t end = range.firstIndex + range.indexCount;
    for (std::uint32_t first = range.firstIndex; first < end; first += 3 * kPieceTriangles) {
        const std::uint32_t count = std::min(3 * kPieceTriangles, end - first);
        Bounds bounds{vertices[indices[first]].position, Vec3::Zero};
        for (std::uint32_t at = first + 1; at < first + count; ++at) bounds.Include(vertices[indices[at]].position);
        // Grown for the rounding of the box's centre and sizes, so that it holds every corner.
        const Vec3 reach = bounds.center.Abs() + bounds.extents;
        bounds.extents += Vec3::One * (1e-5f * std::max({reach.x, reach.y, reach.z}));
        pieces.push_back({{first, count}, bounds});
    }
}

}  // namespace

std::vector<BatchRenderer::Square> SortIntoSquares(Mesh& mesh, float squareSize) {
    std::vector<MeshVertex> vertices(mesh.Vertices().begin(), mesh.Vertices().end());
    const auto corners = mesh.Indices();
    std::map<std::pair<float, float>, std::vector<std::uint32_t>> squares;
    for (std::size_t at = 0; at + 3 <= corners.size(); at += 3) {
        const Vec3 middle =
            (vertices[corners[at]].position + vertices[corners[at + 1]].position + vertices[corners[at + 2]].position) /
            3;
        auto& square = squares[SquareOf(middle, squareSize)];
        square.insert(square.end(), corners.begin() + static_cast<std::ptrdiff_t>(at),
                      corners.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }

    std::vector<std::uint32_t> indices;
    std::vector<BatchRenderer::Square> found;
    for (const auto& [place, triangles] : squares) {
        Bounds bounds{vertices[triangles.front()].position, Vec3::Zero};
        for (const std::uint32_t corner : triangles) bounds.Include(vertices[corner].position);
        found.push_back(
            {{static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(triangles.size())}, bounds});
        indices.insert(indices.end(), triangles.begin(), triangles.end());
        AddPieces(found.back().pieces, vertices, indices, found.back().indices);
        if (found.back().pieces.size() == 1) found.back().pieces.clear();
    }
    mesh.Set(std::move(vertices), std::move(indices));
    return found;
}

void AppendMesh(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Mesh& source,
                const Mat4& placement, Color tint, std::span<const Vec4> keep) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Mat4 normalMatrix = placement.Inverse().Transposed();
    for (MeshVertex vertex : source.Vertices()) {
        vertex.position = placement.Point(vertex.position);
        vertex.normal = normalMatrix.Vector(vertex.normal).Normalized();
        vertex.color = vertex.color.ToColor() * tint;
        vertices.push_back(vertex);
    }

    const bool mirrored = Vec3::Dot(Vec3::Cross(placement.Column(0), placement.Column(1)), placement.Column(2)) < 0;
    const auto corners = source.Indices();
    std::vector<MeshVertex> polygon, scratch;
    for (std::size_t i = 0; i + 3 <= corners.size(); i += 3) {
        const std::array<std::uint32_t, 3> triangle{first + corners[i], first + corners[i + (mirrored ? 2 : 1)],
                                                    first + corners[i + (mirrored ? 1 : 2)]};
        const auto outside = [&](Vec4 plane) {
            return std::ranges::any_of(triangle, [&](std::uint32_t corner) {
                return Vec3::Dot(plane.XYZ(), vertices[corner].position) + plane.w < 0;
            });
        };
        if (std::ranges::none_of(keep, outside)) {
            indices.insert(indices.end(), triangle.begin(), triangle.end());
            continue;
        }
        polygon = {vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]};
        for (const Vec4 plane : keep) CutAlong(polygon, plane, scratch);
        if (polygon.size() < 3) continue;
        // A fan keeps the triangle's winding, since the cut polygon is convex and its corners keep their order.
        const auto cut = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), polygon.begin(), polygon.end());
        for (std::uint32_t corner = 2; corner < polygon.size(); ++corner)
            indices.insert(indices.end(), {cut, cut + corner - 1, cut + corner});
    }
}

void BatchRenderer::Submit(RenderQueue& queue) const {
    // Drawn from the device's own indices, fewer hidden triangles than this cost less than the draw call that would
    // skip them. Picked, the ranges seen join one draw call, with nothing hidden between them.
    constexpr std::uint32_t kLongestGap = 3 * 250;
    const bool picks = !mesh->Indices().empty();
    const RenderQueue::Placing placed = queue.PlacedBy(node->WorldMatrix());
    Mesh::Part run;
    const auto draw = [&] {
        if (picks) return queue.PickMeshRange(*this, *mesh, run);
        queue.AddMeshRange(*this, *mesh, run);
    };
    const auto extend = [&](Mesh::Part range) {
        const std::uint32_t gap = range.firstIndex - run.firstIndex - run.indexCount;
        if (run.indexCount == 0 || gap > (picks ? 0 : kLongestGap)) {
            draw();
            run.firstIndex = range.firstIndex;
        }
        run.indexCount = range.firstIndex + range.indexCount - run.firstIndex;
    };
    for (const Square& square : squares) {
        if (!placed.Sees(square.bounds)) continue;
        // A square wholly in view shows all of its pieces, which share out its indices.
        if (!picks || square.pieces.empty() || placed.Contains(square.bounds)) {
            extend(square.indices);
            continue;
        }
        for (const Piece& piece : square.pieces) {
            if (placed.Sees(piece.bounds)) extend(piece.indices);
        }
    }
    draw();
}

void StaticBatch::Add(const Mesh& mesh, const MaterialPtr& material, const Mat4& placement, Color tint,
                      std::vector<Vec4> keep) {
    if (mesh.Indices().empty()) return;
    auto group = std::ranges::find(groups, material, &Group::material);
    if (group == groups.end()) group = groups.insert(group, {material});

    group->squares[SquareOf(placement.Point(mesh.LocalBounds().center), squareSize)].push_back(
        {&mesh, placement, tint, std::move(keep)});
}

void StaticBatch::Build(Ref<Node> parent, const std::string& childName) {
    for (const Group& group : groups) {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<BatchRenderer::Square> squares;
        for (const auto& [place, entries] : group.squares) {
            const std::size_t firstVertex = vertices.size();
            const auto firstIndex = static_cast<std::uint32_t>(indices.size());
            std::vector<BatchRenderer::Piece> pieces;
            for (const Entry& entry : entries) {
                const auto entryIndex = static_cast<std::uint32_t>(indices.size());
                AppendMesh(vertices, indices, *entry.mesh, entry.placement, entry.tint, entry.keep);
                AddPieces(pieces, vertices, indices,
                          {entryIndex, static_cast<std::uint32_t>(indices.size()) - entryIndex});
            }
            // A thing of one piece alone is the square.
            if (pieces.size() == 1) pieces.clear();
            squares.push_back({{firstIndex, static_cast<std::uint32_t>(indices.size()) - firstIndex},
                               BoundsOf(std::span(vertices).subspan(firstVertex)),
                               std::move(pieces)});
        }
        vertices.shrink_to_fit();
        auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
        // Its squares keep what culling needs, and it its indices for picking the triangles seen; the vertices are the
        // device's alone.
        mesh->KeepOnDeviceOnly(true);
        parent->AddChild<BatchRenderer>(childName, std::move(mesh), group.material)->squares = std::move(squares);
    }
    groups.clear();
}

}  // namespace vorlane
