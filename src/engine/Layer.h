#pragma once

#include <cstdint>

namespace vorlane {

/// Every node is on one of 32 layers, by which cameras and casts choose what they see.
namespace Layer {
inline constexpr int Default = 0;
inline constexpr int Ui = 5;
inline constexpr int Obstacle = 8;
}  // namespace Layer

/// A set of layers, one bit each.
using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = ~LayerMask{0};

constexpr LayerMask MaskOf(int layer) {
    return LayerMask{1} << layer;
}

}  // namespace vorlane
