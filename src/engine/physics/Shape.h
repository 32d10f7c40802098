#pragma once

#include <optional>

#include "engine/Math.h"

namespace vorlane {

/// Every point within `radius` of an oriented box, its core. This one form serves for points, spheres,
/// capsules and boxes, so each query is written once.
struct Shape {
    Vec3 center;
    Quat rotation;
    Vec3 halfSize;
    float radius = 0;

    /// The radius of a sphere about the centre that holds the shape.
    float Reach() const { return halfSize.Length() + radius; }
    Bounds WorldBounds() const;
    /// The frame that the core's box stands in: the centre, turned by the rotation.
    static Mat4 Frame(const Shape& shape) { return Mat4::TRS(shape.center, shape.rotation, Vec3::One); }
    /// The box around the shape, its core's box placed by `frame`, which is `Frame(*this)`.
    Bounds BoundsIn(const Mat4& frame) const;

    /// The point of the core nearest to `point`.
    Vec3 NearestOnCore(Vec3 point) const;
    /// The point of the core farthest along `direction`.
    Vec3 FarthestOnCore(Vec3 direction) const;
};

/// How far a moving shape got, and the normal of the surface that stopped it.
struct Contact {
    float distance = 0;
    Vec3 normal;
};

bool Overlap(const Shape& a, const Shape& b);

/// Moves `moving` along a unit direction until it touches `target`. None if it misses, or touches from the start.
std::optional<Contact> Sweep(Shape moving, Vec3 direction, float maxDistance, const Shape& target);

}  // namespace vorlane
