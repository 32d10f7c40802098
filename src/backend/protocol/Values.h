#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Json.h"

/// What may be stored, and the two marked forms that JSON has no kind for.
namespace vorlane::backend {

/// {"$server": "time"}: stands for the server's clock in a written value.
Json ServerTimeMark();

/// {"$time": milliseconds}: a moment in a document.
Json MakeTime(int64_t unixMs);
std::optional<int64_t> ReadTime(const Json& value);

/// Throws a Refusal when a value from outside is too deep, has too many parts or a number that is not finite.
void CheckValue(const Json& value);

/// Puts `now` in the place of every ServerTimeMark.
void FillServerTime(Json& value, const Json& now);

/// Reads JSON from outside, and throws a Refusal when it is malformed.
Json ParseOrRefuse(std::string_view text);

}  // namespace vorlane::backend
