#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/util/Singleton.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

class Json;

/// The reward of each day's first arena win. The server pays it, by mail, when it settles the day's first won
/// battle; this follows the operator's reward for the screens and remembers what was paid.
class ArenaFirstWinManager : public SingletonGameObject<ArenaFirstWinManager> {
public:
    static constexpr const char* PREF_DATE = "Local_ArenaFirstWinDate";
    static constexpr const char* FB_PATH = "config/arenaFirstWin";
    static constexpr double SUMMARY_SECONDS = 120;

    /// Whether this win may be the day's first, which the server then pays. Nothing is granted here.
    static bool TryGrant();
    /// The server paid the day's first win: `firstWin` of its answer.
    static void OnServerGrant(const Json& firstWin);

    /// On or after today: a device moved to an earlier time zone has had its day.
    bool IsClaimedToday() const;
    /// The trusted time in the device's zone, "yyyyMMdd".
    static std::string Today();
    static std::string ItemName(int key);
    /// What the last grant paid, for two minutes after it, named in the language of the moment.
    std::string RecentGrantSummary() const;

    /// "name +count, ..." of the grant's items.
    static std::string Summary(const std::vector<std::pair<int, std::int64_t>>& items);

    std::string LastGrantSummary;
    /// What the last grant paid, kept so that its names follow a change of language.
    std::vector<std::pair<int, std::int64_t>> LastGrantItems;
    double LastGrantRealtime = -9999;
    bool _enabled = true;
    std::vector<std::pair<int, int>> _items = {{2, 1000}};

    void Subscribe();
    void OnConfig(const CloudResult& changed);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    CloudListener _handler;
};

}  // namespace vorlane
