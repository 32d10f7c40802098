/*
 * Tells callers whether a result found something and whether an error is final.
 */
#include "platform/cloud/CloudResult.h"

#include "backend/protocol/Values.h"

namespace vorlane {

bool CloudResult::Exists() const {
    // Reading an absent node succeeds with a null value, so Ok alone does not mean that it exists.
    return Ok() && !value.IsNull();
}

bool RefusedForGood(CloudErrorCode code) {
    switch (code) {
        case CloudErrorCode::InvalidArgument:
        case CloudErrorCode::NotFound:
        case CloudErrorCode::AlreadyExists:
        case CloudErrorCode::PermissionDenied:
        case CloudErrorCode::Unauthenticated:
        case CloudErrorCode::FailedPrecondition:
        case CloudErrorCode::OutOfRange:
        case CloudErrorCode::Unimplemented: return true;
        // Codes not listed, Unknown among them, leave room for another try.
        default: return false;
    }
}

Json ServerTimestamp() {
    return backend::ServerTimeMark();
}

}  // namespace vorlane
