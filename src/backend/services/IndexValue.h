#pragma once

#include <optional>
#include <string>

#include "base/Json.h"

namespace vorlane::backend {

/// Encodes a field's value as bytes that sort as the values do: null, booleans, numbers (whole and real together),
/// times, texts. The first byte tells the kind, and no encoding begins with another.
/// Gives nothing for what is not indexed: lists, maps and texts of more than 256 bytes.
std::optional<std::string> IndexValue(const Json& value);

}  // namespace vorlane::backend
