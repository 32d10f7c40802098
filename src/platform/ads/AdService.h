#pragma once

#include <functional>
#include <string>

namespace vorlane {

/// What the stand-in ads have in common. No ad network is asked: the game shows screens of its own
/// through the presenters of RewardedAd and BannerAd. All ad answers come on a later frame.
class AdService {
public:
    /// Decides the outcomes, for tests and scripted runs.
    struct Script {
        bool failLoads = false;
        bool failShows = false;
        /// How long a rewarded ad must be watched.
        float rewardSeconds = 5;
    };
    static Script& Scripted();

    /// May be called any number of times.
    static void Initialize(std::function<void()> done);

    /// Why an ad of that unit cannot be loaded now; empty when it can.
    static std::string LoadError(const std::string& unitId);
};

}  // namespace vorlane
