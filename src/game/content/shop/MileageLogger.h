#pragma once

#include <cstdint>

namespace vorlane {

/// The ledger of mileage changes.
class MileageLogger {
public:
    static void Log(std::int64_t delta, std::int64_t before, std::int64_t after);
};

}  // namespace vorlane
