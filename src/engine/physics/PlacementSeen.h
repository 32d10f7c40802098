#pragma once

#include <cstdint>

#include "engine/Node.h"
#include "engine/physics/Collider.h"

namespace vorlane {

/// A copy of a collider's place in the world, kept beside it by lists that walk the colliders again and again, with
/// what it was read from: the node's placement and the collider's centre and sizes, by their versions. Reading those
/// costs less than asking the collider through its node.
class PlacementSeen {
public:
    /// `node` is the collider's own, which lives as long as the collider stays enabled.
    [[gnu::always_inline]] const Collider::Placed& Of(const Collider& collider, const Node& node) {
        // A placement version is never 0, so the first call reads.
        if (node.PlacementVersion() != placement || collider.ShapeVersion() != shape) Read(collider, node);
        return placed;
    }

private:
    [[gnu::noinline]] void Read(const Collider& collider, const Node& node) {
        placed = collider.WorldPlacement();
        placement = node.PlacementVersion();
        shape = collider.ShapeVersion();
    }

    std::uint32_t placement = 0;
    std::uint32_t shape = 0;
    Collider::Placed placed;
};

}  // namespace vorlane
