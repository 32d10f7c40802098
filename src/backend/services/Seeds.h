#pragma once

#include <filesystem>
#include <stdexcept>

#include "base/Json.h"

namespace vorlane::backend {

class Store;
class Tree;

/// Writes each "<path>.json" below `folder` to the node at that path, unless the operator has set, changed or
/// deleted the node. One that still holds an earlier seed follows the new one. Throws when a file is malformed.
void ApplySeeds(const std::filesystem::path& folder, Store& store, Tree& tree);

/// Throws std::runtime_error when the file is missing or malformed.
Json ReadJsonFile(const std::filesystem::path& file);

}  // namespace vorlane::backend
