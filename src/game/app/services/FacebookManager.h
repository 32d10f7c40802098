#pragma once

#include <optional>
#include <string>
#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Reports app events: each start and return, purchases, and events of a feature's own.
class FacebookManager : public SingletonGameObject<FacebookManager> {
public:
    static void Bootstrap() { Instance()->Initialize(); }

    // Nothing is sent before the service is initialised.
    void LogPurchase(double amount, const std::string& currency) const;
    void LogEvent(const std::string& eventName, std::optional<double> valueToSum = {}) const;

private:
    void Initialize();
    void OnAppPause(bool paused) override;

    bool initialized = false;
};

}  // namespace vorlane
