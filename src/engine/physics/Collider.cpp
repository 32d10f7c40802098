#include "engine/physics/Collider.h"

#include <algorithm>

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
    return WorldShape().WorldBounds();
}

void Collider::OnEnable() {
    Roster<Collider>::Get().Add(this);
}

void Collider::OnDisable() {
    Roster<Collider>::Get().Remove(this);
}

Shape BoxCollider::WorldShape() const {
    return {node->PointToWorld(center), node->Rotation(), size.Abs() * AxisLengths(*node) / 2, 0};
}

Shape SphereCollider::WorldShape() const {
    const Vec3 scale = AxisLengths(*node);
    return {node->PointToWorld(center), Quat::Identity, Vec3::Zero, radius * std::max({scale.x, scale.y, scale.z})};
}

Shape CapsuleCollider::WorldShape() const {
    const Vec3 scale = AxisLengths(*node);
    const float worldRadius = radius * std::max(scale.x, scale.z);
    const float halfSpine = std::max(height * scale.y / 2 - worldRadius, 0.0F);
    return {node->PointToWorld(center), node->Rotation(), {0, halfSpine, 0}, worldRadius};
}

}  // namespace vorlane
