// A mini-game run as the server sees it: it issues the run and its seed and spends the day's ticket, then takes the
// run's result once, judges the score by the game's own rules and credits what that score earns. The call's word
// counts for nothing but the score that the evidence bears out.

#include <algorithm>

#include "arcade/MiniGameArcade.h"
#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/arcade/MiniGames.h"
#include "backend/protocol/Refusal.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

using namespace minigames;
namespace Event = MiniGameEvent;

// Thirty minutes from the stored start to the submission; a run that is exactly that old is still
// taken.
constexpr std::int64_t kRunLifeMs = 1'800'000;
// Gives 32 hex digits, within the 64 characters that IsPlainKey allows when the id comes back.
constexpr std::size_t kRunIdBytes = 16;
// Bounds the text of a replay before any of it is played back.
constexpr std::size_t kLongestReplay = 65'536;
constexpr std::int64_t kTopRows = 100;
constexpr std::size_t kLongestNick = 64;

// MiniSubmitRun gets the id from the call and must pass it through IsPlainKey before it comes
// here.
Path RunNode(const std::string& runId) {
    return Path("minigame_runs") / runId;
}

// The count of runs begun on one day. As the day is part of the path, a new day starts from a
// missing node, read as 0, and nothing has to be reset.
Path Tickets(const std::string& eventId, const std::string& game, const std::string& day, const std::string& cid) {
    return Path("minigame_tickets") / eventId / game / day / cid;
}

// The currency already credited for one day, which the daily cap is measured against.
// MiniSubmitRun uses the day the run began, MiniGetBoard the present day.
Path Paid(const std::string& eventId, const std::string& game, const std::string& day, const std::string& cid) {
    return Path("minigame_paid") / eventId / game / day / cid;
}

/// The game named by the call, which must be one of the four.
std::string GameOfCall(const Call& call) {
    const std::string game = call.data["game"].IsText() ? call.data["game"].AsText() : std::string();
    if (std::ranges::find(Event::AllGames, game) == Event::AllGames.end()) throw Refusal::Invalid("unknown_game");
    return game;
}

/// The running event of a game; its id must be usable as a path step and a mail id.
Event::Config OpenEvent(const Call& call, const std::string& game, std::int64_t grace) {
    Event::Config config = ReadConfig(call.services);
    // Within the grace the event is already over, so Active is asked about its last millisecond
    // instead, and the real time is tested separately. With end 1000 and grace 100, a call at 1050
    // is judged as at 999 and passes, and one at 1100 is closed. A grace of 0 closes the event
    // exactly at its end.
    if (!IsPlainKey(config.eventId) || !Event::Active(config, game, std::min(call.caller.now, config.end - 1)) ||
        call.caller.now >= config.end + grace || call.caller.now < config.start) {
        throw Refusal(ErrorCode::FailedPrecondition, "closed");
    }
    return config;
}

// The name shown on the boards comes from the stored profile, not from the call; it is empty when
// the profile has none.
std::string NicknameOf(const Call& call) {
    const Json profile = call.services.documents.Get(Path("user_profiles") / call.cid);
    std::string nick = profile["nickname"].IsText() ? profile["nickname"].AsText() : std::string();
    if (nick.size() > kLongestNick) nick.resize(kLongestNick);
    return nick;
}

// Lets numbers sent as text through as well. What is missing or unreadable becomes 0, so a
// submission without a score is judged as a score of 0.
std::int64_t Whole(const Json& value) {
    return value.IsNumber() ? value.AsInt64() : TuningWhole(value);
}

