#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GpuHandle.h"

namespace vorlane {

struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
    Color32 color;
    /// Indices into the skinned renderer's bones.
    std::array<std::uint8_t, 2> bones{};
    /// The second bone's share, of 255; the first has the rest.
    std::uint8_t secondWeight = 0;
    /// Of 255: how far the vertex ignores the light and feeds the bloom.
    std::uint8_t glow = 0;
};

/// A point at the origin when there are no vertices.
Bounds BoundsOf(std::span<const MeshVertex> vertices);

/// Triangles in memory, uploaded when first drawn and again after a change. A triangle (p, q, r) faces the side that
/// cross(q - p, r - p) points to. Needs no graphics device.
class Mesh {
public:
    static constexpr std::size_t kMaxBones = 64;

    /// The indices that one material draws.
    struct Part {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    Mesh() = default;
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    /// Replaces the geometry, as a single part, and measures its bounds. Throws when an index names no vertex.
    void Set(std::vector<MeshVertex> newVertices, std::vector<std::uint32_t> newIndices);
    /// Splits the indices among several materials. Throws when a part lies outside them.
    void SetParts(std::vector<Part> newParts);
    /// For rewriting vertices in place; the bounds stay until `RecalculateBounds` or `SetBounds`.
    std::span<MeshVertex> EditVertices();
    void RecalculateBounds();
    void SetBounds(const Bounds& box) { bounds = box; }

    std::span<const MeshVertex> Vertices() const { return vertices; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const Part> Parts() const { return parts; }
    const Bounds& LocalBounds() const { return bounds; }
    std::size_t TriangleCount() const { return indexTotal / 3; }
    /// Whether any vertex follows two bones; a rigid skin takes a cheaper shader.
    bool BlendsBones() const { return blendsBones; }
    /// Whether any vertex glows, and so feeds the bloom where it is drawn opaque.
    bool Glows() const { return !GlowBounds().empty(); }
    /// For each bone (the first for a mesh without), around the glowing vertices that it moves, in the mesh's space;
    /// empty when none glows, and shorter than the bones when the last ones move none.
    std::span<const std::optional<Bounds>> GlowBounds() const;
    /// The same around all of its vertices, for a material in which the whole surface glows.
    std::span<const std::optional<Bounds>> BoneBounds() const;

    /// The same surface with coincident vertices welded and their normals averaged, so that it can be inflated without
    /// cracking along its edges. Made on first use.
    const Mesh& Hull() const;

    /// For a mesh that nothing but the device reads, such as a map's merged props or its ground: once uploaded, its
    /// vertices and indices are let go, and Vertices, Indices and Hull are empty from then on, while its bounds, parts,
    /// glow and triangles stay. A later Set gives it geometry again, which goes in the same way once uploaded. With
    /// `keepingIndices` the indices stay, for a renderer that picks the triangles to draw from them.
    void KeepOnDeviceOnly(bool keepingIndices = false);
    /// Whether the vertices and indices are in memory now.
    bool HoldsGeometry() const { return !deviceOnly || !vertices.empty() || indexTotal == 0; }

    std::string name;
    /// Per bone, from the mesh's space to the bone's in the pose it was modelled in.
    std::vector<Mat4> bindPoses;

private:
    friend class GpuResources;

    /// Called by the device once it holds the geometry.
    void Uploaded() const;

    // Mutable as a mesh kept on the device only lets them go when the device is given them.
    mutable std::vector<MeshVertex> vertices;
    mutable std::vector<std::uint32_t> indices;
    std::vector<Part> parts;
    Bounds bounds;
    std::size_t indexTotal = 0;
    bool blendsBones = false;
    bool deviceOnly = false;
    bool keepsIndices = false;
    mutable std::optional<std::vector<std::optional<Bounds>>> glowBounds;
    mutable std::optional<std::vector<std::optional<Bounds>>> boneBounds;

    mutable std::shared_ptr<const Mesh> hull;
    mutable bool changed = true;
    mutable GpuHandle vertexArray;
    mutable GpuHandle vertexBuffer;
    mutable GpuHandle indexBuffer;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace vorlane
