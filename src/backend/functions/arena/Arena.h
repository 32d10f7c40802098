#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arcade/ArenaTuning.h"
#include "backend/protocol/Path.h"
#include "backend/services/Services.h"
#include "base/Json.h"

/// What the arena's functions share: its boards, seasons and rules. The server settles every point and reward of the
/// arena; a device only says whether its battle was won, and only for a battle that the server started.
namespace vorlane::backend::arena {

constexpr char kBoard[] = "pvp_arena_2";
constexpr int kStartingScore = 1000;
constexpr char kNpcPidPrefix[] = "NPC_";
constexpr char kPracticePrefix[] = "ARENA_PRACTICE_";

/// The week of the arena, Monday to Sunday in UTC, numbered within the year of its Monday: "2026W01".
std::string WeekSeason(std::int64_t utcMs);
/// The quarter of the other boards: "2026Q1".
std::string QuarterSeason(std::int64_t utcMs);
/// The first moment of the week after the one of `utcMs`.
std::int64_t NextWeekStartMs(std::int64_t utcMs);

/// 2 for a server-2 character, else 1.
int ServerOf(const std::string& cid);
/// A board's collection of score documents on one server.
Path Scores(int server, const std::string& seasonedBoard);
Path ArenaScores(int server, std::int64_t utcMs);

/// A score field as a whole number; 0 when it holds none.
std::int64_t WholeOf(const Json& value);
/// The arena score of a player, `kStartingScore` until he has one.
std::int64_t ScoreOf(const Json& scoreDocument);

/// The change of points after one battle.
int EloDelta(std::int64_t mine, std::int64_t theirs, bool won);

/// The number of entries ahead of a score: players above, and NPCs at or above.
std::int64_t RankOf(const Services& services, int server, std::int64_t utcMs, std::int64_t score);

/// The day of the challenge limit, in UTC+9.
std::string ChallengeDay(std::int64_t utcMs);
int ChallengeLimit(const Services& services);

/// Mail lines of a tier's items, keys as text; none for no tier.
Json MailLines(const std::vector<ArenaRewardLine>* items);

/// The operator's reward tiers, or the standing ones: {mode, ranks: [{from, to, items}]}.
Json RewardTable(const Services& services);

/// Pays the arena boards of weeks that have ended, once each.
void PayEndedSeasons(Services& services, std::int64_t now);

/// Writes the NPC opponents unless there are some.
void SeedNpcs(Services& services, std::int64_t now);

}  // namespace vorlane::backend::arena
