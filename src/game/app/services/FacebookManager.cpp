/*
 * Sends activations, purchases and named events to the AppEvents stream of Analytics, and drops
 * them until Initialize has run.
 */
#include "game/app/services/FacebookManager.h"

#include "platform/telemetry/Analytics.h"

namespace vorlane {

namespace {

constexpr const char* kActivation = "activate_app";

}  // namespace

void FacebookManager::Initialize() {
    // Must come before the call below, which would otherwise drop the event.
    initialized = true;
    LogEvent(kActivation);
}

void FacebookManager::OnAppPause(bool paused) {
    if (!paused) LogEvent(kActivation);
}

void FacebookManager::LogPurchase(double amount, const std::string& currency) const {
    if (!initialized) return;
    Analytics::LogEvent("app_purchase", Json::Object({{"amount", amount}, {"currency", currency}}),
                        AnalyticsStream::AppEvents);
}

void FacebookManager::LogEvent(const std::string& eventName, std::optional<double> valueToSum) const {
    if (!initialized) return;
    // Tests for presence, not for zero: a value of 0 is still sent.
    Analytics::LogEvent(eventName, valueToSum ? Json::Object({{"valueToSum", *valueToSum}}) : Json(),
                        AnalyticsStream::AppEvents);
}

}  // namespace vorlane
