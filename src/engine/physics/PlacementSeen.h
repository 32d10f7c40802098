#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "engine/Node.h"
#include "engine/physics/Collider.h"

namespace vorlane {

/// The centre and the sizes of a collider, by their bits, as its shape is made of them.
using ShapeInputs = std::array<std::uint32_t, 6>;

inline ShapeInputs InputsOf(const Collider& collider) {
    return std::bit_cast<ShapeInputs>(std::array{collider.center, collider.Dimensions()});
}

/// A copy of a collider's place in the world, kept beside it by lists that walk the colliders again and again, with
/// what it was read from: the node's placement and the collider's centre and sizes. Reading those costs less than
/// asking the collider through its node.
class PlacementSeen {
public:
    /// `node` is the collider's own, which lives as long as the collider stays enabled.
    const Collider::Placed& Of(const Collider& collider, const Node& node) {
        const ShapeInputs now = InputsOf(collider);
        if (!placed || node.PlacementVersion() != placement || now != inputs) {
            placed = collider.WorldPlacement();
            placement = node.PlacementVersion();
            inputs = now;
        }
        return *placed;
    }

private:
    std::uint32_t placement = 0;
    ShapeInputs inputs{};
    std::optional<Collider::Placed> placed;
};

}  // namespace vorlane
