#pragma once

#include <string>
#include <vector>

namespace vorlane {

/// The event that adds to the mileage of purchases.
class MileageEventConfig {
public:
    /// Gives the bonus added.
    static int ApplyBonus(const std::vector<int>& keys, std::vector<int>& qtys, int bmKey, const std::string& pid);
    static int RatePercentFor(int bmKey, const std::string& pid);
};

}  // namespace vorlane
