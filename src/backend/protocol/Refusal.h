#pragma once

#include <stdexcept>
#include <string>

#include "backend/ErrorCode.h"

namespace vorlane::backend {

/// Thrown to end a request with an error for its sender. All that the request wrote is undone.
class Refusal : public std::runtime_error {
public:
    Refusal(ErrorCode code, const std::string& message) : std::runtime_error(message), code(code) {}

    static Refusal Invalid(const std::string& message) { return {ErrorCode::InvalidArgument, message}; }
    static Refusal Denied() { return {ErrorCode::PermissionDenied, "permission denied"}; }

    ErrorCode code;
};

}  // namespace vorlane::backend
