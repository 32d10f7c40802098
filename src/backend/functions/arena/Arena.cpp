// The arena's seasons, boards, points and standing rewards.

#include "backend/functions/arena/Arena.h"

#include <algorithm>
#include <cmath>

#include "arcade/ArenaTuning.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Values.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Strings.h"

namespace vorlane::backend::arena {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kWeekMs = 7 * kDayMs;
/// Boards are paid ten minutes after their week ends, once late results are in.
constexpr std::int64_t kPayoutDelayMs = 600'000;
constexpr std::int64_t kChallengeDayOffsetMs = 9 * 3'600'000;
// With a scale of 400, a player facing an opponent 400 points ahead is expected to win 1 time in
// 11. The factor of 32 bounds what one battle can move.
constexpr double kEloScale = 400;
constexpr double kEloFactor = 32;
constexpr int kDiamond = 2;
constexpr std::int64_t kPage = 1000;

Json Tier(int from, int to, int diamonds) {
    return Json::Object(
        {{"from", from}, {"to", to}, {"items", Json::Array({Json::Object({{"key", kDiamond}, {"count", diamonds}})})}});
}

// The bands include both ends and leave no gap between them: place 3 falls to 700 diamonds, place
// 4 to 500.
Json StandingTable() {
    return Json::Object({{"mode", "weekly"},
                         {"ranks", Json::Array({Tier(1, 1, 1000), Tier(2, 3, 700), Tier(4, 10, 500), Tier(11, 50, 300),
                                                Tier(51, 100, 200), Tier(101, 1'000'000, 100)})}});
}

// Walks the board from the highest score down and mails each character the items of his place.
// `mailId` must stay the same for every attempt at one payout, since a mail already stored under
// it is what keeps a character from being paid again.
void PayBoard(Services& services, int server, const std::string& season, const std::string& mailId,
              const std::string& title, std::int64_t now) {
    const Path scores = Scores(server, std::string(kBoard) + "_" + season);
    const ArenaRewardsTuning table = ReadArenaRewards(services.tree.Read(Path("config/arenaRewards")));
    const std::int64_t npcs = services.documents.Count(Path("arena_npcs"), {});
    Query page{.orderBy = "score", .descending = true, .limit = kPage};
    std::int64_t players = 0;
    while (true) {
        const Json found = services.documents.Find(scores, page);
        for (const Json& entry : found.Items()) {
            const std::string cid = entry["id"].AsText();
            const std::int64_t score = ScoreOf(entry["fields"]);
            // NPCs stand in the ranking too, and take their places.
            const std::int64_t npcsAbove = services.documents.Count(
                Path("arena_npcs"), {.filters = {{"score", Query::Comparison::GreaterOrEqual, score}}});
            // Counted before an entry can be skipped, so a character who gets no mail still holds
            // his place. The fifth player with two NPCs level or above stands at place 7. Players
            // with equal scores take successive places here, whereas RankOf gives them the same
            // number.
            ++players;
            const Json lines = MailLines(ArenaTierItems(table.ranks, players + std::min(npcs, npcsAbove)));
            const Path mail = Path("mailbox") / cid / "mails" / mailId;
            if (lines.Size() == 0 || !services.documents.Get(mail).IsNull() || !IsPlainKey(cid)) continue;
            SendRewardMail(services, cid, mailId, title, lines, now);
        }
        // A short page is the last one. On a board of exactly 2,000 entries a third, empty page
        // ends the loop here, before a last entry would be taken from an empty list.
        if (found.Size() < static_cast<std::size_t>(kPage)) break;
        const Json& last = found[found.Size() - 1];
        page.startAfter = Query::Cursor{last["id"].AsText(), last["fields"]};
    }
}

}  // namespace

// Year and number come from the Monday, not from the day itself, so a week that spans New Year
// keeps one name. Thursday 1 January 2026 goes back to Monday 29 December 2025, day 363, and (363
// - 1) / 7 + 1 gives "2025W52". The name is part of board paths and payout markers, so another
// format would no longer find the stored ones.
std::string WeekSeason(std::int64_t utcMs) {
    const DateTime day = DateTime::FromUnixMs(utcMs);
    // Turns the weekday number into days since Monday: 1 becomes 0, and 0 becomes 6.
    const int sinceMonday = (static_cast<int>(day.DayOfWeek()) + 6) % 7;
    const DateTime monday = day.AddDays(-sinceMonday);
    const int week = (monday.DayOfYear() - 1) / 7 + 1;
    return Format("{0}W{1}{2}", monday.Year(), week < 10 ? "0" : "", week);
}

