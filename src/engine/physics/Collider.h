#pragma once

#include <bit>
#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/Shape.h"

namespace vorlane {

/// A solid that casts and overlaps can find and that bodies cannot enter. It answers from the moment it
/// is enabled or moved, and never while it is disabled or hidden. Sizes are in the node's own units. While enabled it
/// watches its node, so that the lists of colliders learn from the moves' log which of them moved.
class Body;

class Collider : public Component {
public:
    /// Where it stands in the world, worked out again only once the node's placement or the collider's sizes have
    /// changed: the separation of bodies asks it of every collider after each fixed step, and obstacles stand still.
    struct Placed {
        Shape shape;
        Bounds bounds;  ///< The shape's box.
    };

    /// In the node's own units.
    Vec3 Center() const { return center; }
    void SetCenter(Vec3 value);
    /// A trigger blocks no body, and casts can be told to pass through it.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);

    /// Differs from its last value once the centre or the sizes have changed: for caches, with the node's placement
    /// version. A copy of the collider starts with the original's.
    std::uint32_t ShapeVersion() const { return shapeVersion; }
    /// Differs from its last value once any collider has become or stopped being a trigger.
    static std::uint32_t TriggerChanges() { return triggerChanges; }
    /// Differs from its last value once any collider's centre or sizes have changed.
    static std::uint32_t ShapeChanges() { return shapeChanges; }

    /// The box around it in the world.
    Bounds WorldBounds() const;
    Shape WorldShape() const;
    const Placed& WorldPlacement() const;
    /// The body on its node, if any; looked for again only once the node's components have changed.
    const Body* BodyHere() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;

    /// Reads the node only through its world matrix and its world rotation, and places the shape's centre at
    /// `node->PointToWorld(Center())`: a node that only moved keeps the rest of the shape (`WorldPlacement`).
    virtual Shape ShapeInWorld() const = 0;

    /// Sets one number of the centre or the sizes, and tells the caches when it changes, by its bits as the shape is
    /// made of them.
    void SetShapeInput(float& input, float value) {
        if (std::bit_cast<std::uint32_t>(input) == std::bit_cast<std::uint32_t>(value)) return;
        input = value;
        ++shapeVersion;
        ++shapeChanges;
    }

private:
    Vec3 center;
    bool isTrigger = false;
    std::uint32_t shapeVersion = 0;
    static inline std::uint32_t triggerChanges = 0;
    static inline std::uint32_t shapeChanges = 0;

    struct Remembered {
        int node =
            0;  ///< The node's instance id, which a copy of the collider does not share; 0 before the first shape.
        std::uint32_t placement = 0;
        std::uint32_t shape = 0;
        Placed placed;
        /// The node's world matrix but for its translation, and its world rotation, that the shape was made from;
        /// and the shape's own frame, in which the bounds are its core's box.
        float axes[12] = {};
        Quat rotation;
        Mat4 frame;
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
    BoxCollider() = default;
    explicit BoxCollider(Vec3 boxSize, Vec3 boxCenter = {}) : size(boxSize) { SetCenter(boxCenter); }

    Vec3 Size() const { return size; }
    void SetSize(Vec3 value) {
        SetShapeInput(size.x, value.x);
        SetShapeInput(size.y, value.y);
        SetShapeInput(size.z, value.z);
    }

protected:
    Shape ShapeInWorld() const override;

private:
    Vec3 size = Vec3::One;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float sphereRadius) : radius(sphereRadius) {}

    float Radius() const { return radius; }
    void SetRadius(float value) { SetShapeInput(radius, value); }

protected:
    Shape ShapeInWorld() const override;

private:
    float radius = 0.5F;
};

/// A capsule along the node's y axis.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float capsuleRadius, float capsuleHeight, Vec3 capsuleCenter = {})
        : radius(capsuleRadius), height(capsuleHeight) {
        SetCenter(capsuleCenter);
    }

    float Radius() const { return radius; }
    void SetRadius(float value) { SetShapeInput(radius, value); }
    /// From tip to tip.
    float Height() const { return height; }
    void SetHeight(float value) { SetShapeInput(height, value); }

protected:
    Shape ShapeInWorld() const override;

private:
    float radius = 0.5F;
    float height = 2;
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
