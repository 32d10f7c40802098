// Arena battles as the server sees them: it issues a token for each battle, remembers whom it is against and at what
// score, and settles the points of that battle once, from what it issued. A device says only whether it won.

#include <algorithm>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/arena/Arena.h"
#include "backend/protocol/Refusal.h"
#include "backend/protocol/Values.h"
#include "base/DateTime.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

using arena::kStartingScore;

constexpr std::int64_t kTokenLifeMs = 1'800'000;
constexpr std::size_t kTokenBytes = 16;
constexpr std::size_t kLongestProfile = 262'144;
/// The shortest time from a token to the end of its battle: the opponent's entry and the quickest win.
constexpr std::int64_t kShortestFightMs = 3'000;
/// The wins that one player can have settled within an hour, fighting without a pause.
constexpr std::int64_t kMostWinsPerHour = 60;
constexpr std::int64_t kHourMs = 3'600'000;
/// A win is believed only when the player's power is at least this share of his opponent's.
constexpr double kLeastPowerShare = 0.5;
/// The power that a character counts with while its save tells none: a new hero's.
constexpr std::int64_t kNewHeroPower = 10'000;

/// Where the arena remembers what it issued; no device reaches it.
Path Match(const std::string& token) {
    return Path("arena_matches") / token;
}

/// The opponent as the board knows him: his score document's id, his score and the power the server holds him to, or
/// none of them.
struct Opponent {
    std::string key;
    std::int64_t score = kStartingScore;
    std::int64_t power = 0;
    bool real = false;
};

Opponent FindOpponent(const Call& call, const std::string& enemyId) {
    Opponent opponent;
    if (!IsPlainKey(enemyId)) return opponent;
    const Query byPid{.filters = {{"pid", Query::Comparison::Equal, enemyId}}, .limit = 1};
    if (enemyId.starts_with(arena::kNpcPidPrefix)) {
        const Json npcs = call.services.documents.Find(Path("arena_npcs"), byPid);
        // An NPC's power is a figure for its card; how strong it fights is its profile's.
        if (npcs.Size() > 0) opponent.score = arena::ScoreOf(npcs[0]["fields"]);
        return opponent;
    }
    const Json found =
        call.services.documents.Find(arena::ArenaScores(arena::ServerOf(call.cid), call.caller.now), byPid);
    if (found.Size() == 0) return opponent;
    opponent.key = found[0]["id"].AsText();
    opponent.score = arena::ScoreOf(found[0]["fields"]);
    opponent.real = opponent.key != call.cid;
    if (opponent.real) opponent.power = std::max<std::int64_t>(0, arena::WholeOf(found[0]["fields"]["power"]));
    return opponent;
}

/// The power that the server holds the character to: that of its last accepted save, or a new hero's.
std::int64_t PowerOf(const Call& call) {
    const std::int64_t saved = SavedPower(call.services.tree, call.cid);
    return saved > 0 ? saved : kNewHeroPower;
}

/// The looks and snapshot that other players fight, as the player sent them; his name and power are the server's.
Json LooksOf(const Call& call) {
    Json looks = Json::Object({
        {"pid", BoardText(call.data["pid"])},
        {"nickname", ClaimedNickname(call)},
        {"power", PowerOf(call)},
        {"exp", std::max<std::int64_t>(0, arena::WholeOf(call.data["exp"]))},
        {"profileImage", BoardText(call.data["profileImage"])},
        {"profileSideImage", BoardText(call.data["profileSideImage"])},
        {"profileCostumeImage", BoardText(call.data["profileCostumeImage"])},
        {"equipmentTitleKey", arena::WholeOf(call.data["equipmentTitleKey"])},
        {"costume", arena::WholeOf(call.data["costume"])},
        {"wing", arena::WholeOf(call.data["wing"])},
        {"updatedAt", MakeTime(call.caller.now)},
    });
    if (const Json& profile = call.data["profile"]; profile.IsText() && profile.AsText().size() <= kLongestProfile) {
        looks.Set("profile", profile.AsText());
    }
    return looks;
}

Json Refused(const std::string& reason) {
    return Json::Object({{"ok", false}, {"reason", reason}});
}

/// Why a reported win cannot be believed, or empty: a battle shorter than any, wins faster than one player fights
/// them, or an opponent far stronger than the player's last accepted save.
std::string UnbelievableWin(const Call& call, const Json& match) {
    const std::int64_t now = call.caller.now;
    if (now - arena::WholeOf(match["at"]) < kShortestFightMs) return "too_soon";
    const Json pace = call.services.tree.Read(Path("arena_pace") / call.cid);
    if (now - arena::WholeOf(pace["lastWinAt"]) < kShortestFightMs) return "too_soon";
    const bool sameHour = arena::WholeOf(pace["hour"]) == now / kHourMs;
    if (sameHour && arena::WholeOf(pace["wins"]) >= kMostWinsPerHour) return "too_many";
    if (static_cast<double>(PowerOf(call)) <
        kLeastPowerShare * static_cast<double>(arena::WholeOf(match["enemyPower"]))) {
        return "unlikely";
    }
    return {};
}

