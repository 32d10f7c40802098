// Neutral bodies of classes that are declared but not built yet.

#include "game/app/services/FirebaseManager.h"
#include "game/app/services/GameAnalyticsManager.h"

namespace vorlane {

// Sets nothing up, but runs the callback before returning, so a caller that continues in it is not
// left waiting. An empty callback is allowed.
void FirebaseManager::InitializeRanking(const std::function<void()>& onDone) {
    if (onDone) onDone();
}

void GameAnalyticsManager::UpdateSegmentAndTier() {}

}  // namespace vorlane

#include "game/app/services/PipBridge.h"

namespace vorlane {

// Both arguments are ignored and no reason is remembered, so calls for on and off need not be
// paired.
void PipBridge::SetBlocked(std::string_view reason, bool on) {}

}  // namespace vorlane

#include "game/app/services/EarlyFunnelAnalytics.h"

namespace vorlane {

void EarlyFunnelAnalytics::OnIngameReady() {}

}  // namespace vorlane

#include "game/app/services/FirebaseManager.h"

namespace vorlane {

// The event and its parameter are dropped without any sign to the caller.
void FirebaseManager::LogEvent(const std::string& eventName, const std::string& paramName,
                               const std::string& paramValue) {}

void FirebaseManager::BaseLogEvent(const std::string& eventName) {}

}  // namespace vorlane

#include "game/app/services/GameAnalyticsManager.h"

namespace vorlane {

// Takes any status and steps and records none of them.
void GameAnalyticsManager::Progression(Progress status, const std::string& p1, const std::string& p2,
                                       const std::string& p3) {}

}  // namespace vorlane

#include "game/app/services/MilestoneEvents.h"

namespace vorlane {

void MilestoneEvents::CheckAll() {}

}  // namespace vorlane
