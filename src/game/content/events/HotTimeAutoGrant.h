#pragma once

namespace vorlane {

/// Pays the rewards of a hot time by itself.
class HotTimeAutoGrant {
public:
    static void Tick();
    static bool RewardClaimable();
};

}  // namespace vorlane
