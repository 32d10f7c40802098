#pragma once

#include <string>
#include <typeinfo>

#include "engine/Ref.h"

namespace vorlane::detail {

/// Takes a slot and a fresh id for an object that is about to be constructed.
Identity AcquireIdentity();
void ReleaseIdentity(Identity identity);
/// Gives `identity` to the next Tracked that is constructed.
void ReserveForNextObject(Identity identity);

/// A type's name as it is written in the source.
std::string ReadableName(const std::type_info& type);

}  // namespace vorlane::detail
