// Neutral bodies of classes that are declared but not built yet.

#include "game/app/services/FirebaseManager.h"
#include "game/app/services/GameAnalyticsManager.h"

namespace vorlane {

void FirebaseManager::InitializeRanking(const std::function<void()>& onDone) {
    if (onDone) onDone();
}

void GameAnalyticsManager::UpdateSegmentAndTier() {}

}  // namespace vorlane

#include "game/app/services/PipBridge.h"

namespace vorlane {

void PipBridge::SetBlocked(std::string_view reason, bool on) {}

}  // namespace vorlane

#include "game/app/services/EarlyFunnelAnalytics.h"

namespace vorlane {

void EarlyFunnelAnalytics::OnIngameReady() {}

}  // namespace vorlane

#include "game/app/services/FirebaseManager.h"

namespace vorlane {

void FirebaseManager::LogEvent(const std::string& eventName, const std::string& paramName,
                               const std::string& paramValue) {}

void FirebaseManager::BaseLogEvent(const std::string& eventName) {}

}  // namespace vorlane

#include "game/app/services/GameAnalyticsManager.h"

namespace vorlane {

void GameAnalyticsManager::Progression(Progress status, const std::string& p1, const std::string& p2,
                                       const std::string& p3) {}

}  // namespace vorlane

#include "game/app/services/MilestoneEvents.h"

namespace vorlane {

void MilestoneEvents::CheckAll() {}

}  // namespace vorlane

#include "game/app/services/NoticeManager.h"

namespace vorlane {

void NoticeManager::FetchAndShow(bool force) {}

std::string NoticeManager::CurrentLinkUrl() {
    return {};
}

}  // namespace vorlane

#include "game/app/services/PipBridge.h"

namespace vorlane {

bool PipBridge::InPip() {
    return false;
}

}  // namespace vorlane

#include "game/app/services/AdMobManager.h"

namespace vorlane {

void AdMobManager::ShowBottomBanner() {}

void AdMobManager::HideBottomBanner() {}

}  // namespace vorlane

#include "game/app/services/MaintenanceManager.h"

namespace vorlane {

void MaintenanceManager::StartListening() {}

bool MaintenanceManager::IsEntryBlocked() const {
    return false;
}

void MaintenanceManager::ShowTitleBlockPopup() {}

void MaintenanceManager::ReevaluateWhenInGame() {}

}  // namespace vorlane

#include "game/app/services/LocalPushManager.h"

namespace vorlane {

void LocalPushManager::Init() {}

}  // namespace vorlane

#include "game/app/services/FirebaseManager.h"

namespace vorlane {

void FirebaseManager::LogEvent(const std::string& eventName) {}

void FirebaseManager::Init() {}

void FirebaseManager::InitializeFCM() {}

}  // namespace vorlane

#include "game/app/services/EarlyFunnelAnalytics.h"

namespace vorlane {

void EarlyFunnelAnalytics::OnGameStartClick(bool first, bool newAcct) {}

void EarlyFunnelAnalytics::OnAccountCreateBegin() {}

void EarlyFunnelAnalytics::OnAccountCreateFail() {}

bool EarlyFunnelAnalytics::AccountWait(bool done) {
    return done;
}

}  // namespace vorlane
