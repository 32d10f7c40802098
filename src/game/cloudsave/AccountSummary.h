#pragma once

#include <cstdint>
#include <string>

namespace vorlane {

/// How far a save has come, for comparing two of them.
struct AccountSummary {
    std::string nick;
    int level = 0;
    std::int64_t power = -1;  ///< Below 1 when unknown.
    int bestStage = 0;
};

}  // namespace vorlane