/// Judges the score by the game's own rules; an arcade score is what its replay gives, nothing else.
bool ScoreHolds(const std::string& game, const Json& run, std::int64_t score, std::int64_t durationMs,
                const Json& meta) {
    // The seed is the one that MiniStartRun stored, so the replay is played on the course that the
    // server issued.
    const std::int32_t seed = static_cast<std::int32_t>(run["seed"].AsInt64());
    if (MiniGameArcade::Is(game)) {
        const Json& replay = meta["replay"];
        if (!replay.IsText() || replay.AsText().size() > kLongestReplay) return false;
        const MiniGameArcade::ReplayResult result = MiniGameArcade::Replay(game, seed, replay.AsText());
        // The replay must give exactly the claimed score; a lower claim is refused just like a
        // higher one.
        return result.ok && result.score == score;
    }
    // There is no replay here: the call must repeat the issued seed, and the score only has to be
    // plausible for the distance and the duration.
    if (game == "flappy") {
        if (Whole(meta["seed"]) != seed) return false;
        return Event::FlappyPlausible(score, Whole(meta["distance"]), durationMs);
    }
    // A game that is neither an arcade one nor "flappy" is judged here, by the distances of its
    // balls. Fewer entries than DerbyBalls may be sent, but each must be a real number: text is
    // refused here, though Whole would parse it.
    const Json& sent = meta["distances"];
    if (!sent.IsArray() || sent.Size() > static_cast<std::size_t>(Event::DerbyBalls)) return false;
    std::vector<std::int64_t> distances;
    for (const Json& each : sent.Items()) {
        if (!each.IsNumber()) return false;
        distances.push_back(Whole(each));
    }
    return Event::DerbyPlausible(score, Whole(meta["balls"]), distances);
}

// Where one character stands on a board. Without a row there, the entry stays null and both
// numbers stay 0.
struct Standing {
    Json entry;  ///< {score, rank} or null.
    std::int64_t best = 0;
    std::int64_t rank = 0;
};

Standing StandingOn(const Services& services, const Path& board, const std::string& cid) {
    const Json mine = services.documents.Get(board / cid);
    Standing standing;
    if (!mine.IsObject()) return standing;
    standing.best = mine["score"].AsInt64();
    // RankOf counts the strictly better scores and adds one, so equal scores share a rank and the
    // character's own row does not push it down.
    standing.rank = RankOf(services, board, standing.best);
    standing.entry = Json::Object({{"score", standing.best}, {"rank", standing.rank}});
    return standing;
}

// The best rows of a board, ranked by the same rule as RankOf: scores of 50, 40, 40 and 30 get
// ranks 1, 2, 2 and 4.
Json TopOf(const Services& services, const Path& board) {
    const Json found = services.documents.Find(board, {.orderBy = "score", .descending = true, .limit = kTopRows});
    Json top = Json::Array();
    std::int64_t place = 0;
    // Below any score that MiniSubmitRun stores, since it refuses negative ones, so the first row
    // always gets rank 1.
    std::int64_t previous = -1;
    std::int64_t rank = 0;
    for (const Json& row : found.Items()) {
        const std::int64_t score = row["fields"]["score"].AsInt64();
        ++place;
        if (score != previous) rank = place;
        previous = score;
        top.Push(Json::Object({{"rank", rank}, {"nick", row["fields"]["nick"].ToText()}, {"score", score}}));
    }
    return top;
}

Json TierList(const std::vector<Event::RankReward>& tiers) {
    Json list = Json::Array();
    for (const Event::RankReward& tier : tiers) {
        list.Push(Json::Object({{"from", tier.from}, {"to", tier.to}, {"count", tier.count}}));
    }
    return list;
}

}  // namespace

// Spends the ticket when the run begins, so a run that is abandoned has still used it. The run
// node written here is what MiniSubmitRun later checks the call against.
Json MiniStartRun(const Call& call) {
    const std::string game = GameOfCall(call);
    // No grace for a start: only runs already begun may come in after the end.
    const Event::Config config = OpenEvent(call, game, 0);
    const Event::GameConfig settings = Event::GameOf(config, game);
    const std::int64_t now = call.caller.now;
    const std::string day = Event::KstDay(now);

    Json answer = Json::Object();
    if (Event::Ticketed(game)) {
        const Path used = Tickets(config.eventId, game, day, call.cid);
        const std::int64_t count = call.services.tree.Read(used).AsInt64();
        // With 3 daily plays and 2 used, this call stores 3 and reports 0 left; the next one is
        // refused before anything is written.
        if (count >= settings.dailyPlays) throw Refusal(ErrorCode::FailedPrecondition, "no_ticket");
        call.services.tree.Write(used, count + 1);
        answer.Set("ticketsLeft", settings.dailyPlays - count - 1);
    }

    const std::string runId = SecureRandom::Hex(kRunIdBytes);
    std::uint32_t bits = 0;
    // Packs four random bytes into one number, the first byte highest. The mask then clears the
    // top bit, so the seed is never negative and fits a signed 32-bit value: ff 00 00 01 becomes
    // 0x7f000001.
    for (const char byte : SecureRandom::Bytes(sizeof bits)) bits = bits << 8 | static_cast<std::uint8_t>(byte);
    const std::int32_t seed = static_cast<std::int32_t>(bits & 0x7fffffffu);
    call.services.tree.Write(RunNode(runId), Json::Object({{"cid", call.cid},
                                                           {"game", game},
                                                           {"eventId", config.eventId},
                                                           {"seed", seed},
                                                           {"start", now},
                                                           {"submitted", false}}));
    answer.Set("eventId", config.eventId);
    answer.Set("runId", runId);
    answer.Set("seed", seed);
    answer.Set("serverStart", now);
    answer.Set("dailyPlays", settings.dailyPlays);
    answer.Set("nextResetAt", Event::NextReset(now));
    return answer;
}

