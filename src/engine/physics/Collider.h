#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/Shape.h"

namespace vorlane {

/// A solid that casts and overlaps can find and that bodies cannot enter. It answers from the moment it
/// is enabled or moved, and never while it is disabled or hidden. Sizes are in the node's own units.
class Body;

class Collider : public Component {
public:
    /// Where it stands in the world, worked out again only once the node's placement or the collider's sizes have
    /// changed: the separation of bodies asks it of every collider after each fixed step, and obstacles stand still.
    struct Placed {
        Shape shape;
        Bounds bounds;  ///< The shape's box.
    };

    Vec3 center;
    /// A trigger blocks no body, and casts can be told to pass through it.
    bool isTrigger = false;

    /// The box around it in the world.
    Bounds WorldBounds() const;
    Shape WorldShape() const;
    const Placed& WorldPlacement() const;
    /// The body on its node, if any; looked for again only once the node's components have changed.
    const Body* BodyHere() const;

    /// The sizes that the shape is made from, besides the centre. Not virtual: the separation reads them for every
    /// collider at each fixed step, and a call through the table stalls there.
    Vec3 Dimensions() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    explicit Collider(Kind shapeKind) : kind(shapeKind) {}

    virtual Shape ShapeInWorld() const = 0;

private:
    Kind kind;

    struct Remembered {
        int node =
            0;  ///< The node's instance id, which a copy of the collider does not share; 0 before the first shape.
        std::uint32_t placement = 0;
        std::array<std::uint32_t, 6> inputs{};  ///< The centre and the dimensions, by their bits.
        Placed placed;
    };
    /// The body found on the node, for the node of that instance id and its components as they were then.
    struct RememberedBody {
        int node = 0;
        std::uint32_t changes = 0;
        const Body* body = nullptr;
    };

    mutable Remembered remembered;
    mutable RememberedBody rememberedBody;
};

class BoxCollider final : public Collider {
public:
    Vec3 size = Vec3::One;

    BoxCollider() : Collider(Kind::Box) {}
    explicit BoxCollider(Vec3 boxSize, Vec3 boxCenter = {}) : Collider(Kind::Box), size(boxSize) { center = boxCenter; }

protected:
    Shape ShapeInWorld() const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5F;

    SphereCollider() : Collider(Kind::Sphere) {}
    explicit SphereCollider(float sphereRadius) : Collider(Kind::Sphere), radius(sphereRadius) {}

protected:
    Shape ShapeInWorld() const override;
};

/// A capsule along the node's y axis.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5F;
    /// From tip to tip.
    float height = 2;

    CapsuleCollider() : Collider(Kind::Capsule) {}
    CapsuleCollider(float capsuleRadius, float capsuleHeight, Vec3 capsuleCenter = {})
        : Collider(Kind::Capsule), radius(capsuleRadius), height(capsuleHeight) {
        center = capsuleCenter;
    }

protected:
    Shape ShapeInWorld() const override;
};

inline Vec3 Collider::Dimensions() const {
    switch (kind) {
        case Kind::Box: return static_cast<const BoxCollider*>(this)->size;
        case Kind::Sphere: return {static_cast<const SphereCollider*>(this)->radius, 0, 0};
        case Kind::Capsule: break;
    }
    const auto* capsule = static_cast<const CapsuleCollider*>(this);
    return {capsule->radius, capsule->height, 0};
}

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
