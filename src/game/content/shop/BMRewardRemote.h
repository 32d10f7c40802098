#pragma once

#include <vector>

namespace vorlane {

/// The operators' changes to what products give.
class BMRewardRemote {
public:
    static void BeforeGrant();
    /// Takes out the bonus items that the server has already sent.
    static void AdjustGrant(int bmKey, std::vector<int>& keys, std::vector<int>& counts, int units);
};

}  // namespace vorlane
