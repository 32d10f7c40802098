/*
 * Turns the event document into a Config and answers what a game pays, when it is open and whether
 * a reported score is possible. Parse keeps going past bad values, using fallbacks and, if given a
 * list, noting each problem with its path. Later questions should go through GameOf rather than
 * the stored games, because it fills in games the document leaves out and puts the fixed pay of
 * two games over whatever was stored. RunCurrency and DailyReward then work on the settings and
 * tiers they are handed.
 */
#include "arcade/MiniGameEvent.h"

#include <algorithm>
#include <cmath>

#include "arcade/MiniGameArcade.h"
#include "base/DateTime.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane::MiniGameEvent {
namespace {

constexpr std::int64_t kKstOffsetMs = 32'400'000;
constexpr std::int64_t kDayMs = 86'400'000;
// Fifteen hours: a day less the nine-hour offset, used by NextReset.
constexpr std::int64_t kResetOffsetMs = 54'000'000;
constexpr std::int32_t kMostDailyPlays = 1000;
constexpr std::int32_t kArcadeDailyPlays = 5;
constexpr std::int32_t kOtherDailyPlays = 3;

// Flappy's fastest scroll is 36.875 units a second; its shortest gate spacing of 29.375 holds three candies.
constexpr double kFlappyFastest = 36.875;
constexpr double kFlappyCandiesPerUnit = 0.10212765957446808;
constexpr double kFlappySlack = 1.15;
constexpr std::int64_t kFlappyLongestMs = 600'000;

/// Where a reading tells what it could not take: the value's place in the document, and the list it adds to.
struct Tell {
    // Not owned; when null, readings are made the same way but nothing is noted.
    std::vector<std::string>* problems = nullptr;
    std::string where;

