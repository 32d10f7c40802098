#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace vorlane {

/// How many times the texels of a mipmapped texture that one pixel spans at a point of a surface, as a power of two:
/// the measure by which the device picks a level of the texture. `alongS` and `alongT` are the surface's steps in the
/// world from one texel to the next, `point` is relative to the camera, `viewProjection` and `pixels` those of the
/// picture. None where the point lies on or behind the camera's plane.
std::optional<float> TexelsPerPixelLog2(const Mat4& viewProjection, Vec2 pixels, Vec3 point, Vec3 alongS, Vec3 alongT);

/// The level that a device reading one level at a time takes for that measure.
int LevelFor(float texelsPerPixelLog2);

/// Draws a flat mesh of textured ground in strips that follow one another away from the camera, each reading one level
/// of its mipmapped texture: the level that the device would take at the strip's sharpest point. Strips of one level
/// share a draw call, and none is left to choose a level for each of its pixels, nor, where it lies wholly nearer than
/// the fog, to mix the fog in. Where the mesh keeps its indices, the cells beside the view at a strip's ends are left
/// out. Where the camera does not look along the strips' order, or the picture's size is unknown, the mesh is drawn
/// whole and its pixels choose.
class GroundRenderer : public MeshRenderer {
public:
    /// Some cells of the mesh: their indices, the box around them, and the two lines across them that lie nearest
    /// and farthest along `across`, each from one end to the other, in the mesh's plane (x, z). With `cells`, the box
    /// around each cell, which shares out the indices evenly in their order: where the mesh keeps its indices, the
    /// cells at either end that the camera cannot see are left out.
    struct Strip {
        Mesh::Part indices;
        Bounds bounds;
        std::array<Vec2, 4> edges;
        std::vector<Bounds> cells;
    };

    using MeshRenderer::MeshRenderer;

    /// In the order of the mesh's indices, which is their order along `across`.
    std::vector<Strip> strips;
    /// The way the strips follow one another in the mesh's plane, a unit vector.
    Vec2 across{0, 1};
    /// The mesh's units over which its texture repeats once, along x and z.
    float repeat = 1;

    void Submit(RenderQueue& queue) const override;

    /// The level that each strip reads in the view that `queue` holds, or none where the pixels are to choose. Kept
    /// until the next call.
    std::optional<std::span<const int>> LevelsFor(const RenderQueue& queue) const;

private:
    /// Kept from frame to frame, so that a frame allocates nothing.
    mutable std::vector<int> levels;
};

}  // namespace vorlane
