/*
 * Builds each value afresh from the preferences, the account or the stage table at the moment of
 * the call, and gives it as text. Nothing is cached, and only the ad view count is written back.
 */
#include "game/app/services/AdjustManager.h"

#include <numeric>
#include "base/Format.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"

namespace vorlane {

// Asking changes the answer: with 4 saved, a call stores 5 and returns "5", so ask once per view.
std::string AdjustManager::GetAdViewCount() {
    const int views = Preferences::GetInt("AD_VIEW") + 1;
    Preferences::SetInt("AD_VIEW", views);
    return ToText(views);
}

std::string AdjustManager::GetAccountLevel() {
    if (AccountManager::Existing()) return ToText(AccountManager::Instance()->GetPlayerLevel());
    Debug::LogError("AccountManager is null");
    return {};
}

std::string AdjustManager::GetSummmonCount() {
    const std::vector<int>& counts = AccountManager::Instance()->SummonCountList;
    // The 64-bit zero makes the sum 64-bit too: two counts of 2,000,000,000 give 4,000,000,000,
    // which an int could not hold.
    return ToText(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}));
}

std::string AdjustManager::GetBestStage() {
    const int key = AccountManager::Instance()->BestStage();
    if (const auto* stage = Tables::Stage::Get(key))
        return Format("{0}-{1}-{2}", stage->Dfficulty, stage->Chapter, stage->Zone);
    Debug::LogError("stageTb is null in AdjustManager - GetBestStage Func, bestStage is {0}", key);
    return {};
}

std::string AdjustManager::GetPlayTime() {
    return ToText(Preferences::GetInt("PLAY_TIME"));
}

std::string AdjustManager::GetPlayDay() {
    return ToText(Preferences::GetInt("PLAY_DAY"));
}

std::string AdjustManager::GetPayAmount() {
    return ToText(Preferences::GetFloat("PAY_AMOUNT") * 1000);
}

}  // namespace vorlane
