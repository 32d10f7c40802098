#pragma once

#include <filesystem>

#include "arcade/TuningShapes.h"

namespace vorlane::backend {

/// The keys of the game's tables that the server's package ships beside it, read once from the resource folder, so
/// that an edit of the tuning that names a row the game does not have is refused. Null where the folder holds none of
/// them: then only the keys' form is checked, and the console says so.
const TuningKeys* GameTableKeys(const std::filesystem::path& resources);

}  // namespace vorlane::backend
