#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vorlane {

/// Clears the character from this device as a sign-out does, but keeps the sign-in, and the preferences `alsoKept`.
/// @param errorPrefix begins the log line if the clearing throws; the preferences are put back even then.
void WipeKeepingSignIn(std::string_view errorPrefix, std::span<const char* const> alsoKept = {});

/// Clears the character from this device as a sign-out does, and signs the device in as `uid` of `platform` in the same
/// step, so that a kill never leaves it between the two, signed out.
void WipeSigningInAs(const std::string& platform, const std::string& uid);

}  // namespace vorlane
