#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "base/OrderedMap.h"

namespace vorlane {

/// The operator's reward events, as the game reads them: the usage events (`config/usageRewards/events`), the
/// repayment rewards of an incident's debt (`config/debtRewards`) and the cumulative-spend events
/// (`config/spendRewards`). Each reader is lenient as the game always was: a number may come as its text, a switch as
/// "true" or "false" in any case, and what it cannot use it leaves out. `problems`, where given, gets a sentence for
/// each thing left out or read as other than written, which the console refuses.

/// A whole number from a number or its text; 0 for anything else. `written`, where given, is set to false when the
/// value was present and was none of these.
std::int64_t EventWhole(const Json& value, bool* written = nullptr);

/// An event's name: a map of language to text, or one text taken as Korean.
OrderedMap<std::string, std::string> EventName(const Json& value);

struct EventReward {
    int key = 0;
    std::int64_t count = 0;
};

struct UsageTierTuning {
    std::string id;
    std::int64_t need = 0;
    std::vector<EventReward> items;
};
struct UsageCategoryTuning {
    std::string id;
    OrderedMap<std::string, std::string> name;
    std::vector<std::string> keys;
    std::int64_t max = 0;
    std::vector<UsageTierTuning> tiers;  ///< By need.
};
struct UsageEventTuning {
    std::string id;
    OrderedMap<std::string, std::string> name;
    std::int64_t start = 0, end = 0, claimEnd = 0;
    std::vector<UsageCategoryTuning> cats;
};
/// A counter that a usage category counts: g, t, m or j and one to seven digits.
bool IsUsageCounterKey(const std::string& text);
/// The events of `config/usageRewards/events` that are on and offer something, by start.
std::vector<UsageEventTuning> ReadUsageEvents(const Json& events, std::vector<std::string>* problems = nullptr);

struct DebtRewardTuning {
    std::string id;
    OrderedMap<std::string, std::string> name;
    std::int64_t start = 0, end = 0;
    std::vector<EventReward> rewards;
    bool includeNoDebt = false;
    bool excludeForgivenOnly = false;
    double repaidPct = 0;  ///< 0 to 100.
    std::vector<std::string> pctExclude{"g8"};
};
/// The incidents of `config/debtRewards` that are on and reward something, in the node's order.
std::vector<DebtRewardTuning> ReadDebtRewards(const Json& value, std::vector<std::string>* problems = nullptr);

struct SpendTierTuning {
    std::int64_t krw = 0;
    std::vector<std::pair<int, int>> items;
};
struct SpendEventTuning {
    std::string id;
    OrderedMap<std::string, std::string> name;
    std::int64_t start = 0, end = 0;
    bool hud = true;
    std::vector<SpendTierTuning> tiers;  ///< By amount.
};
/// The events of `config/spendRewards` that are on and have a tier, by start.
std::vector<SpendEventTuning> ReadSpendEvents(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/coinBoost`: the timed event that multiplies Dark Coins, and where.
struct CoinBoostTuning {
    static constexpr double kMostMul = 5.0;

    bool on = false;
    std::int64_t start = 0;
    std::int64_t end = 0;  ///< Exclusive.
    double mul = 1;        ///< 1 to 5, to one decimal.
    bool s2 = false;
    bool arena = true;
    bool hunt = true;
    bool rest = true;
    bool hud = true;
};
/// None where the game keeps the event that it has: a value that is not a map, an `on` that it cannot read, or one
/// that switches the event on with any value that it cannot read. A time is Unix milliseconds or UTC date-time text.
std::optional<CoinBoostTuning> ReadCoinBoost(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/coinBoxChance`: the multiplier of the coin box's chance, 1 to 10 to one decimal; none where it is no
/// number, which leaves it as it was.
std::optional<double> ReadCoinBoxChance(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/mileageEvent`: extra mileage on paid purchases in a window, for all products or for those it lists, each
/// at the event's rate or at one of its own.
struct MileageEventTuning {
    static constexpr double kMostOwnRate = 10;

    double rate = 0;  ///< A share: 0.5 for 50 % more.
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    /// Product id or key to its own rate, 0 for the event's; none for every product.
    std::optional<std::map<std::string, double>> products;
};
/// None for a value that is not a map: no event.
std::optional<MileageEventTuning> ReadMileageEvent(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/gc`: the slices of the game's memory collection. `stop` where a slice it cannot read leaves both as they
/// were; a slice of 0 or less keeps the one the game has.
struct GcTuningRead {
    static constexpr int kLongestManualMs = 12;

    std::optional<int> sliceMs;
    std::optional<int> manualMs;  ///< 0 to 12.
};
std::optional<GcTuningRead> ReadGcTuning(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/cloud`: the guards of cloud saving. `s1Atomic` is on only as true (or "true" in any case); `stallRealign`
/// is on unless it says false; `stallStopMin` is how long uploads may stall before the game stops, 0 to 720 minutes,
/// 0 for never.
struct CloudGuardTuning {
    static constexpr int kDefaultStopMinutes = 10;
    static constexpr int kMostStopMinutes = 720;

    bool s1Atomic = false;
    bool stallRealign = true;
    int stallStopMin = kDefaultStopMinutes;
};
CloudGuardTuning ReadCloudGuards(const Json& value, std::vector<std::string>* problems = nullptr);
/// One of the guards, as the game follows each.
bool ReadCloudSwitchOn(const Json& value);
bool ReadStallRealign(const Json& value);
int ReadStallStopMinutes(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/hellMarketDisabled`: whether the market is closed. Open only for false, or "false", "0", "off" or "no" in
/// any case; closed for anything else, unset included.
bool ReadHellMarketDisabled(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/shopBlock`: the products taken off sale, by key: a list of keys, a map of key to a switch (one that does not
/// read as a switch still blocks), or keys as text with commas between.
std::set<int> ReadShopBlock(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/shopSale`: each product's sale window by its key, in Unix milliseconds written whole (as a number or its
/// text); 0 is no bound. A key or time that is not whole is left out.
struct SaleWindowTuning {
    std::int64_t start = 0;
    std::int64_t end = 0;
};
std::map<int, SaleWindowTuning> ReadShopSale(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/shopLimit`: purchase limits of products by key, 1 to 1000 (a number or its text), over their table's. The
/// mileage stone's product keeps its own.
struct ShopLimitTuning {
    static constexpr int kMostLimit = 1000;
    static constexpr int kMileageStoneProduct = 800832;
};
std::map<int, int> ReadShopLimits(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/halloween`: the seasonal props of the battle maps, replaced whole by each change of the node.
struct HalloweenTuning {
    static constexpr int DEFAULT_PER_MAP = 24;
    static constexpr int MAX_PER_MAP = 40;
    static constexpr float DEFAULT_SCALE = 1.4f;
    /// A scale is taken strictly between these.
    static constexpr float SCALE_LEAST = 0.2f;
    static constexpr float SCALE_MOST = 5;
    /// Repeats make a prop more likely.
    static constexpr std::array<const char*, 10> DEFAULT_PROPS = {
        "hw_pumpkin_lantern", "hw_pumpkin_lantern", "hw_pumpkin_lantern", "hw_pumpkin_pile", "hw_pumpkin_pile",
        "hw_tombstone",       "hw_tombstone",       "hw_candles",         "hw_scarecrow",    "hw_dead_tree"};

    bool _enabled = false;
    std::int64_t _start = 0;  ///< Epoch ms; below 1 there is no start.
    std::int64_t _end = 0;    ///< Inclusive; below 1 there is no end.
    int _perMap = DEFAULT_PER_MAP;
    float _scale = DEFAULT_SCALE;
    std::vector<std::string> _props = {DEFAULT_PROPS.begin(), DEFAULT_PROPS.end()};
};
/// `enabled` is on only as true or "true" in any case; times and counts are numbers or their text, fractions cut off.
HalloweenTuning ReadHalloween(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/firstDays`: a new player's first days. A value that is absent or cannot be read keeps the one the game has;
/// switches are true, false, "1" or "0"; numbers or their text are brought within their bounds.
struct FirstDaysTuning {
    bool prologueAuto = false;
    float restMulDay1 = 2;  ///< 0 to 4.
    bool push2h = true;
    int pushDay2Hour = 15;                           ///< 0 to 23.
    std::vector<double> chestHours{2.0, 4.0, 20.0};  ///< One to three, each above 0.
};
FirstDaysTuning ReadFirstDays(const Json& value, FirstDaysTuning kept, std::vector<std::string>* problems = nullptr);

/// `config/wingCollection`: the wing collection event, its diamonds and its end.
struct WingCollectionTuning {
    static constexpr std::int64_t DIA_DEFAULT = 500000;
    static constexpr std::int64_t DIA_MAX = 1000000;
    static constexpr std::int64_t END_DEFAULT = 1798729199000;    ///< 2026-12-31 23:59:59 at UTC+9.
    static constexpr std::int64_t MAX_UNIX_MS = 253402300799999;  ///< The last millisecond of the year 9999.

    bool on = true;                  ///< Off only for false, or a text but "1" or "true".
    std::int64_t dia = DIA_DEFAULT;  ///< 1 to 1,000,000; none or less for the default.
    std::int64_t endMs = END_DEFAULT;
};
WingCollectionTuning ReadWingCollection(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/shellEvent`: the shell event's window, its drops in battle, rest and fast battle, and its roulette.
struct ShellEventTuning {
    static constexpr int DEFAULT_MATERIAL_KEY = 2500;
    static constexpr float LEAST_TICK_SEC = 5;

    std::int64_t _startMs = 0;
    /// Exclusive; below 1 there is no event.
    std::int64_t _endMs = 0;
    float _tickSec = 60;
    float _rate = 0.3f;
    int _min = 1;
    int _max = 3;
    float _restPerHour = 6;
    int _restCap = 48;
    int _quickPerRun = 2;
    int _cost1 = 10;
    int _cost10 = 90;
};
struct ShellEventRead {
    ShellEventTuning tuning;
    /// Whether the value was a map; anything else only ends the window.
    bool isMap = false;
    /// The material asked for, which the game takes where its table has it.
    int materialKey = ShellEventTuning::DEFAULT_MATERIAL_KEY;
};
/// A key of a sub-object that is present but missing reads as 0, and one that cannot be read keeps `kept`'s.
ShellEventRead ReadShellEvent(const Json& value, const ShellEventTuning& kept,
                              std::vector<std::string>* problems = nullptr);

/// `config/chatFilterEnabled`: whether chat is filtered. Off only for false, or "false", "0", "off" or "no" in any
/// case; on for anything else, unset included.
bool ReadChatFilterOn(const Json& value, std::vector<std::string>* problems = nullptr);
/// `config/rankingAll/visible`: whether the rankings show both servers. Only a boolean true shows them.
bool ReadRankingAllVisible(const Json& value, std::vector<std::string>* problems = nullptr);
/// `config/growthPoint/enabled`: whether the talent trees are open. Only a boolean false closes them.
bool ReadGrowthPointOpen(const Json& value, std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