std::string QuarterSeason(std::int64_t utcMs) {
    const DateTime day = DateTime::FromUnixMs(utcMs);
    // Whole-number division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
    return Format("{0}Q{1}", day.Year(), (day.Month() - 1) / 3 + 1);
}

std::int64_t NextWeekStartMs(std::int64_t utcMs) {
    const DateTime day = DateTime::FromUnixMs(utcMs);
    const int sinceMonday = (static_cast<int>(day.DayOfWeek()) + 6) % 7;
    // Adding a day and taking the remainder again keeps it from going negative for times before
    // 1970, where % alone would.
    const std::int64_t midnight = utcMs - (utcMs % kDayMs + kDayMs) % kDayMs;
    // On a Wednesday this goes back two days and on seven, to the Monday five days ahead. Exactly
    // at Monday 00:00 it gives the following Monday.
    return midnight - sinceMonday * kDayMs + kWeekMs;
}

// Only the end of the character id decides; an id without the suffix, even an empty one, counts as
// server 1.
int ServerOf(const std::string& cid) {
    return cid.ends_with("_s2") ? 2 : 1;
}

Path Scores(int server, const std::string& seasonedBoard) {
    return Path(server == 2 ? "servers/s2/leaderboards" : "leaderboards") / seasonedBoard / "scores";
}

Path ArenaScores(int server, std::int64_t utcMs) {
    return Scores(server, std::string(kBoard) + "_" + WeekSeason(utcMs));
}

std::int64_t WholeOf(const Json& value) {
    return value.IsNumber() ? value.AsInt64() : 0;
}

// A missing, non-numeric or below-1 score reads as 1,000. SubmitArenaResult therefore keeps the
// scores it stores at 1 or more, or a player who had lost down to 0 would jump back to the start.
std::int64_t ScoreOf(const Json& scoreDocument) {
    const std::int64_t score = WholeOf(scoreDocument["score"]);
    return score >= 1 ? score : kStartingScore;
}

// Between equal scores the expected share is 0.5, so a win gives 16 and a loss takes 16. Against
// an opponent 400 points higher it is 1/11: a win gives 29 and a loss takes 3. A win over a far
// weaker opponent can round to 0.
int EloDelta(std::int64_t mine, std::int64_t theirs, bool won) {
    const double expected =
        1 / (std::pow(10.0, (static_cast<double>(theirs) - static_cast<double>(mine)) / kEloScale) + 1);
    return static_cast<int>(std::nearbyint(((won ? 1 : 0) - expected) * kEloFactor));
}

// The result is zero-based, so callers that need a place add 1. Players on the same score are not
// counted, which also leaves out the player's own document, but an NPC on the same score goes
// ahead. Three higher players and one level NPC give 4, which is place 5.
std::int64_t RankOf(const Services& services, int server, std::int64_t utcMs, std::int64_t score) {
    const std::int64_t players = services.documents.Count(ArenaScores(server, utcMs),
                                                          {.filters = {{"score", Query::Comparison::Greater, score}}});
    const std::int64_t npcs = services.documents.Count(
        Path("arena_npcs"), {.filters = {{"score", Query::Comparison::GreaterOrEqual, score}}});
    return players + npcs;
}

std::string ChallengeDay(std::int64_t utcMs) {
    // The shift makes the date turn at 15:00 UTC: 15:30 UTC on 31 March already belongs to 1
    // April.
    return DateTime::FromUnixMs(utcMs + kChallengeDayOffsetMs).ToString("yyyyMMdd");
}

Json MailLines(const std::vector<ArenaRewardLine>* items) {
    Json lines = Json::Array();
    // A null list means that no tier covers the place. PayBoard and ClaimArenaDaily read the empty
    // array as nothing to send.
    if (!items) return lines;
    for (const auto& [key, count] : *items) {
        lines.Push(Json::Object({{"key", std::to_string(key)}, {"count", count}}));
    }
    return lines;
}

int ChallengeLimit(const Services& services) {
    return ReadArena(services.tree.Read(Path("config/arena"))).challengeLimit;
}

Json RewardTable(const Services& services) {
    const Json table = services.tree.Read(Path("config/arenaRewards"));
    return table.IsObject() && table["ranks"].IsArray() ? table : StandingTable();
}

