#pragma once

#include "engine/Component.h"

namespace vorlane {

struct Shape;

/// A solid that casts and overlaps can find and that bodies cannot enter. It answers from the moment it
/// is enabled or moved, and never while it is disabled or hidden. Sizes are in the node's own units.
class Collider : public Component {
public:
    Vec3 center;
    /// A trigger blocks no body, and casts can be told to pass through it.
    bool isTrigger = false;

    /// The box around it in the world.
    Bounds WorldBounds() const;
    virtual Shape WorldShape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
};

class BoxCollider final : public Collider {
public:
    Vec3 size = Vec3::One;

    BoxCollider() = default;
    explicit BoxCollider(Vec3 boxSize, Vec3 boxCenter = {}) : size(boxSize) { center = boxCenter; }

    Shape WorldShape() const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5F;

    SphereCollider() = default;
    explicit SphereCollider(float sphereRadius) : radius(sphereRadius) {}

    Shape WorldShape() const override;
};

/// A capsule along the node's y axis.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5F;
    /// From tip to tip.
    float height = 2;

    CapsuleCollider() = default;
    CapsuleCollider(float capsuleRadius, float capsuleHeight, Vec3 capsuleCenter = {})
        : radius(capsuleRadius), height(capsuleHeight) {
        center = capsuleCenter;
    }

    Shape WorldShape() const override;
};

/// Makes the collider on its node keep apart from the others. After each fixed step bodies that overlap are
/// pushed apart, and out of every collider without a body, along the ground only. There is no momentum.
class Body final : public Component {
public:
    /// Of two bodies the heavier gives way less.
    float mass = 1;
    /// Pushes others and is never pushed.
    bool isKinematic = false;

    Vec3 Position() const { return node->Position(); }
    void SetPosition(Vec3 position) { node->SetPosition(position); }
};

}  // namespace vorlane
