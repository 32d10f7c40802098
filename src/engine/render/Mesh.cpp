/*
 * Holds a mesh's vertices and indices, and works out what is derived from them: bounds of the
 * whole, of each bone and of the glowing part, and a welded hull. The derived data other than the
 * whole bounds is made on first request and dropped by EditVertices, which Set also calls. For a
 * mesh kept on the device only, Uploaded frees the vertices, and the indices unless they are to be
 * kept.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace vorlane {
namespace {

/// Vertices closer than this, on the same bones, are one vertex of the hull.
constexpr float kWeldDistance = 0.001f;

// Positions match when they round to the same step of the grid: 0.0096 and 0.0104 both give 10.
// The bones are part of the key, so that vertices that move with different bones stay apart.
auto WeldKey(const MeshVertex& vertex) {
    const Vec3 cell = vertex.position / kWeldDistance;
    return std::tuple(std::round(cell.x), std::round(cell.y), std::round(cell.z), vertex.bones[0], vertex.bones[1]);
}

/// For each bone, around the vertices that it moves.
std::vector<std::optional<Bounds>> BoundsByBone(std::span<const MeshVertex> vertices, bool glowingOnly) {
    std::vector<std::optional<Bounds>> around;
    const auto include = [&](std::size_t bone, Vec3 position) {
        // The list is indexed by bone and reaches only to the highest one met; bones in between
        // that move nothing stay empty.
        if (around.size() <= bone) around.resize(bone + 1);
        std::optional<Bounds>& box = around[bone];
        box ? box->Include(position) : void(box = Bounds{position, Vec3::Zero});
    };
    for (const MeshVertex& vertex : vertices) {
        if (glowingOnly && vertex.glow == 0) continue;
        include(vertex.bones[0], vertex.position);
        if (vertex.secondWeight != 0) include(vertex.bones[1], vertex.position);
    }
    return around;
}

}  // namespace

Bounds BoundsOf(std::span<const MeshVertex> vertices) {
    // Starting at a vertex, not at zero, keeps the origin out of the box of a mesh that lies away
    // from it.
    Vec3 low = vertices.empty() ? Vec3::Zero : vertices.front().position;
    Vec3 high = low;
    for (const MeshVertex& vertex : vertices) {
        low = Vec3::Min(low, vertex.position);
        high = Vec3::Max(high, vertex.position);
    }
    return Bounds::FromCorners(low, high);
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    Set(std::move(vertices), std::move(indices));
}

void Mesh::Set(std::vector<MeshVertex> newVertices, std::vector<std::uint32_t> newIndices) {
    // Checked before anything is assigned, so a throw leaves the mesh as it was.
    if (std::ranges::any_of(newIndices, [&](std::uint32_t index) { return index >= newVertices.size(); })) {
        throw std::out_of_range("An index of mesh " + name + " names no vertex");
    }
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Kept apart from the vector, which Uploaded may empty: SetParts still needs the count then.
    indexTotal = indices.size();
    parts.assign(1, {0, static_cast<std::uint32_t>(indices.size())});
    blendsBones = std::ranges::any_of(vertices, [](const MeshVertex& vertex) { return vertex.secondWeight != 0; });
    // Called for its effects, not its result: it marks the mesh changed and drops the derived
    // data.
    EditVertices();
    RecalculateBounds();
}

void Mesh::SetParts(std::vector<Part> newParts) {
    for (const Part& part : newParts) {
        // Widened before adding, since a 32-bit sum could wrap: 4294967295 + 2 would give 1 and
        // pass.
        if (std::size_t{part.firstIndex} + part.indexCount > indexTotal) {
            throw std::out_of_range("A part of mesh " + name + " lies outside its indices");
        }
    }
    parts = std::move(newParts);
}

// The derived data is dropped at the call, not at the later writes, so ask for a new span after
// reading bounds or the hull. Whoever moves vertices must also call RecalculateBounds.
std::span<MeshVertex> Mesh::EditVertices() {
    // The device's copy is all there is, and stays as it is.
    if (!HoldsGeometry()) return {};
    changed = true;
    glowBounds.reset();
    boneBounds.reset();
    hull.reset();
    return vertices;
}

std::span<const std::optional<Bounds>> Mesh::GlowBounds() const {
    if (!glowBounds) glowBounds = BoundsByBone(vertices, true);
    return *glowBounds;
}

std::span<const std::optional<Bounds>> Mesh::BoneBounds() const {
    if (!boneBounds) boneBounds = BoundsByBone(vertices, false);
    return *boneBounds;
}

void Mesh::KeepOnDeviceOnly(bool keepingIndices) {
    deviceOnly = true;
    keepsIndices = keepingIndices;
}

void Mesh::Uploaded() const {
    if (!deviceOnly) return;
    // What the drawing asks of the vertices is learnt while they are here.
    GlowBounds();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<MeshVertex>().swap(vertices);
    if (!keepsIndices) std::vector<std::uint32_t>().swap(indices);
    hull.reset();
}

void Mesh::RecalculateBounds() {
    if (!HoldsGeometry()) return;
    bounds = BoundsOf(vertices);
}

const Mesh& Mesh::Hull() const {
    if (hull) return *hull;

    std::map<decltype(WeldKey({})), std::uint32_t> weldedAt;
    std::vector<MeshVertex> welded;
    std::vector<std::uint32_t> remap;
    for (const MeshVertex& vertex : vertices) {
        const auto [entry, isNew] = weldedAt.try_emplace(WeldKey(vertex), static_cast<std::uint32_t>(welded.size()));
        if (isNew) {
            welded.push_back(vertex);
        } else {
            // Sums the normals without normalising: a cube's corner with normals along x, y and z
            // gets (1, 1, 1), which points out along the diagonal. The rest of the vertex comes
            // from the first one met.
            welded[entry->second].normal += vertex.normal;
        }
        remap.push_back(entry->second);
    }

    std::vector<std::uint32_t> weldedIndices;
    // The order and number of indices stay the same, so a range of this mesh's indices names the
    // same triangles in the hull.
    for (const std::uint32_t index : indices) weldedIndices.push_back(remap[index]);
    hull = std::make_shared<Mesh>(std::move(welded), std::move(weldedIndices));
    return *hull;
}

}  // namespace vorlane
