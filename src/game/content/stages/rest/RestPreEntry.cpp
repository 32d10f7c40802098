/*
 * Keeps a player's unclaimed rest minutes in the preferences, so that they outlive the run that
 * computed them and join the next run's.
 */
#include "game/content/stages/RestPreEntry.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "platform/Preferences.h"

namespace vorlane {

const std::string& RestPreEntry::RunId() {
    // Fixed at the first call and the same until the process ends.
    static const std::string id = std::to_string(Clock::UtcNow().Ticks());
    return id;
}

void RestPreEntry::Merge(AccountManager& account, int capMin, const std::string& ownerId) {
    const int stored = Preferences::GetInt(KEY_MIN);
    const bool isOwn = stored > 0 && !ownerId.empty() && Preferences::GetString(KEY_UID) == ownerId;
    // What this run has stored is still among the pending minutes.
    const int carried = isOwn && Preferences::GetString(KEY_RUN) != RunId() ? stored : 0;

    // With 40 minutes stored by an earlier run, 30 pending and a cap of 60, the total is 60. A cap
    // below 1 means no cap.
    int total = SaturatingAdd(carried, std::max(0, account.pendingOfflineRestMin));
    if (capMin >= 1) total = std::min(total, capMin);
    account.pendingOfflineRestMin = total;
    if (total > 0) account.restTime = TimeSpan::FromMinutes(total);
    if (ownerId.empty()) return;

    if (total > 0) {
        Preferences::SetInt(KEY_MIN, total);
        Preferences::SetString(KEY_UID, ownerId);
        Preferences::SetString(KEY_RUN, RunId());
        Preferences::Flush();
    } else if (stored > 0 && !isOwn) {
        Clear();
    }
}

void RestPreEntry::Clear() {
    for (const char* key : {KEY_MIN, KEY_UID, KEY_RUN}) Preferences::DeleteKey(key);
}

}  // namespace vorlane
