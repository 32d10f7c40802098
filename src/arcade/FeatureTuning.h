#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Readers of features' tuning that the game and the console's check share. Each takes what the feature always took,
/// and `problems`, where given, gets a sentence for each value that it leaves out or reads as other than written,
/// named by where it is, which the console refuses.

/// `config/newbieBoost`: the growth boost of new and returning players on server 1.
struct NewbieBoostTuning {
    static constexpr std::int64_t RETRO_SINCE_DEFAULT = 1'790'780'400'000;
    static constexpr std::array<std::int64_t, 3> RETRO_TIER_SINCE_DEFAULT = {1'790'780'400'000, 1'792'422'000'000,
                                                                             1'794'150'000'000};
    static constexpr std::array<double, 3> RETRO_TIER_DAYS_DEFAULT = {3, 5, 7};

    /// Switches: true, false, "1" or "0" (or a number); one that is absent keeps the one the game has.
    bool enabled = true;
    bool drops = true;
    bool dia = true;
    double mul = 2;         ///< 1 to 5.
    double newDays = 7;     ///< 0 to 365.
    double awayDays = 7;    ///< `returnAwayDays`, 0 to 3650.
    double returnDays = 3;  ///< 0 to 365.
    std::int64_t retroSince = RETRO_SINCE_DEFAULT;
    double retroDays = 7;  ///< 0 to 365.
    /// The retro window's tiers by account creation: since when (Unix milliseconds, or a "yyyy-MM-dd" day at UTC+9),
    /// and how many days. Empty for none ("off", false, 0 or an empty list); the standing three where one is broken.
    std::vector<std::int64_t> tierSince{RETRO_TIER_SINCE_DEFAULT.begin(), RETRO_TIER_SINCE_DEFAULT.end()};
    std::vector<double> tierDays{RETRO_TIER_DAYS_DEFAULT.begin(), RETRO_TIER_DAYS_DEFAULT.end()};
    /// Tells whether the tiers changed: "default", "off" or the pairs.
    std::string tierSignature = "default";
    double extMaxDays = 30;  ///< 0 to 365.
};
/// Anything but a map switches all three on with the defaults. None where a switch cannot be read: the game keeps the
/// tuning it has.
std::optional<NewbieBoostTuning> ReadNewbieBoost(const Json& value, const NewbieBoostTuning& kept,
                                                 std::vector<std::string>* problems = nullptr);

/// `config/rankingWeekly`: rank rewards paid by mail on a schedule, and what each band of places receives.
struct RankingWeeklyTuning {
    static constexpr int kOpenEnd = 999999;
    static constexpr int kMulMax = 30;

    /// A band of the general rankings: from a place, to one (open where absent), diamonds.
    struct Tier {
        int from = 0;
        int to = kOpenEnd;
        std::int64_t dia = 0;
    };
    /// A band of one board: items as [key, count] pairs.
    struct BoardTier {
        int from = 0;
        int to = kOpenEnd;
        std::vector<int> keys;
        std::vector<std::int64_t> counts;
    };

    bool enabled = false;  ///< On only as true.
    int mul = 1;           ///< 1 to 30, a number or the number its text begins with.
    bool daily = false;    ///< `cycle` "day" in any letter case; anything else is weekly.
    std::vector<Tier> tiers;
    /// A board's name to its bands, in the node's order; a board with no band that pays is left out.
    std::vector<std::pair<std::string, std::vector<BoardTier>>> boardTiers;
};
/// Anything but a map is off.
RankingWeeklyTuning ReadRankingWeekly(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/crystalShard`: the window in which play drops rift shards, and how many battle, rest and quick battles
/// give.
struct CrystalShardTuning {
    static constexpr float LEAST_TICK_SEC = 5;

    std::int64_t startMs = 0;
    std::int64_t endMs = 0;  ///< Exclusive; below 1 there is no event.
    float tickSec = 60;      ///< 5 or more.
    float rate = 0.35f;      ///< 0 to 1.
    int min = 1;
    int max = 3;  ///< At least min.
    float restPerHour = 5;
    int restCap = 40;
    int quickPerRun = 2;
};
/// Each value is a number or its text; one that is absent reads as 0, and one that cannot be read keeps `kept`'s.
/// Anything but a map only ends the window.
CrystalShardTuning ReadCrystalShard(const Json& value, const CrystalShardTuning& kept,
                                    std::vector<std::string>* problems = nullptr);

/// `config/wing/arenaShare`: whether the arena's profile carries the wing. On only for true, or "true" in any case.
bool ReadWingArenaShare(const Json& value, std::vector<std::string>* problems = nullptr);
/// `config/wing`, the node whole, as its one reader reads it.
void CheckWing(const Json& value, std::vector<std::string>* problems);

/// `config/webShop/url`: the web shop's address that the server gives with a token, an http or https address; none
/// for the game's own.
std::optional<std::string> ReadWebShopUrl(const Json& url, std::vector<std::string>* problems = nullptr);

/// A switch of `config/servers`: true, a number other than 0, or "true" in any case; anything else is off.
bool ReadServerSwitch(const Json& value, std::vector<std::string>* problems = nullptr, std::string_view where = {});
/// `config/servers/s<id>/minVersion`: the least version of the game that may enter, "" for any.
std::string ReadServerMinVersion(const Json& value, std::vector<std::string>* problems = nullptr);
/// `config/servers`: each server's name, recommendation, switch, least version and testers.
struct ServerTuning {
    std::string name;
    bool recommendNew = false;
    bool open = false;  ///< Server 2's switch.
    std::string minVersion;
    std::vector<std::string> testers;  ///< `qa`: the accounts that may enter server 2 while it is shut.
};
struct ServersTuning {
    ServerTuning s1;
    ServerTuning s2;
};
ServersTuning ReadServers(const Json& value, std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
