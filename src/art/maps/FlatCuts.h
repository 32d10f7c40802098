#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace vorlane::art {

/// The triangles of a thing on the ground that lie at one height: its layers are drawn one over the other.
struct FlatLayer {
    MeshPtr mesh;
    /// On the ground (x and z) when the layer is one polygon, such as one disc; empty otherwise.
    std::vector<Vec2> outline;
};

/// A flat mesh's layers, lowest first, each keeping its triangles in their order. A mesh that is not flat, or whose
/// layers could not be told apart, comes back whole, without an outline.
std::vector<FlatLayer> FlatLayers(const Mesh& mesh);

/// Two overlapping polygons on the ground cover their overlap twice. Where their edges cross twice, the line through
/// the two crossings splits the overlap so that neither leaves a hole: what one has beyond it lies within the other.
/// The planes that each keeps (as AppendMesh takes them, on the ground), a little past the line so that no pixel falls
/// between them; none when they do not overlap so.
std::optional<std::pair<Vec4, Vec4>> SharedCut(std::span<const Vec2> first, std::span<const Vec2> second);

}  // namespace vorlane::art
