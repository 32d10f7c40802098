#include "game/social/arena/ArenaFirstWinManager.h"

#include "arcade/Tolerant.h"
#include "base/Format.h"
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
    if (_handler) return;
    _handler = Cloud::Database().Listen(FB_PATH, Bind(&ArenaFirstWinManager::OnConfig));
}

void ArenaFirstWinManager::OnConfig(const CloudResult& changed) {
    const Json& config = changed.value;
    if (!changed.Ok() || !config.IsObject()) return;
    if (config.Has("enabled")) {
        if (const auto on = Tolerant::Bool(config["enabled"])) _enabled = *on;
    }
    if (!config["items"].IsObject()) return;
    std::vector<std::pair<int, int>> items;
    for (const auto& [key, count] : config["items"].Members()) {
        const int item = ParseInt(key).value_or(0);
        const int amount = count.IsNumber() ? count.AsInt() : ParseInt(count.ToText()).value_or(0);
        if (item >= 1 && amount >= 1) items.emplace_back(item, amount);
    }
    if (!items.empty()) _items = std::move(items);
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
    Preferences::SetString(PREF_DATE, Today());
    Preferences::Flush();
    const Ref<ArenaFirstWinManager> self = Instance();
    self->LastGrantItems.clear();
    for (const Json& item : firstWin["items"].Items()) {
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
    for (const auto& [key, count] : items) parts.push_back(ItemName(key) + " +" + ToText(count, "#,0"));
    return Join(parts, ", ");
}

std::string ArenaFirstWinManager::RecentGrantSummary() const {
    if (LastGrantSummary.empty() || Time::RealSinceStart() - LastGrantRealtime > SUMMARY_SECONDS) return {};
    // Built again: the player may have changed the language since the grant.
    return Summary(LastGrantItems);
}

}  // namespace vorlane
