#pragma once

/// The preferences that say who signs in on this device, and what was agreed to there.
namespace vorlane::LoginKeys {

inline constexpr const char* kGuid = "GUID";
inline constexpr const char* kPlatform = "LOGIN_PLATFORM";
inline constexpr const char* kSocial = "SOCIAL";
inline constexpr const char* kTermsAgreed = "TermsCheck";
inline constexpr const char* kPushAllowed = "PushAlarm";

// The values of kPlatform, which is empty before the first choice.
inline constexpr const char* kGoogle = "GOOGLE";
inline constexpr const char* kApple = "APPLE";
inline constexpr const char* kGuest = "GUEST";

}  // namespace vorlane::LoginKeys
