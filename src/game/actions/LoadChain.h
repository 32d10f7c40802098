#pragma once

#include <functional>
#include <span>

namespace vorlane {

/// The steps that load the account once the tables are there. Each needs those before it.
class LoadChain {
public:
    struct Step {
        /// Loads one area of the account, then calls back.
        void (*run)(const std::function<void()>& done);
        /// The percentage to which the loading bar may rise meanwhile.
        int barLimit;
    };

    /// The first step also starts the account's timer. Set `NetworkManager::gameDataReady` after the last.
    static std::span<const Step> Steps();

    /// The whole chain at once, for a host without a loading scene. Sets `gameDataReady`.
    static void RunAll();
};

}  // namespace vorlane
