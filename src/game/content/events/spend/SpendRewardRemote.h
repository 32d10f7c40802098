#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "arcade/EventTuning.h"
#include "base/Event.h"
#include "base/OrderedMap.h"

namespace vorlane {

class Json;

/// The operator's cumulative-spend events from config/spendRewards: their windows and tiers.
class SpendRewardRemote {
public:
    static constexpr const char* FB_PATH = "config/spendRewards";
    static constexpr float RETRY_SEC = 60;
    static constexpr std::int64_t CLAIM_GRACE_MS = 604'800'000;

    using Tier = SpendTierTuning;
    struct Event {
        std::string id;
        OrderedMap<std::string, std::string> name;
        std::int64_t start = 0, end = 0;
        bool hud = true;
        std::vector<Tier> tiers;

        bool Permanent() const { return start < 1 && end < 1; }
        bool InWindow(std::int64_t nowMs) const;
        bool ClaimOpen(std::int64_t nowMs) const;
        std::string Title() const;
    };

    static void Boot();
    /// The configured events; in test mode, a built-in one while none is open.
    static const std::vector<Event>& Events();
    static bool Loaded();
    static vorlane::Event<>& Changed();
    /// Now, in UTC epoch milliseconds: the account's server time, or the device's clock before there is an account.
    static std::int64_t NowMs();
    static std::vector<Event> Visible();
    static bool AnyHud();

    /// A tolerant whole number of the configuration.
    static std::int64_t L(const Json& value);
    static std::vector<Event> Parse(const Json& value);
    static void Apply(const Json& value);
};

/// The player's standing in the spend events, as the server reports it, and the claims.
class SpendRewardService {
public:
    static constexpr double MIN_INTERVAL = 20;

    struct TierStatus {
        int tier = 0;
        std::int64_t krw = 0;
        std::vector<std::pair<int, int>> items;
        bool claimed = false;
        bool claimable = false;
    };
    struct EventStatus {
        std::string id;
        std::int64_t total = 0;
        bool active = false;
        std::int64_t start = 0, end = 0;
        std::vector<TierStatus> tiers;
    };

    static void Refresh(bool force, std::function<void()> onDone = {});
    static void Claim(const std::string& eventId, int tier,
                      std::function<void(bool ok, const std::string& message)> onDone);
    static bool AnyClaimable();
    static const EventStatus* Get(const std::string& eventId);
    static const std::map<std::string, EventStatus>& Status();
    static bool Loaded();
    static bool Busy();
    static vorlane::Event<>& Changed();

    static std::map<std::string, EventStatus> ParseStatus(const Json& value);
    /// The player's text for a failed claim's message.
    static std::string FailureText(const std::string& message);
};

}  // namespace vorlane