/// Counts a believed win towards the player's pace.
void CountWin(const Call& call) {
    const std::int64_t now = call.caller.now;
    const Path node = Path("arena_pace") / call.cid;
    const Json pace = call.services.tree.Read(node);
    const bool sameHour = arena::WholeOf(pace["hour"]) == now / kHourMs;
    call.services.tree.Write(node, Json::Object({{"lastWinAt", now},
                                                 {"hour", now / kHourMs},
                                                 {"wins", (sameHour ? arena::WholeOf(pace["wins"]) : 0) + 1}}));
}

constexpr struct {
    std::int64_t place;
    int diamonds;
} kBestRankBands[] = {{1, 300}, {10, 100}, {100, 50}};

/// The diamonds of the best band that a 1-based place reaches; 0 outside them.
int BandDiamonds(std::int64_t place) {
    for (const auto& band : kBestRankBands) {
        if (place >= 1 && place <= band.place) return band.diamonds;
    }
    return 0;
}

/// A new best place of the week in a better band pays that band's diamonds, once.
Json BestRankReward(const Call& call, const std::string& season, std::int64_t place) {
    const Path best = Path("arena_best") / call.cid / season;
    const std::int64_t previous = arena::WholeOf(call.services.tree.Read(best));
    if (previous >= 1 && previous <= place) return {};
    call.services.tree.Write(best, place);
    const int diamonds = BandDiamonds(place);
    if (diamonds == 0 || (previous >= 1 && BandDiamonds(previous) >= diamonds)) return {};
    const std::string mailId = "arena_best_" + season + "_" + std::to_string(diamonds);
    if (!call.services.documents.Get(Path("mailbox") / call.cid / "mails" / mailId).IsNull()) return {};
    SendRewardMail(call.services, call.cid, mailId, "UI_Arena_BestRank_Title",
                   Json::Array({Json::Object({{"key", "2"}, {"count", diamonds}})}), call.caller.now);
    return Json::Object({{"dia", diamonds}, {"prevBest", previous}, {"newBest", place}});
}

/// The reward of the day's first win, from `config/arenaFirstWin` or 1,000 diamonds: mail lines, or none when off.
Json FirstWinLines(const Services& services) {
    const ArenaFirstWinTuning config = ReadArenaFirstWin(services.tree.Read(Path("config/arenaFirstWin")));
    if (!config.enabled.value_or(true)) return Json::Array();
    const std::vector<ArenaRewardLine> items = ArenaFirstWinItems(config);
    return arena::MailLines(&items);
}

/// The day's first won battle pays once a UTC day, by mail, and is logged where the operator audits it.
Json FirstWinReward(const Call& call) {
    const std::string day = DateTime::FromUnixMs(call.caller.now).ToString("yyyyMMdd");
    const Path logged = Path("arena_firstwin_log") / day / call.cid;
    if (!call.services.tree.Read(logged).IsNull()) return {};
    const Json lines = FirstWinLines(call.services);
    if (lines.Size() == 0) return {};
    Json summed = Json::Object();
    for (const Json& line : lines.Items()) {
        summed.Set(line["key"].AsText(), arena::WholeOf(summed[line["key"].AsText()]) + line["count"].AsInt64());
    }
    call.services.tree.Write(logged, Json::Object({{"t", call.caller.now}, {"items", summed}}));
    SendRewardMail(call.services, call.cid, "arena_firstwin_" + day, "UI_Arena_FirstWin_Title", lines, call.caller.now);
    return Json::Object({{"day", day}, {"items", lines}});
}

}  // namespace

Json StartArenaMatch(const Call& call) {
    arena::PayEndedSeasons(call.services, call.caller.now);
    const std::string enemyId = call.data["enemyId"].IsText() ? call.data["enemyId"].AsText() : std::string();
    const bool challenge = call.data["challenge"].IsBool() && call.data["challenge"].AsBool();
    const Opponent opponent = FindOpponent(call, enemyId);

    Json answer = Json::Object();
    if (challenge) {
        // Only a player on this week's board can be challenged; the limit is per opponent and day.
        if (!opponent.real) return Refused("no_opponent");
        const Path counted = Path("arena_challenges") / call.cid / arena::ChallengeDay(call.caller.now) / enemyId;
        const std::int64_t count = arena::WholeOf(call.services.tree.Read(counted));
        const int limit = arena::ChallengeLimit(call.services);
        if (count >= limit) {
            return Json::Object(
                {{"ok", false}, {"limited", true}, {"challengeCount", count}, {"challengeLimit", limit}});
        }
        call.services.tree.Write(counted, count + 1);
        answer.Set("challengeCount", count + 1);
        answer.Set("challengeLimit", limit);
    }

    const std::string token = SecureRandom::Hex(kTokenBytes);
    call.services.tree.Write(Match(token), Json::Object({{"cid", call.cid},
                                                         {"enemyId", enemyId},
                                                         {"enemyKey", opponent.key},
                                                         {"enemyScore", opponent.score},
                                                         {"enemyPower", opponent.power},
                                                         {"challenge", challenge},
                                                         {"season", arena::WeekSeason(call.caller.now)},
                                                         {"at", call.caller.now}}));
    answer.Set("ok", true);
    answer.Set("token", token);
    return answer;
}

