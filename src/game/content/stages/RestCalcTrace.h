#pragma once

#include <string>

#include "base/DateTime.h"

namespace vorlane {

/// Remembers how the last rest was calculated.
class RestCalcTrace {
public:
    static void Record(DateTime start, DateTime now, int minutes, double capMin, bool fromWatermark);
    /// Empty when there has been no calculation.
    static std::string Get();
};

}  // namespace vorlane