// Checks first and writes after: up to the marking of the run nothing is stored, so a refused call
// leaves the run, the boards and the day's tally as they were.
Json MiniSubmitRun(const Call& call) {
    const std::string game = GameOfCall(call);
    const std::string runId = call.data["runId"].IsText() ? call.data["runId"].AsText() : std::string();
    if (!IsPlainKey(runId)) throw Refusal::Invalid("no_run");
    const Json run = call.services.tree.Read(RunNode(runId));
    const std::int64_t now = call.caller.now;
    // A run of another character or another game gets the same answer as one that does not exist.
    if (!run.IsObject() || run["cid"].AsText() != call.cid || run["game"].AsText() != game) {
        throw Refusal::Invalid("no_run");
    }
    if (run["submitted"].AsBool()) throw Refusal(ErrorCode::FailedPrecondition, "submitted");
    if (now - run["start"].AsInt64() > kRunLifeMs) throw Refusal(ErrorCode::FailedPrecondition, "expired");
    // The grace lets a run that began before the event's end still be handed in. If the operator
    // has meanwhile set up another event, the id differs and the run is refused, because its score
    // belongs to the earlier event's boards.
    const Event::Config config = OpenEvent(call, game, kLateSubmitMs);
    if (run["eventId"].AsText() != config.eventId) throw Refusal(ErrorCode::FailedPrecondition, "closed");

    const std::int64_t score = Whole(call.data["score"]);
    const std::int64_t durationMs = Whole(call.data["durationMs"]);
    if (score < 0 || !ScoreHolds(game, run, score, durationMs, call.data["meta"])) {
        throw Refusal::Invalid("score_refused");
    }
    // The run is marked before anything is credited, so that sending it again stops at
    // "submitted". The copy keeps the fields from the start next to the new ones.
    Json spent = run;
    spent.Set("submitted", true);
    spent.Set("score", score);
    call.services.tree.Write(RunNode(runId), spent);

    const Event::GameConfig settings = Event::GameOf(config, game);
    // The day is the run's own: a run begun before midnight counts for the day its ticket was spent.
    const std::string day = Event::KstDay(run["start"].AsInt64());
    const Path paidNode = Paid(config.eventId, game, day, call.cid);
    const std::int64_t paid = call.services.tree.Read(paidNode).AsInt64();
    // What the cap still allows; clamped, as the cap may have been lowered below what was paid.
    // With a cap of 100, 80 paid and a run worth 50, the run gets 20 and "dailyLeft" becomes 0.
    const std::int64_t room = std::max<std::int64_t>(0, settings.dailyCap - paid);
    const std::int64_t currency = std::min<std::int64_t>(Event::RunCurrency(settings, game, score), room);
    // Only the day's tally is stored here; the answer carries the amount and its key.
    if (currency > 0) call.services.tree.Write(paidNode, paid + currency);

    const std::string nick = NicknameOf(call);
    const Path board = EventBoard(config.eventId, game);
    const Json before = call.services.documents.Get(board / call.cid);
    // The event board keeps two figures: the best single score, which sets the rank, and the sum
    // of the runs, which the settlement holds against the cumulative goals. With best 70 and total
    // 200, a run of 50 leaves 70 and makes 250. A first run starts from 0 for both.
    const std::int64_t best = std::max(score, before["score"].AsInt64());
    const std::int64_t total = before["total"].AsInt64() + score;
    call.services.documents.Set(board / call.cid,
                                Json::Object({{"nick", nick}, {"score", best}, {"total", total}, {"at", now}}));

    Json answer = Json::Object({{"ok", true},
                                {"best", best},
                                {"rank", RankOf(call.services, board, best)},
                                {"total", total},
                                {"currency", currency},
                                {"currencyKey", config.currencyKey},
                                {"dailyLeft", room - currency},
                                {"dailyDate", day},
                                {"nextSettlementAt", Event::NextReset(run["start"].AsInt64())}});
    // The day's board is separate and keeps the best score of that day only, with no total. It is
    // again the day the run began.
    if (Event::HasDaily(config, game)) {
        const Path today = DayBoard(config.eventId, game, day);
        const Json mine = call.services.documents.Get(today / call.cid);
        const std::int64_t dailyBest = std::max(score, mine["score"].AsInt64());
        call.services.documents.Set(today / call.cid,
                                    Json::Object({{"nick", nick}, {"score", dailyBest}, {"at", now}}));
        const std::int64_t dailyRank = RankOf(call.services, today, dailyBest);
        answer.Set("dailyBest", dailyBest);
        answer.Set("dailyRank", dailyRank);
        // What the present rank would pay; SettleDay works out the real reward from the board once
        // the day is over. The rank is capped because DailyReward takes 32 bits.
        answer.Set("dailyReward",
                   Event::DailyReward(static_cast<std::int32_t>(std::min<std::int64_t>(dailyRank, INT32_MAX)),
                                      settings.dailyRank));
    }
    return answer;
}

