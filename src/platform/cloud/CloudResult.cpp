#include "platform/cloud/CloudResult.h"

#include "backend/protocol/Values.h"

namespace vorlane {

bool CloudResult::Exists() const {
    return Ok() && !value.IsNull();
}

Json ServerTimestamp() {
    return backend::ServerTimeMark();
}

}  // namespace vorlane