Json SubmitArenaResult(const Call& call) {
    arena::PayEndedSeasons(call.services, call.caller.now);
    const std::string token = call.data["matchToken"].IsText() ? call.data["matchToken"].AsText() : std::string();
    if (!IsPlainKey(token)) return Refused("no_match");
    const Json match = call.services.tree.Read(Match(token));
    if (!match.IsObject() || match["cid"].AsText() != call.cid) return Refused("no_match");
    // A retry of a settled battle hears the same answer, and changes nothing.
    if (match["answer"].IsObject()) return match["answer"];
    if (call.caller.now - arena::WholeOf(match["at"]) > kTokenLifeMs) return Refused("expired");
    if (!call.data["isWin"].IsBool()) throw Refusal::Invalid("no_outcome");
    const bool won = call.data["isWin"].AsBool();
    if (won) {
        // A win that cannot be believed is settled as refused: the token is spent, and no point moves.
        if (const std::string reason = UnbelievableWin(call, match); !reason.empty()) {
            Json settled = match;
            settled.Set("answer", Refused(reason));
            call.services.tree.Write(Match(token), settled);
            return settled["answer"];
        }
        CountWin(call);
    }

    const int server = arena::ServerOf(call.cid);
    const std::string season = match["season"].AsText();
    const Path board = arena::Scores(server, std::string(arena::kBoard) + "_" + season);
    const Path mine = board / call.cid;
    const std::int64_t before = arena::ScoreOf(call.services.documents.Get(mine));
    const std::int64_t enemyScore = std::max<std::int64_t>(1, arena::WholeOf(match["enemyScore"]));
    const std::int64_t after = std::max<std::int64_t>(1, before + arena::EloDelta(before, enemyScore, won));

    Json entry = LooksOf(call);
    entry.Set("score", after);
    entry.Set("tie", 0);
    call.services.documents.Merge(mine, entry);

    if (const std::string enemyKey = match["enemyKey"].AsText(); !enemyKey.empty() && IsPlainKey(enemyKey)) {
        call.services.documents.Set(Path("arena_defense_log") / enemyKey / "records" / token,
                                    Json::Object({{"attackerNick", entry["nickname"]},
                                                  {"attackerPid", entry["pid"]},
                                                  {"attackerUid", call.cid},
                                                  {"defenderWin", !won},
                                                  {"at", MakeTime(call.caller.now)},
                                                  {"season", season},
                                                  {"defScoreDelta", 0}}));
    }

    const std::int64_t rank = arena::RankOf(call.services, server, call.caller.now, after);
    const std::string topic = "arena_rank_" + call.cid;
    call.services.tree.Write(
        Path("arena_push") / call.cid,
        Json::Object({{"topic", topic}, {"lang", BoardText(call.data["rankPushLang"])}, {"at", call.caller.now}}));

    Json answer = Json::Object(
        {{"ok", true}, {"score", after}, {"gained", after - before}, {"rank", rank}, {"rankPushTopic", topic}});
    if (Json best = BestRankReward(call, season, rank + 1); best.IsObject()) answer.Set("bestRankReward", best);
    if (won) {
        if (Json first = FirstWinReward(call); first.IsObject()) answer.Set("firstWin", first);
    }
    Json settled = match;
    settled.Set("answer", answer);
    call.services.tree.Write(Match(token), settled);
    return answer;
}

Json RefreshArenaProfile(const Call& call) {
    const Path mine = arena::ArenaScores(arena::ServerOf(call.cid), call.caller.now) / call.cid;
    const Json stored = call.services.documents.Get(mine);
    // The profile follows the player; the score stays the server's, and a player not on the board gets none.
    if (!stored.IsObject()) return Json::Object({{"ok", true}, {"updated", false}, {"reason", "not_ranked"}});
    call.services.documents.Merge(mine, LooksOf(call));
    return Json::Object({{"ok", true}, {"updated", true}});
}

Json GetArenaRewards(const Call& call) {
    arena::PayEndedSeasons(call.services, call.caller.now);
    return arena::RewardTable(call.services);
}

Json SeedArenaNpcs(const Call& call) {
    arena::SeedNpcs(call.services, call.caller.now);
    return Json::Object({{"ok", true}});
}

}  // namespace vorlane::backend
