#pragma once

#include <exception>
#include <string_view>

#include "game/foundation/util/Debug.h"

namespace vorlane {

/// Runs work that its caller can do without. What it throws is logged as an error after `prefix`, and goes no further.
template <class Work>
void LogFailure(std::string_view prefix, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Debug::LogError("{0}{1}", prefix, error.what());
    }
}

}  // namespace vorlane
