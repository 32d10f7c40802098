#pragma once

#include <cstddef>

#include "backend/protocol/Request.h"

/// The shortest name and password that the backend takes, so that a form can say so before it asks.
namespace vorlane::CredentialLimits {

inline constexpr size_t kMinNameBytes = backend::Credential::kMinNameBytes;
inline constexpr size_t kMinPasswordBytes = backend::Credential::kMinPasswordBytes;

}  // namespace vorlane::CredentialLimits
