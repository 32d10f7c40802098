/*
 * Sends guide progress to analytics, holding early steps back until Firebase is ready.
 * OnGuideCleared and UpdateGuideBand both go through LogEarlyStep, which drains the waiting set.
 * The highest step sent is stored in Preferences, so a restart does not send it twice.
 */
#include "game/app/services/ProgressAnalytics.h"

#include <set>
#include "base/Format.h"
#include "base/RunState.h"
#include "game/app/services/EarlyFunnelAnalytics.h"
#include "game/app/services/FirebaseManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ProgressTables.h"
#include "platform/Preferences.h"
#include "platform/telemetry/Analytics.h"

namespace vorlane {

namespace {

/// The steps cleared while the service was not ready.
std::set<int>& WaitingSteps() {
    static std::set<int> keys;
    [[maybe_unused]] static const bool kept = RunState::Keep(keys);
    return keys;
}

std::optional<int> GuideProgress(const AccountManager& account) {
    if (account.isFinishGuideMission) return static_cast<int>(Tables::GuideQuest::data().size());
    if (account.GuideQuestList.empty()) return std::nullopt;
    // The front quest is still open, so quest 51 in front means 50 are finished.
    return account.GuideQuestList.front()->questKey - 1;
}

}  // namespace

void ProgressAnalytics::LogEarlyStep(int key) {
    if (key >= 1 && key <= EARLY_MAX) WaitingSteps().insert(key);
    if (!FirebaseManager::IsFirebaseReady()) return;

    // The set yields steps in ascending order, which the stored maximum needs: if 7 went before 5,
    // 5 would be skipped.
    for (const int step : std::exchange(WaitingSteps(), {})) {
        if (step <= Preferences::GetInt(SENT_KEY)) continue;
        FirebaseManager::LogEvent("guide_step", "step", step);
        Preferences::SetInt(SENT_KEY, step);
    }
}

void ProgressAnalytics::OnGuideCleared(int key) {
    LogEarlyStep(key);
    if (key >= 1 && key % STEP == 0) {
        FirebaseManager::LogEvent("guide_milestone", "step", key);
        FirebaseManager::LogEvent(Concat("guide_", key), "step", key);
    }
    UpdateGuideBand();
}

void ProgressAnalytics::UpdateGuideBand() {
    EarlyFunnelAnalytics::Flush();
    // Zero is outside the early range, so this adds nothing and only drains the set.
    LogEarlyStep(0);
    if (!FirebaseManager::IsFirebaseReady() || !AccountManager::Existing()) return;

    if (const std::optional<int> progress = GuideProgress(*AccountManager::Instance())) {
        // Integer division rounds down to the band's start: 137 / 50 * 50 gives 100.
        Analytics::SetUserProperty("guide_band", ToText(std::max(0, *progress / STEP * STEP), "0000"));
    }
}

}  // namespace vorlane