void PayEndedSeasons(Services& services, std::int64_t now) {
    // Week and day are both reckoned from ten minutes ago. On Monday at 00:05 UTC `due` is still
    // Sunday, so `ended` names the week before the one just finished; from 00:10 it names the one
    // just finished.
    const std::int64_t due = now - kPayoutDelayMs;
    const std::string ended = WeekSeason(due - kWeekMs);
    const bool daily = ReadArenaRewards(services.tree.Read(Path("config/arenaRewards"))).daily;
    const std::string yesterday = DateTime::FromUnixMs(due - kDayMs).ToString("yyyyMMdd");
    for (const int server : {1, 2}) {
        const Path paid = Path("arena_payouts") / std::to_string(server);
        // The operator may trade the week's payout for the daily reward.
        const bool weeklyOff = ReadArenaDaily(services.tree.Read(Path("config/arenaDaily"))).weeklyOff;
        if (services.tree.Read(paid / ended).IsNull() && !weeklyOff) {
            // The marker goes in before the mails, so a later call skips this board. Under
            // `weeklyOff` no marker is written, and the week can still be paid if the switch
            // changes while it is the latest ended one.
            services.tree.Write(paid / ended, now);
            PayBoard(services, server, ended, "arena_week_" + ended, "UI_Arena_WeeklyReward_Title", now);
        }
        // Each day of a daily table pays the standing of the week's board as that day ended.
        if (daily && services.tree.Read(paid / ("d" + yesterday)).IsNull()) {
            services.tree.Write(paid / ("d" + yesterday), now);
            // The season is taken from yesterday: on a Monday the day to pay is Sunday, whose
            // scores are on last week's board.
            PayBoard(services, server, WeekSeason(due - kDayMs), "arena_daily_" + yesterday, "UI_ArenaDaily_Title",
                     now);
        }
    }
}

/// The NPCs stand in when no player fits, and fill the ranking of a young server. Their snapshots grow with their
/// scores, so that an opponent near a player's score is near his strength too.
void SeedNpcs(Services& services, std::int64_t now) {
    constexpr int kNpcs = 10;
    constexpr int kLowestScore = 850;
    constexpr int kScoreStep = 60;
    // A single stored NPC is enough to stop here, so a repeated call overwrites nothing and fills
    // no gaps.
    if (services.documents.Count(Path("arena_npcs"), {}) > 0) return;
    for (int i = 1; i <= kNpcs; ++i) {
        const std::string number = Format("{0}{1}", i < 10 ? "0" : "", i);
        const double level = i;
        const Json stats = Json::Object({{"1", 150 * level},
                                         {"2", 40 * level},
                                         {"3", 2500 * level},
                                         {"4", 400.0},
                                         {"11", 5 + level},
                                         {"12", 150.0},
                                         {"9", 1.0},
                                         {"7", 50 * level},
                                         {"5", 10 * level},
                                         {"6", 5.0},
                                         {"8", 2 * level},
                                         {"10", 3.0}});
        Json statLevels = Json::Array();
        for (int stat = 0; stat < 12; ++stat) statLevels.Push(i * 10);
        const Json profile = Json::Object({{"NickName", "Sentinel " + number},
                                           {"BestStage", 1010101 + i * 100},
                                           {"StatList", statLevels},
                                           {"SkillSet", Json::Object({{"0", Json::Array()}})},
                                           {"FinalStat", stats},
                                           {"BaseStat", stats}});
        // Scores run from 850 to 850 + 9 * 60 = 1,390, so a newcomer at 1,000 stands between the
        // third NPC at 970 and the fourth at 1,030. The `pid` must begin with `kNpcPidPrefix`:
        // FindOpponent picks this collection by that prefix and then searches by `pid`, not by
        // document id.
        services.documents.Set(Path("arena_npcs") / ("npc_" + number),
                               Json::Object({{"pid", std::string(kNpcPidPrefix) + number},
                                             {"nickname", "Sentinel " + number},
                                             {"score", kLowestScore + (i - 1) * kScoreStep},
                                             {"power", static_cast<std::int64_t>(20000 * level * level)},
                                             {"exp", 0},
                                             {"profileImage", ""},
                                             {"profileSideImage", ""},
                                             {"profileCostumeImage", "cha_skin_a_rank001"},
                                             {"equipmentTitleKey", 0},
                                             {"costume", 0},
                                             {"wing", 0},
                                             {"updatedAt", MakeTime(now)},
                                             {"profile", profile.Dump()}}));
    }
}

}  // namespace vorlane::backend::arena
