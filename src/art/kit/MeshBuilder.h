#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace vorlane::art {

/// How the next shapes are placed and finished.
struct Brush {
    /// Within the open groups.
    Mat4 placement;
    /// The colour runs from a shape's lowest point to its highest, along its own y.
    Color bottom;
    Color top;
    /// Rounds the shading across edges; otherwise each face is flat.
    bool smooth = false;
    /// 0..1: ignores the light and feeds the bloom.
    float glow = 0;
    /// Moves each corner by up to this much at random, which makes rocks of balls.
    float roughness = 0;
    /// Makes each flat face lighter or darker by up to this share.
    float speckle = 0;
    /// Leaves out faces that look down, for things that are only seen from above.
    bool openBelow = false;
    /// The bone that the shape follows. With a different `topBone` it passes from one to the other along its y.
    int bone = 0;
    int topBone = -1;
};

/// Puts a low-poly mesh together from vertex-coloured shapes. Set the brush, add shapes, and Build:
///
///     builder.Paint(bark).At({0, 0, 0}).Cylinder(0.2f, 0.15f, 1, 5);
///     builder.Paint(darkLeaf, leaf).At({0, 1.6f, 0}).Ball({1, 0.8f, 1});
///
/// Round shapes stand on their origin around the y axis; boxes and balls are centred on it.
class MeshBuilder {
public:
    /// A point of a tube's path, with the tube's radius there.
    struct Joint {
        Vec3 position;
        float radius = 0.1f;
    };

    Brush brush;

    MeshBuilder& At(Vec3 position, Vec3 eulerDegrees = {}, Vec3 scale = Vec3::One);
    MeshBuilder& Paint(Color color) { return Paint(color, color); }
    MeshBuilder& Paint(Color bottom, Color top);
    MeshBuilder& Bone(int bone, int topBone = -1);
    MeshBuilder& Smooth(bool smooth = true);
    MeshBuilder& Glow(float glow);

    /// Everything up to the matching Pop is also moved by `group`, which may mirror.
    void Push(const Mat4& group);
    void Pop();

    /// `taper` scales the top face in x and z. `bevel` cuts every edge off by that much.
    MeshBuilder& Box(Vec3 size, Vec2 taper = Vec2::One, float bevel = 0);
    /// Spins a profile of (radius, height), from the bottom up, about y. Ends with a radius are closed.
    MeshBuilder& Lathe(std::span<const Vec2> profile, int sides);
    MeshBuilder& Cylinder(float bottomRadius, float topRadius, float height, int sides = 6);
    MeshBuilder& Cone(float radius, float height, int sides = 6) { return Cylinder(radius, 0, height, sides); }
    MeshBuilder& Sphere(Vec3 radii, int sides = 8, int rings = 5);
    /// The upper half of a sphere, standing on its origin.
    MeshBuilder& Dome(Vec3 radii, int sides = 8, int rings = 3);
    /// Twenty even faces, or eighty when `fine`: the shape for rocks and foliage.
    MeshBuilder& Ball(Vec3 radii, bool fine = false);
    MeshBuilder& Torus(float radius, float thickness, int sides = 10, int tubeSides = 4);
    /// Follows a path: limbs, horns, tails, branches. A radius of 0 is a point. Colour and bones run along the path.
    MeshBuilder& Tube(std::span<const Joint> path, int sides = 5);
    /// An outline in the x-y plane, convex or not, given depth along z: blades, wings, ears, banners. With `ridge` the
    /// rim is sharp and the faces rise to the outline's middle, which must see every corner.
    MeshBuilder& Slab(std::span<const Vec2> outline, float depth, bool ridge = false);
    /// Flat and facing up. The colour runs from the centre (`bottom`) to the rim (`top`), as it does for Ring.
    MeshBuilder& Disc(float radius, int sides = 10);
    /// Flat and facing up, over `arc` degrees centred on +z. u runs around it and v outwards.
    MeshBuilder& Ring(float innerRadius, float outerRadius, int sides = 16, float arc = 360);
    /// One flat convex face, seen from the side where its corners run clockwise, or from both.
    MeshBuilder& Face(std::span<const Vec3> corners, bool twoSided = false);
    /// A finished mesh at the brush's placement, in its own colours and on its own bones.
    MeshBuilder& Add(const Mesh& mesh, Color tint = Color::White);

    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// Hands over what has been added and starts again empty.
    MeshPtr Build(std::string name = {});

private:
    struct Solid;

    MeshBuilder& Emit(Solid solid);
    MeshVertex VertexOf(const Solid& solid, std::uint32_t corner) const;
    Mat4 Placement() const { return groups.empty() ? brush.placement : groups.back() * brush.placement; }

    std::vector<Mat4> groups;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace vorlane::art
