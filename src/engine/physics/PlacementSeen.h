#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/Node.h"
#include "engine/physics/Collider.h"

namespace vorlane {

/// The centre and the sizes of a collider, by their bits, as its shape is made of them.
using ShapeInputs = std::array<std::uint32_t, 6>;

inline ShapeInputs InputsOf(const Collider& collider) {
    return std::bit_cast<ShapeInputs>(std::array{collider.center, collider.Dimensions()});
}

/// Whether the collider's inputs are still `inputs`, bit for bit, as `InputsOf(collider) == inputs` but compared in
/// registers: the array's halves, written one by one and read back whole, would wait on the stores at every call.
inline bool HasInputs(const Collider& collider, const ShapeInputs& inputs) {
    const Vec3 center = collider.center;
    const Vec3 sizes = collider.Dimensions();
    const auto differs = [](float value, std::uint32_t bits) { return std::bit_cast<std::uint32_t>(value) ^ bits; };
    return (differs(center.x, inputs[0]) | differs(center.y, inputs[1]) | differs(center.z, inputs[2]) |
            differs(sizes.x, inputs[3]) | differs(sizes.y, inputs[4]) | differs(sizes.z, inputs[5])) == 0;
}

/// A copy of a collider's place in the world, kept beside it by lists that walk the colliders again and again, with
/// what it was read from: the node's placement and the collider's centre and sizes. Reading those costs less than
/// asking the collider through its node.
class PlacementSeen {
public:
    /// `node` is the collider's own, which lives as long as the collider stays enabled.
    [[gnu::always_inline]] const Collider::Placed& Of(const Collider& collider, const Node& node) {
        if (!read || node.PlacementVersion() != placement || !HasInputs(collider, inputs)) Read(collider, node);
        return placed;
    }

private:
    [[gnu::noinline]] void Read(const Collider& collider, const Node& node) {
        placed = collider.WorldPlacement();
        placement = node.PlacementVersion();
        inputs = InputsOf(collider);
        read = true;
    }

    std::uint32_t placement = 0;
    ShapeInputs inputs{};
    bool read = false;
    Collider::Placed placed;
};

}  // namespace vorlane
