#pragma once

#include <cstdint>
#include <string>

namespace vorlane {

/// The growth boost's icon on the HUD.
class GrowthBoostHud {
public:
    /// From a day on, days and hours; below, "HH:mm:ss".
    static std::string RemainText(std::int64_t ms);
};

}  // namespace vorlane
