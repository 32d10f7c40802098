#include "engine/physics/Collider.h"

#include <algorithm>
#include <cstring>

#include "engine/internal/Roster.h"
#include "engine/physics/Shape.h"

namespace vorlane {
namespace {

Vec3 AxisLengths(const Node& node) {
    const Mat4& matrix = node.WorldMatrix();
    return {matrix.Column(0).Length(), matrix.Column(1).Length(), matrix.Column(2).Length()};
}

}  // namespace

Bounds Collider::WorldBounds() const {
    return WorldPlacement().bounds;
}

Shape Collider::WorldShape() const {
    return WorldPlacement().shape;
}

const Body* Collider::BodyHere() const {
    // By the instance id too: a copy of the collider starts with the original's memory.
    const int owner = node->InstanceId();
    if (owner != rememberedBody.node || node->ComponentChanges() != rememberedBody.changes) {
        rememberedBody = {owner, node->ComponentChanges(), node->Get<Body>().Get()};
    }
    return rememberedBody.body;
}

const Collider::Placed& Collider::WorldPlacement() const {
    const int owner = node->InstanceId();
    const std::uint32_t placement = node->PlacementVersion();
    if (owner == remembered.node && placement == remembered.placement && shapeVersion == remembered.shape) {
        return remembered.placed;
    }

    const Mat4& world = node->WorldMatrix();
    const Quat rotation = node->Rotation();
    Placed& placed = remembered.placed;
    // By their bits, as the shape is made of them: the matrix's first three columns and the world rotation.
    if (owner == remembered.node && shapeVersion == remembered.shape &&
        std::memcmp(world.m, remembered.axes, sizeof remembered.axes) == 0 &&
        std::memcmp(&rotation, &remembered.rotation, sizeof rotation) == 0) {
        // Moved, not turned or scaled: the shape keeps its rotation and sizes, and its frame's axes and the box's
        // extents stay what the full path would work out again from the same bits. The centres are worked out as
        // it does.
        placed.shape.center = node->PointToWorld(Center());
        remembered.frame.At(0, 3) = placed.shape.center.x;
        remembered.frame.At(1, 3) = placed.shape.center.y;
        remembered.frame.At(2, 3) = placed.shape.center.z;
        placed.bounds.center = remembered.frame.Point(Vec3::Zero);
    } else {
        placed.shape = ShapeInWorld();
        remembered.frame = Shape::Frame(placed.shape);
        placed.bounds = placed.shape.BoundsIn(remembered.frame);
        std::memcpy(remembered.axes, world.m, sizeof remembered.axes);
        remembered.rotation = rotation;
    }
    remembered.node = owner;
    remembered.placement = placement;
    remembered.shape = shapeVersion;
    return placed;
}

void Collider::SetCenter(Vec3 value) {
    SetShapeInput(center.x, value.x);
    SetShapeInput(center.y, value.y);
    SetShapeInput(center.z, value.z);
}

void Collider::SetTrigger(bool value) {
    if (value == isTrigger) return;
    isTrigger = value;
    ++triggerChanges;
}

// The watch begins and ends with the roster's membership, so that the lists kept beside the roster, which read
// their members again when it changes, see every watched slot change hands.
void Collider::OnEnable() {
    node->Watch();
    Roster<Collider>::Get().Add(this);
}

void Collider::OnDisable() {
    Roster<Collider>::Get().Remove(this);
    node->Unwatch();
}

Shape BoxCollider::ShapeInWorld() const {
    return {node->PointToWorld(Center()), node->Rotation(), size.Abs() * AxisLengths(*node) / 2, 0};
}

Shape SphereCollider::ShapeInWorld() const {
    const Vec3 scale = AxisLengths(*node);
    return {node->PointToWorld(Center()), Quat::Identity, Vec3::Zero, radius * std::max({scale.x, scale.y, scale.z})};
}

Shape CapsuleCollider::ShapeInWorld() const {
    const Vec3 scale = AxisLengths(*node);
    const float worldRadius = radius * std::max(scale.x, scale.z);
    const float halfSpine = std::max(height * scale.y / 2 - worldRadius, 0.0F);
    return {node->PointToWorld(Center()), node->Rotation(), {0, halfSpine, 0}, worldRadius};
}

}  // namespace vorlane
