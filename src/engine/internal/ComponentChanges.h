#pragma once

#include <cstdint>

namespace vorlane::detail {

/// Differs from its last value once a component has joined or left any node, as each node's own count does for
/// its components: for caches that look at many nodes.
inline std::uint32_t anyComponentChanges = 0;

}  // namespace vorlane::detail