    // Extends the path, so nested readings give places such as "games/flappy/perRun/per".
    Tell At(std::string_view key) const {
        return {problems, where.empty() ? std::string(key) : where + "/" + std::string(key)};
    }
    void operator()(std::string_view what) const {
        if (problems) problems->push_back(where + ": " + std::string(what));
    }
};

/// Reader N: the value's text as a signed 64-bit number, else 0.
std::int64_t Whole(const Json& value, const Tell& tell = {}) {
    // Null counts as 0 without a problem; text that is no number is also 0, but is noted.
    if (value.IsNull()) return 0;
    const std::optional<std::int64_t> whole = ParseInt64(value.ToText());
    if (!whole) tell("it is a whole number");
    return whole.value_or(0);
}

/// The low 32 bits, as the document's 32-bit fields take them.
std::int32_t Low32(std::int64_t value) {
    // Wraps instead of clamping: 4294967301 becomes 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

/// Reader B: only a text form of "true", in any case.
bool Flag(const Json& value, const Tell& tell = {}) {
    const std::string text = ToLower(value.ToText());
    if (!value.IsNull() && text != "true" && text != "false") tell("it is true or false");
    return text == "true";
}

std::vector<RankReward> Tiers(const Json& list, const Tell& tell) {
    std::vector<RankReward> tiers;
    for (const JsonMember& child : list.Children()) {
        const Tell at = tell.At(child.key);
        // Tiers stay in document order here; ParseGame sorts them afterwards.
        tiers.push_back({Low32(Whole(child.value["from"], at.At("from"))), Low32(Whole(child.value["to"], at.At("to"))),
                         Low32(Whole(child.value["count"], at.At("count")))});
    }
    return tiers;
}

GameConfig ParseGame(std::string_view id, const Json& node, const Tell& tell) {
    const bool arcade = IsArcade(id);
    GameConfig game;
    game.enabled = Flag(node["enabled"], tell.At("enabled"));
    // At least 1, because RunCurrency divides by it.
    game.per = std::max(1, Low32(Whole(node.AtPath("perRun/per"), tell.At("perRun/per"))));
    game.max = Low32(Whole(node.AtPath("perRun/max"), tell.At("perRun/max")));
    game.dailyCap =
        node.Has("dailyCap") ? Low32(Whole(node["dailyCap"], tell.At("dailyCap"))) : (arcade ? Unlimited : 0);
    game.rankKey = Low32(Whole(node["rankKey"], tell.At("rankKey")));
    if (node.Has("dailyPlays")) {
        const std::int64_t plays = Whole(node["dailyPlays"], tell.At("dailyPlays"));
        // Clamped while still 64-bit, so a huge number becomes 1000 instead of wrapping to
        // something small. 5000 is read as 1000 and -2 as 0, both noted.
        game.dailyPlays = static_cast<std::int32_t>(std::clamp<std::int64_t>(plays, 0, kMostDailyPlays));
        if (game.dailyPlays != plays) tell.At("dailyPlays")("it is read as " + std::to_string(game.dailyPlays));
    } else {
        game.dailyPlays = arcade ? kArcadeDailyPlays : kOtherDailyPlays;
    }
    // An arcade game has daily tiers only if the document lists them; other games keep those a new
    // GameConfig starts with.
    if (arcade) game.dailyRank.clear();
    if (node.Has("dailyRank")) game.dailyRank = Tiers(node["dailyRank"], tell.At("dailyRank"));
    game.rank = Tiers(node["rank"], tell.At("rank"));
    for (const JsonMember& child : node["goals"].Children()) {
        const Tell at = tell.At("goals").At(child.key);
        game.goals.push_back(
            {Whole(child.value["total"], at.At("total")), Low32(Whole(child.value["count"], at.At("count")))});
    }
    const auto byFrom = [](const RankReward& a, const RankReward& b) { return a.from < b.from; };
    // DailyReward takes the first tier that fits, so the order decides. The stable sort leaves
    // tiers with an equal `from` in document order.
    std::ranges::stable_sort(game.dailyRank, byFrom);
    std::ranges::stable_sort(game.rank, byFrom);
    std::ranges::stable_sort(game.goals, [](const Goal& a, const Goal& b) { return a.total < b.total; });
    return game;
}

/// Flappy pays a candy a point without limits; the derby pays through its rankings only.
void ApplyFixedPay(GameConfig& game, std::string_view id) {
    if (id == "flappy") {
        game.dailyCap = Unlimited;
        game.per = 1;
        game.max = Unlimited;
    } else if (id == "homerun") {
        game.dailyCap = 0;
        game.per = 1;
        game.max = 0;
    }
}

GameConfig Unstored(std::string_view id) {
    GameConfig game;
    if (IsArcade(id)) {
        game.per = 1;
        game.max = 0;
        game.dailyCap = Unlimited;
        game.dailyPlays = kArcadeDailyPlays;
        game.dailyRank.clear();
    }
    // GameOf applies this again, which is harmless as it only sets constants.
    ApplyFixedPay(game, id);
    return game;
}

}  // namespace

std::vector<RankReward> DefaultDailyRank() {
    // A `to` of 0 leaves the last tier open-ended: rank 27 gets 80, rank 150 gets 30.
    return {{1, 1, 240}, {2, 2, 150}, {3, 3, 100}, {4, 50, 80}, {51, 100, 45}, {101, 0, 30}};
}

Config Parse(const Json& document, std::vector<std::string>* problems) {
    Config config;
    // Anything but an object gives the default Config, with no problem noted.
    if (!document.IsObject()) return config;
    const Tell tell{problems};
    config.enabled = Flag(document["enabled"], tell.At("enabled"));
    config.eventId = document["eventId"].ToText();
    config.start = Whole(document["start"], tell.At("start"));
    config.end = Whole(document["end"], tell.At("end"));
    // Equal times pass without a note, but Active needs `start` below `end`, so such an event
    // never opens.
    if (config.start > 0 && config.end > 0 && config.end < config.start) tell.At("end")("it ends before it starts");
    config.currencyKey = Low32(Whole(document["currencyKey"], tell.At("currencyKey")));
    // The key is kept even when it is not allowed; Active then stays false for every game.
    if (document.Has("currencyKey") && !AllowedCurrency(config.currencyKey)) {
        tell.At("currencyKey")("the event pays in 2505 or 2508");
    }
    // Read only when present, so the default grace survives a document without it.
    if (document.Has("claimGraceDays")) {
        config.claimGraceDays = Low32(Whole(document["claimGraceDays"], tell.At("claimGraceDays")));
    }
    for (const JsonMember& child : document["games"].Children()) {
        const Tell at = tell.At("games").At(child.key);
        if (std::ranges::find(AllGames, child.key) == AllGames.end()) at("no such game");
        // An unknown game is noted but still stored, and a repeated key replaces the earlier
        // entry.
        config.games.insert_or_assign(child.key, ParseGame(child.key, child.value, at));
    }
    return config;
}

bool IsArcade(std::string_view game) {
    return MiniGameArcade::Is(game);
}

bool Ticketed(std::string_view game) {
    return game != "homerun";
}

bool AllowedCurrency(std::int32_t key) {
    return key == PumpkinCandy || key == OtherCurrency;
}

GameConfig GameOf(const Config& config, std::string_view game) {
    const auto found = config.games.find(game);
    GameConfig copy = found == config.games.end() ? Unstored(game) : found->second;
    ApplyFixedPay(copy, game);
    return copy;
}

bool Active(const Config& config, std::string_view game, std::int64_t nowMs) {
    // The window includes `start` and excludes `end`. The event and the game must both be enabled.
    return config.enabled && AllowedCurrency(config.currencyKey) && config.start > 0 && config.start < config.end &&
           config.start <= nowMs && nowMs < config.end && GameOf(config, game).enabled;
}

bool HasDaily(const Config& config, std::string_view game) {
    if (game == "homerun") return true;
    // Arcade games need at least one daily tier; games that are neither arcade nor the derby have
    // no daily ranking, whatever tiers they hold.
    return IsArcade(game) && !GameOf(config, game).dailyRank.empty();
}

std::int32_t DailyReward(std::int32_t rank, const std::vector<RankReward>& tiers) {
    if (rank < 1) return 0;
    for (const RankReward& tier : tiers) {
        // Both bounds are inclusive, and where tiers overlap the earlier one in the list wins.
        if (tier.from <= rank && (tier.to == 0 || rank <= tier.to)) return tier.count;
    }
    return 0;
}

std::string KstDay(std::int64_t utcMs) {
    return DateTime::FromUnixMs(utcMs + kKstOffsetMs).ToString("yyyyMMdd");
}

std::int64_t NextReset(std::int64_t utcMs) {
    // Rounds down to midnight in the shifted day, then adds 15 hours to reach the next one in UTC.
    // An input of 0 gives 54,000,000, which is 15:00 UTC. Exactly at a reset the answer is the
    // following day's. The division truncates toward zero, so this holds for shifted times of 0 or
    // more.
    return (utcMs + kKstOffsetMs) / kDayMs * kDayMs + kResetOffsetMs;
}

std::int32_t RunCurrency(const GameConfig& game, std::string_view gameId, std::int64_t score) {
    if (gameId == "homerun" || score <= 0) return 0;
    // Part units are dropped. With `per` 10 and `max` 50, a score of 347 pays 34 and 900 pays 50.
    // The daily cap is not applied here.
    const std::int64_t units = score / std::max(1, game.per);
    if (game.max >= Unlimited) return SaturatingCast<std::int32_t>(units);
    // A negative `max` counts as 0, which also keeps the clamp's bounds in order.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(units, 0, std::max(0, game.max)));
}

bool FlappyPlausible(std::int64_t score, std::int64_t distance, std::int64_t durationMs) {
    if (durationMs > kFlappyLongestMs || score < 0 || distance < 0 || durationMs < 0) return false;
    const double d = static_cast<double>(distance);
    // Distance is held to the fastest scroll plus one unit: 60 seconds allow 2213.5.
    if (d > static_cast<double>(durationMs) / 1000.0 * kFlappyFastest + 1.0) return false;
    // A distance of 2000 holds about 204.3 candies; the 15 percent slack makes the limit 234. A
    // distance of 0 allows only a score of 0.
    return static_cast<double>(score) <= std::floor(d * kFlappyCandiesPerUnit * kFlappySlack);
}

bool DerbyPlausible(std::int64_t score, std::int64_t balls, const std::vector<std::int64_t>& distances) {
    // Exactly DerbyBalls distances are needed, so a derby stopped early does not pass.
    if (balls != DerbyBalls || distances.size() != static_cast<std::size_t>(DerbyBalls)) return false;
    std::int64_t sum = 0;
    for (const std::int64_t distance : distances) {
        // Checked before adding, so the sum is built only from distances in range.
        if (distance < 0 || distance > DerbyBallMost) return false;
        sum += distance;
    }
    return sum == score;
}

}  // namespace vorlane::MiniGameEvent
