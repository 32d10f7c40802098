#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// The mini-game event as the operators tune it in `config/minigames`, and the rules of a run's score and pay that the
/// device and the server both apply: one reading of the document, one day, one limit of each game.
namespace vorlane::MiniGameEvent {

inline constexpr std::array<std::string_view, 4> AllGames = {"flappy", "homerun", "treechop", "giftstack"};
inline constexpr std::int32_t PumpkinCandy = 2505;
inline constexpr std::int32_t OtherCurrency = 2508;
/// A `max` at or above this pays without a per-run limit.
inline constexpr std::int32_t Unlimited = 1000000;

struct RankReward {
    std::int32_t from = 0;
    std::int32_t to = 0;  ///< 0: no upper bound.
    std::int32_t count = 0;
};

struct Goal {
    std::int64_t total = 0;
    std::int32_t count = 0;
};

/// The daily table that applies when the document gives none.
std::vector<RankReward> DefaultDailyRank();

struct GameConfig {
    bool enabled = false;
    std::int32_t per = 20;
    std::int32_t max = 30;
    std::int32_t dailyCap = 300;
    std::int32_t dailyPlays = 3;
    std::int32_t rankKey = 0;
    std::vector<RankReward> rank;
    std::vector<RankReward> dailyRank = DefaultDailyRank();
    std::vector<Goal> goals;
};

struct Config {
    bool enabled = false;
    std::string eventId;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int32_t claimGraceDays = 7;
    std::int32_t currencyKey = PumpkinCandy;
    std::map<std::string, GameConfig, std::less<>> games;
};

/// Reads a document; a null one is the event off. Never throws: a value it cannot take reads as its fallback, and
/// `problems`, where given, gets a sentence for each, which the console refuses.
Config Parse(const Json& document, std::vector<std::string>* problems = nullptr);

bool IsArcade(std::string_view game);
bool Ticketed(std::string_view game);
bool AllowedCurrency(std::int32_t key);

/// The settings of one game, with the fixed pay of flappy and the derby written over the stored ones.
GameConfig GameOf(const Config& config, std::string_view game);
bool Active(const Config& config, std::string_view game, std::int64_t nowMs);
/// The game has a daily ranking: always the derby, an arcade game with daily tiers, never flappy.
bool HasDaily(const Config& config, std::string_view game);
/// The first tier that holds the rank pays; a rank below 1 pays nothing.
std::int32_t DailyReward(std::int32_t rank, const std::vector<RankReward>& tiers);

/// The calendar day in UTC+9 as "yyyyMMdd".
std::string KstDay(std::int64_t utcMs);
/// The next 00:00 UTC+9 after the time.
std::int64_t NextReset(std::int64_t utcMs);

/// The event currency a run of a game earns for its score, before the daily cap.
std::int32_t RunCurrency(const GameConfig& game, std::string_view gameId, std::int64_t score);

/// Flappy's score and distance must fit the time flown: the fastest scroll, and three candies a shortest gate spacing.
bool FlappyPlausible(std::int64_t score, std::int64_t distance, std::int64_t durationMs);

/// The derby's ten balls: each at most 160 m, or 480 m under the placards' multiplier.
inline constexpr std::int32_t DerbyBalls = 10;
inline constexpr std::int32_t DerbyBallMost = 480;
/// A derby's score is the sum of the distances of its ten balls, each within what one ball can fly.
bool DerbyPlausible(std::int64_t score, std::int64_t balls, const std::vector<std::int64_t>& distances);

}  // namespace vorlane::MiniGameEvent
