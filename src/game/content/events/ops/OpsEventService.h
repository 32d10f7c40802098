#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "arcade/EventTuning.h"
#include "base/Event.h"
#include "base/OrderedMap.h"
#include "game/content/events/OpsOrder.h"

namespace vorlane {

class Json;

/// The operator's reward events of server 1: usage events, which reward what the player spends in a window, and
/// debt events, which reward repaying what an operator's correction left owing.
///
/// The server decides and mails every reward; this side only shows, counts and asks.
class OpsEventService {
public:
    using Reward = EventReward;
    using Tier = UsageTierTuning;
    struct Cat {
        std::string id;
        OrderedMap<std::string, std::string> name;
        std::vector<std::string> keys;
        std::int64_t max = 0;  ///< The counted amount above which the category offers nothing; 0 or less for none.
        std::vector<Tier> tiers;

        std::string Title() const;
    };
    struct UsageEvt {
        std::string id;
        OrderedMap<std::string, std::string> name;
        std::int64_t start = 0, end = 0, claimEnd = 0;
        std::vector<Cat> cats;

        std::string Title() const;
        /// Inclusive at both ends.
        bool Counting(std::int64_t t) const;
        std::optional<std::int64_t> ClaimEnd() const;
        bool ClaimOpen(std::int64_t t) const;
    };
    struct DebtCfg {
        std::string id;
        OrderedMap<std::string, std::string> name;
        std::int64_t start = 0, end = 0;
        std::vector<Reward> rewards;
        bool includeNoDebt = false;
        bool excludeForgivenOnly = false;
        double repaidPct = 0;
        std::vector<std::string> pctExclude{"g8"};

        std::string Title() const;
    };

    static constexpr const char* WINDOWS_KEY = "Local_UsageWindows";
    static constexpr const char* USAGE_PATH = "config/usageRewards/events";
    static constexpr const char* DEBT_PATH = "config/debtRewards";
    static constexpr double MIN_INTERVAL = 20.0;
    static constexpr double RETRY_SEC = 5.0;
    static constexpr std::int64_t CLAIM_GRACE_MS = 259'200'000;

    static void Boot();

    static Event<>& Changed();
    static void NotifyChanged();

    static const OrderedMap<std::string, DebtCfg>& Debt();
    static const std::vector<UsageEvt>& Usage();
    static const std::vector<UsageEvt>& CountWindows();
    static void SetCountWindows(std::vector<UsageEvt> windows);
    static bool UsageLoaded();
    static bool Busy();
    static const std::set<std::string>& Claims();

    static std::int64_t NowMs();
    /// Server 1 with a signed-in user.
    static bool S1();

    static std::string UsageClaimId(const std::string& eid, const std::string& cat, const std::string& tier);
    static std::string DebtClaimId(const std::string& inc);

    static std::vector<std::string> CountingIds();
    static std::vector<UsageEvt> VisibleUsage();
    static std::vector<std::pair<DebtCfg, OpsOrder::IncidentView>> VisibleDebt();
    static bool DebtReady(const DebtCfg& cfg, const OpsOrder::IncidentView& view);
    static bool DebtClaimable();
    static bool UsageClaimable();
    static OrderedMap<std::string, std::int64_t> DebtBaseFor(const OpsOrder::IncidentView& view);
    static std::vector<Reward> DebtRewardsFor(const DebtCfg& cfg, const OpsOrder::IncidentView* view);
    static int DebtItemKey(const std::string& kind);

    using Done = std::function<void()>;
    using ClaimDone = std::function<void(bool ok, const std::string& message)>;
    static void RefreshStatus(bool force, Done done);
    static void ClaimUsage(const std::string& eid, const std::string& cat, const std::string& tier, ClaimDone done);
    static void ClaimDebt(const std::string& inc, ClaimDone done);
    static std::string Fail();

    /// The listeners' handlers, apart for tests.
    static void OnUsage(const Json& value);
    static void OnDebt(const Json& value);

private:
    static void Claim(const std::string& function, Json data, const std::string& claimId, ClaimDone done);
};

}  // namespace vorlane
