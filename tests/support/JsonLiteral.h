#pragma once

#include <cstddef>

#include "base/Json.h"

namespace vorlane {

/// Reads JSON written out in a test.
Json operator""_json(const char* text, std::size_t size);

}  // namespace vorlane
