#pragma once

#include <span>
#include <string_view>

namespace vorlane {

/// Clears the character from this device as a sign-out does, but keeps the sign-in, and the preferences `alsoKept`.
/// @param errorPrefix begins the log line if the clearing throws; the preferences are put back even then.
void WipeKeepingSignIn(std::string_view errorPrefix, std::span<const char* const> alsoKept = {});

}  // namespace vorlane
