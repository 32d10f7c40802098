/*
 * Follows the reward's settings through a cloud listener and keeps the day of the last paid reward
 * in the device's preferences. TryGrant only reads that state, to tell whether a win may still
 * earn the reward. OnServerGrant alone writes the day and the last grant's items, from which
 * RecentGrantSummary builds its text for a short while.
 */
#include "game/social/arena/ArenaFirstWinManager.h"

#include "arcade/ArenaTuning.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

void ArenaFirstWinManager::OnStart() {
    Subscribe();
}

void ArenaFirstWinManager::OnDestroy() {
    _handler.Detach();
}

void ArenaFirstWinManager::Subscribe() {
    // A second call while listening does nothing, so there is never more than one listener.
    if (_handler) return;
    _handler = Cloud::Database().Listen(FB_PATH, Bind(&ArenaFirstWinManager::OnConfig));
}

// A failed or malformed answer changes nothing, and a missing switch keeps its last value. An
// empty item list also keeps the items already held, so the reward is turned off by the switch,
// not by emptying the list.
void ArenaFirstWinManager::OnConfig(const CloudResult& changed) {
    if (!changed.Ok() || !changed.value.IsObject()) return;
    ArenaFirstWinTuning read = ReadArenaFirstWin(changed.value);
    if (read.enabled) _enabled = *read.enabled;
    if (read.items.empty()) return;
    _items.clear();
    for (const auto& [key, count] : read.items) _items.emplace_back(key, SaturatingCast<int>(count));
}

std::string ArenaFirstWinManager::Today() {
    return ServerClock::LocalNow().ToString("yyyyMMdd");
}

bool ArenaFirstWinManager::IsClaimedToday() const {
    // "yyyyMMdd" keys compare in date order.
    const std::string stored = Preferences::GetString(PREF_DATE);
    return !stored.empty() && stored >= Today();
}

bool ArenaFirstWinManager::TryGrant() {
    const Ref<ArenaFirstWinManager> self = Existing();
    return self && self->_enabled && !self->IsClaimedToday() && GameManager::Instance && !self->_items.empty();
}

void ArenaFirstWinManager::OnServerGrant(const Json& firstWin) {
    if (!firstWin.IsObject() || !firstWin["items"].IsArray()) return;
    // The day is stored and flushed before the items are read, so it counts as claimed even if the
    // list turns out empty.
    Preferences::SetString(PREF_DATE, Today());
    Preferences::Flush();
    const Ref<ArenaFirstWinManager> self = Instance();
    self->LastGrantItems.clear();
    for (const Json& item : firstWin["items"].Items()) {
        // A key that is not a number becomes 0, and the entry is kept.
        self->LastGrantItems.emplace_back(ParseInt(item["key"].ToText()).value_or(0), item["count"].AsInt64());
    }
    self->LastGrantSummary = Summary(self->LastGrantItems);
    self->LastGrantRealtime = Time::RealSinceStart();
}

std::string ArenaFirstWinManager::ItemName(int key) {
    return UiText::RewardName(key);
}

std::string ArenaFirstWinManager::Summary(const std::vector<std::pair<int, std::int64_t>>& items) {
    std::vector<std::string> parts;
    // A count of 1000 reads "name +1,000".
    for (const auto& [key, count] : items) parts.push_back(ItemName(key) + " +" + ToText(count, "#,0"));
    return Join(parts, ", ");
}

std::string ArenaFirstWinManager::RecentGrantSummary() const {
    if (LastGrantSummary.empty() || Time::RealSinceStart() - LastGrantRealtime > SUMMARY_SECONDS) return {};
    // Built again: the player may have changed the language since the grant.
    return Summary(LastGrantItems);
}

}  // namespace vorlane
