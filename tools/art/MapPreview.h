#pragma once

#include <string>

#include "engine/Node.h"

namespace vorlane::art {

/// Builds a map as the game does, from its layout or as a row of corridor pieces.
Ref<Node> BuildMap(const std::string& name);

}  // namespace vorlane::art
