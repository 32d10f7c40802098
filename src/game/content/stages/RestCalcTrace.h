#pragma once

#include <cstdint>
#include <string>

#include "base/DateTime.h"

namespace vorlane {

/// One line on how the last rest was calculated. It goes up with the cloud save, for support to read:
/// `q=<start>,n=<end>,m=<minutes>,c=<cap>,s=<w or q>,a=<minutes applied>`.
class RestCalcTrace {
public:
    static constexpr const char* KEY = "Local_RestTrace";

    /// @param fromWatermark the rest began at the settled mark, not at the quit time.
    static void Record(DateTime start, DateTime now, int minutes, double capMin, bool fromWatermark);
    /// Notes the minutes that the popup finally took.
    static void Applied(int totalMin);
    /// Empty when there is none.
    static std::string Get();
    static std::int64_t Ms(DateTime local) { return local.ToUnixMs(); }
};

}  // namespace vorlane