// Reads only, and asks for no running event: a usable event id is enough, so the boards can still
// be seen before the start and after the end.
Json MiniGetBoard(const Call& call) {
    const std::string game = GameOfCall(call);
    const Event::Config config = ReadConfig(call.services);
    if (!IsPlainKey(config.eventId)) throw Refusal(ErrorCode::FailedPrecondition, "closed");
    const Event::GameConfig settings = Event::GameOf(config, game);
    const std::int64_t now = call.caller.now;
    const std::string day = Event::KstDay(now);

    const Path board = EventBoard(config.eventId, game);
    const Standing me = StandingOn(call.services, board, call.cid);
    // StandingOn hands back score and rank only, so the row is read once more for its total.
    const Json mine = call.services.documents.Get(board / call.cid);
    const std::int64_t paid = call.services.tree.Read(Paid(config.eventId, game, day, call.cid)).AsInt64();
    Json answer = Json::Object({{"total", mine["total"].AsInt64()},
                                {"dailyLeft", std::max<std::int64_t>(0, settings.dailyCap - paid)},
                                {"dailyPlays", settings.dailyPlays},
                                {"nextResetAt", Event::NextReset(now)},
                                {"me", me.entry},
                                {"top", TopOf(call.services, board)}});
    if (Event::Ticketed(game)) {
        const std::int64_t used = call.services.tree.Read(Tickets(config.eventId, game, day, call.cid)).AsInt64();
        // Clamped for the case that the daily plays were lowered after tickets were used: 5 used
        // of 3 shows 0, not -2.
        answer.Set("ticketsLeft", std::max<std::int64_t>(0, settings.dailyPlays - used));
    }
    if (Event::HasDaily(config, game)) {
        const Path today = DayBoard(config.eventId, game, day);
        answer.Set("dailyDate", day);
        answer.Set("nextSettlementAt", Event::NextReset(now));
        answer.Set("dailyMe", StandingOn(call.services, today, call.cid).entry);
        answer.Set("dailyTop", TopOf(call.services, today));
        answer.Set("dailyRank", TierList(settings.dailyRank));
        // One day of milliseconds back gives the previous day's name, as UTC+9 has no clock
        // changes.
        const std::string yesterday = Event::KstDay(now - 86'400'000);
        const Json settled =
            call.services.tree.Read(Path("minigame_daily") / config.eventId / game / yesterday / call.cid);
        // SettleDay writes this result for each row of the day's board, rewarded or not. It is
        // therefore absent when the character had no score that day or the day is not settled yet.
        if (settled.IsObject()) answer.Set("yesterday", settled);
    }
    return answer;
}

}  // namespace vorlane::backend
