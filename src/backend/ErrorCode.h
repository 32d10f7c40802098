#pragma once

namespace vorlane::backend {

/// Why a request failed. The numbers travel on the wire.
enum class ErrorCode {
    None = 0,
    Cancelled = 1,  ///< Given up by the client before it was sent.
    Unknown = 2,
    InvalidArgument = 3,
    DeadlineExceeded = 4,  ///< No reply in time. A write may have landed.
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    Unauthenticated = 8,
    ResourceExhausted = 9,
    FailedPrecondition = 10,
    Aborted = 11,  ///< A transaction's handler chose not to write.
    OutOfRange = 12,
    Unimplemented = 13,
    Internal = 14,
    Unavailable = 15,  ///< No connection, or it broke before the reply. A write may have landed.
};

}  // namespace vorlane::backend
