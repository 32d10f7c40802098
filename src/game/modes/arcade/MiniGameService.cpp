/*
 * Starts runs, submits their results and fetches boards, through cloud functions or, for ticketed
 * games while signed out or offline, against boards in memory and ticket counts in the
 * preferences. A run travels from Start to Submit with the server context it began in, and cloud
 * answers that arrive under another context are dropped. Call reduces each request to one answer
 * for `done`, null meaning failure. The local path goes through FakeBoard each time, which brings
 * tickets, day and rows up to date before anything reads them.
 */
#include "game/modes/arcade/MiniGameService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "arcade/MiniGameArcade.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "game/app/server/S2Guard.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/arcade/MiniGameAsyncPump.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

using Board = MiniGameService::Board;
using Entry = MiniGameService::Entry;

constexpr int kGeneratedRows = 100;
constexpr char kTestNick[] = "시험 기사 ";

std::map<std::string, std::shared_ptr<Board>>& LocalBoards() {
    static std::map<std::string, std::shared_ptr<Board>> boards;
    // A new run of the program state empties the boards, but the used tickets live in the
    // preferences: best and total start over while plays already taken stay taken.
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { boards.clear(); });
    return boards;
}

/// An answer's whole number: reals round half to even, numeric text is parsed, a flag is 1 or 0, anything else 0.
std::int64_t L(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    // 2.5 becomes 2 and 3.5 becomes 4; a real beyond the 64-bit range stops at its limit instead
    // of overflowing.
    if (value.IsDouble()) return SaturatingCast<std::int64_t>(RoundHalfEven(value.AsDouble()));
    if (value.IsBool()) return value.AsBool() ? 1 : 0;
    if (value.IsText()) {
        // Whole numbers are tried first because a double can't hold every integer above 2^53. Text
        // such as "12.5" falls through to the real parse and gives 12.
        if (const auto whole = ParseInt64(value.AsText())) return *whole;
        if (const auto real = ParseDouble(value.AsText())) return SaturatingCast<std::int64_t>(RoundHalfEven(*real));
    }
    return 0;
}

std::int32_t L32(const Json& value) {
    // Keeps the low 32 bits and doesn't saturate: 4294967297 becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(L(value))));
}

std::string Text(const Json& value) {
    return value.IsNull() ? std::string() : value.ToText();
}

std::int32_t FreshSeed() {
    return Random::Range(0, 0x7fffffff);
}

std::string FreshRunId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int digit = 0; digit < 32; ++digit) id.push_back(kDigits[Random::Range(0, 16)]);
    return id;
}

std::vector<Entry> Entries(const Json& list) {
    std::vector<Entry> entries;
    for (const Json& item : list.Items()) {
        // Entries that aren't objects are skipped; the others keep the order of the answer.
        if (!item.IsObject()) continue;
        entries.push_back({L32(item["rank"]), Text(item["nick"]), L(item["score"])});
    }
    return entries;
}

// ---- Local mode ----

std::string TicketKey(const std::string& game) {
    const std::string who = AuthHelper::IsLoggedIn() ? AuthHelper::CurrentUserId() : std::string("offline");
    std::string key(MiniGameService::TicketPrefix);
    // Flappy's key is the prefix and the user, while treechop's has "treechop_" between them, so
    // each game counts its own plays. All signed-out play shares the "offline" count.
    if (game != "flappy") key += game + "_";
    return key + who;
}

void FakeTickets(const std::string& game, Board& board, std::int64_t now) {
    const std::string key = TicketKey(game);
    // A stored count matters only when its day is today's, so yesterday's count reads as 0 and
    // nothing has to be reset at midnight. With 5 daily plays and 2 used, 3 are left; if the
    // configured number drops below the used count, the result is 0 and not negative.
    const int used =
        Preferences::GetString(key + "_day") == MiniGameService::KstDay(now) ? Preferences::GetInt(key) : 0;
    board.dailyPlays = MiniGameRemote::Game(game).dailyPlays;
    board.ticketsLeft = std::max(0, board.dailyPlays - used);
    board.nextResetAt = MiniGameService::NextReset(now);
}

void Renumber(std::vector<Entry>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<std::int32_t>(i + 1);
}

/// A hundred generated rows, with the player's own best placed among them when he has one.
void FakeArcadeRanks(const std::string& game, Board& board) {
    board.top.clear();
    for (int i = 1; i <= kGeneratedRows; ++i) {
        // Scores fall strictly from row to row: 615 down to 120 for treechop, 129 down to 30 for
        // the others. The rows are built afresh on each call, so an earlier insertion of the
        // player can't appear twice.
        const std::int64_t score = game == "treechop" ? 620 - 5 * i : 130 - i;
        board.top.push_back({i, kTestNick + std::to_string(i), score});
    }
    // On entry the rank only tells whether the player has a result; his real place is worked out
    // again below.
    if (board.rank < 1) {
        board.rank = 0;
        return;
    }
    // Only strictly higher scores count, so the player goes above an equal row. With the 129 to 30
    // rows and a best of 127, two rows are above: he takes rank 3 and the generated 127 moves to
    // fourth.
    const auto above = std::ranges::count_if(board.top, [&](const Entry& row) { return row.score > board.best; });
    board.top.insert(board.top.begin() + above, {0, UIMiniGameHub::Text("LIVE_ME", "나"), board.best});
    board.rank = static_cast<std::int32_t>(above + 1);
    Renumber(board.top);
    // The insertion made 101 rows. When the player's best is below them all, his own row is the
    // one removed, yet `board.rank` still says 101.
    if (board.top.size() > static_cast<std::size_t>(kGeneratedRows)) board.top.pop_back();
}

void RollDay(const std::string& game, Board& board, std::int64_t now) {
    const std::string today = MiniGameService::KstDay(now);
    // On a fresh board the date is unset, so this branch also makes the first `today`; there is
    // then no earlier result to carry over.
    if (board.dailyDate != today) {
        board.yesterday.reset();
        if (board.today && board.today->rank > 0) board.yesterday = Entry{board.today->rank, {}, board.today->best};
        board.yesterdayAwarded = board.yesterday.has_value();
        // Priced with the tiers held while that day ran; the current ones are loaded only after
        // the rollover.
        board.yesterdayCount =
            board.yesterday ? MiniGameRemote::DailyReward(board.yesterday->rank, &board.dailyRewards) : 0;
        board.today = std::make_shared<Board>();
        board.dailyDate = today;
    }
    board.dailyRewards = MiniGameRemote::Game(game).dailyRank;
    board.nextSettlementAt = MiniGameService::NextReset(now);
}

}  // namespace

// ---- Common ----

bool MiniGameService::LocalMode(const std::string& game) {
    // A game without tickets doesn't use the local boards: when it can't reach the server, Start
    // gives it an offline run instead.
    return MiniGameRemote::Ticketed(game) && (!AuthHelper::IsLoggedIn() || !Device::IsOnline());
}

std::string MiniGameService::Failure() {
    return UiText::Get("UI_MG_FAIL", "기록 저장 실패 · 재화가 지급되지 않았습니다.",
                       "기록 저장 실패 · 재화가 지급되지 않았습니다.");
}

std::string MiniGameService::Cid() {
    if (!AuthHelper::IsLoggedIn()) return {};
    return S2Guard::ProfileKey(AuthHelper::CurrentUserId());
}

void MiniGameService::Call(const std::string& name, Json data, CallDone done) {
    Call(name, std::move(data), std::move(done), {});
}

void MiniGameService::Call(const std::string& name, Json data, CallDone done, CallDone late) {
    if (!AuthHelper::IsLoggedIn()) {
        // Signed out, `done` runs before Call returns, so a caller must have its state ready
        // beforehand.
        done(nullptr);
        return;
    }
    // One answer reaches `done`: the function's or the time-out's, whichever comes first. A good answer that comes
    // after the time-out still goes to `late`.
    const auto finished = std::make_shared<bool>(false);
    // Returns whether this call delivered the answer. The flag is set before `done` runs, so a
    // callback that throws still counts as served and isn't called again by the time-out.
    const auto finish = [finished, done](const Json* answer) {
        if (std::exchange(*finished, true)) return false;
        try {
            done(answer);
        } catch (const std::exception& error) {
            Debug::LogError("[미니게임] " + std::string(error.what()));
        }
        return true;
    };
    // Armed before the request goes out. The timer can't be cancelled, so after a timely answer it
    // still fires, finds the flag set and does nothing.
    MiniGameAsyncPump::After(CallTimeoutSeconds, [finish] { finish(nullptr); });
    try {
        Cloud::Functions().Call(name, S2Guard::TagCid(std::move(data)), [finish, late](const CloudResult& answer) {
            const bool good = answer.Ok() && answer.value.IsObject();
            // `finish` has to run first: only when it returns false did the time-out win, and only
            // then may a good answer go to `late`. A bad answer after the time-out is dropped.
            if (finish(good ? &answer.value : nullptr) || !good || !late) return;
            try {
                late(&answer.value);
            } catch (const std::exception& error) {
                Debug::LogError("[미니게임] " + std::string(error.what()));
            }
        });
    } catch (const std::exception&) {
        // A throw while sending is reported as a failure at once instead of leaving the caller to
        // wait for the time-out.
        finish(nullptr);
    }
}

MiniGameService::Run MiniGameService::ReadRun(const Json& answer) {
    Run run;
    run.eventId = Text(answer["eventId"]);
    run.runId = Text(answer["runId"]);
    run.seed = L32(answer["seed"]);
    run.serverStart = L(answer["serverStart"]);
    // -1 marks an answer that says nothing about tickets, as opposed to 0 for none left.
    run.ticketsLeft = answer.Has("ticketsLeft") ? L32(answer["ticketsLeft"]) : -1;
    run.dailyPlays = L32(answer["dailyPlays"]);
    run.nextResetAt = L(answer["nextResetAt"]);
    return run;
}

MiniGameService::Result MiniGameService::ReadResult(const Json& answer) {
    Result result;
    result.best = L(answer["best"]);
    result.rank = L32(answer["rank"]);
    result.total = L(answer["total"]);
    result.currency = L32(answer["currency"]);
    result.dailyLeft = L32(answer["dailyLeft"]);
    result.dailyBest = L(answer["dailyBest"]);
    result.dailyRank = L32(answer["dailyRank"]);
    result.dailyReward = L32(answer["dailyReward"]);
    result.dailyDate = Text(answer["dailyDate"]);
    result.nextSettlementAt = L(answer["nextSettlementAt"]);
    return result;
}

std::shared_ptr<Board> MiniGameService::ReadBoard(const std::string& game, const Json& answer) {
    auto board = std::make_shared<Board>();
    board->total = L(answer["total"]);
    board->dailyLeft = L32(answer["dailyLeft"]);
    board->ticketsLeft = answer.Has("ticketsLeft") ? L32(answer["ticketsLeft"]) : -1;
    board->dailyPlays = L32(answer["dailyPlays"]);
    board->nextResetAt = L(answer["nextResetAt"]);
    if (const Json& me = answer["me"]; me.IsObject()) {
        board->best = L(me["score"]);
        board->rank = L32(me["rank"]);
    }
    board->top = Entries(answer["top"]);
    // Without a daily date the daily part is skipped and `today` stays null, which callers must
    // expect. Homerun is read on regardless, so its board has a `today` even when the date is
    // missing.
    if (answer["dailyDate"].IsNull() && game != "homerun") return board;

    board->dailyDate = Text(answer["dailyDate"]);
    board->nextSettlementAt = L(answer["nextSettlementAt"]);
    board->today = std::make_shared<Board>();
    if (const Json& me = answer["dailyMe"]; me.IsObject()) {
        board->today->best = L(me["score"]);
        board->today->rank = L32(me["rank"]);
    }
    board->today->top = Entries(answer["dailyTop"]);
    if (const Json& tiers = answer["dailyRank"]; tiers.IsArray()) {
        // The tiers are replaced only when the answer brings an array; otherwise those a new Board
        // starts with stay.
        board->dailyRewards.clear();
        for (const Json& tier : tiers.Items()) {
            // A tier that is not a map makes the whole answer unusable.
            if (!tier.IsObject()) return nullptr;
            board->dailyRewards.push_back({L32(tier["from"]), L32(tier["to"]), L32(tier["count"])});
        }
    }
    if (const Json& yesterday = answer["yesterday"]; yesterday.IsObject()) {
        board->yesterday = Entry{L32(yesterday["rank"]), {}, L(yesterday["score"])};
        board->yesterdayCount = L32(yesterday["count"]);
        // Only a real true counts here, unlike in L, where 1 or numeric text would pass as a
        // number.
        board->yesterdayAwarded = yesterday["awarded"].IsBool() && yesterday["awarded"].AsBool();
    }
    return board;
}

void MiniGameService::ForgetLocalBoards() {
    LocalBoards().clear();
}

// ---- Start ----

void MiniGameService::Start(const std::string& game, RunDone done) {
    if (LocalMode(game)) return StartLocal(game, std::move(done));
    const std::string cid = Cid();
    const ServerContext::Snapshot context = ServerContext::Capture();
    Call("miniStartRun", Json::Object({{"game", game}}), [game, cid, context, done](const Json* answer) {
        // The context was captured before the call, so a change while waiting ends in null instead
        // of a run tied to the wrong one.
        if (!context.StillCurrent()) return done(nullptr);
        if (answer) {
            auto run = std::make_shared<Run>(ReadRun(*answer));
            run->game = game;
            run->cid = cid;
            run->context = context;
            return done(run);
        }
        // A ticketed game gets no run when the server doesn't answer. Any other game can still be
        // played with a seed made here, but its run is marked offline and Submit sends nothing for
        // it.
        if (MiniGameRemote::Ticketed(game)) return done(nullptr);
        auto run = std::make_shared<Run>();
        run->game = game;
        run->eventId = MiniGameRemote::Current().eventId;
        run->cid = cid;
        run->context = context;
        run->offline = true;
        run->seed = FreshSeed();
        run->serverStart = MiniGameRemote::NowMs();
        done(run);
    });
}

void MiniGameService::StartLocal(const std::string& game, RunDone done) {
    const std::int64_t now = MiniGameRemote::NowMs();
    const std::shared_ptr<Board> board = FakeBoard(game);
    FakeTickets(game, *board, now);
    if (board->ticketsLeft <= 0) return done(nullptr);
    const std::string key = TicketKey(game);
    Preferences::SetString(key + "_day", KstDay(now));
    // The plays used so far plus this one: 5 daily plays with 3 left store 3. The day is written
    // along with it, because FakeTickets ignores a count that belongs to another day.
    Preferences::SetInt(key, board->dailyPlays - board->ticketsLeft + 1);
    // Flushed before the run is handed out, so the play stays spent even if the run is abandoned.
    Preferences::Flush();
    // Reads the count back, so the run reports the tickets left after this play.
    FakeTickets(game, *board, now);

    auto run = std::make_shared<Run>();
    run->runId = FreshRunId();
    run->game = game;
    run->cid = Cid();
    run->eventId = MiniGameRemote::Current().eventId;
    run->seed = FreshSeed();
    run->serverStart = now;
    run->ticketsLeft = board->ticketsLeft;
    run->dailyPlays = board->dailyPlays;
    run->nextResetAt = board->nextResetAt;
    // Makes Submit settle the run through SubmitLocal instead of the cloud function.
    run->fake = true;
    run->context = ServerContext::Capture();
    done(run);
}

// ---- Submit ----

void MiniGameService::Submit(const std::shared_ptr<Run>& run, std::int32_t score, std::int32_t durationMs,
                             std::int32_t balls, ResultDone done, std::int32_t distance,
                             std::optional<std::string> replay, std::int32_t ticks,
                             std::vector<std::int32_t> ballDistances) {
    if (!run || run->submitted) return done(Result{});
    // Set before anything can fail, so a run is submitted at most once: a second attempt gets an
    // empty result even when the first one went wrong.
    run->submitted = true;
    if (run->offline) return done(Result{});
    const bool arcade = MiniGameArcade::Is(run->game);
    // Arcade time follows from the ticks at 60 a second, whatever duration was passed in: 90 ticks
    // are 1500 ms. The 64-bit product is needed because `ticks * 1000` would leave the 32-bit
    // range above about 2.1 million ticks.
    if (arcade) durationMs = static_cast<std::int32_t>(std::int64_t{ticks} * 1000 / 60);
    if (run->fake) return done(SubmitLocal(run, score, durationMs, distance, replay));
    if (!run->context.StillCurrent()) return done(Result{});

    Json meta = Json::Object();
    if (run->game == "flappy") {
        meta = Json::Object({{"distance", distance}, {"seed", run->seed}});
    } else if (arcade) {
        meta = Json::Object({{"seed", run->seed}, {"replay", replay ? Json(*replay) : Json()}, {"ticks", ticks}});
    } else {
        // The derby's score is the sum of its balls: the server holds each to what one ball can fly.
        Json distances = Json::Array();
        for (const std::int32_t each : ballDistances) distances.Push(Json(each));
        meta = Json::Object({{"balls", balls}, {"distances", std::move(distances)}});
    }
    Json data = Json::Object(
        {{"game", run->game}, {"runId", run->runId}, {"score", score}, {"durationMs", durationMs}, {"meta", meta}});

    Call(
        "miniSubmitRun", std::move(data),
        [run, done](const Json* answer) {
            // The context is checked before Credit, so a payout isn't added to the materials of
            // another context.
            if (!answer || !run->context.StillCurrent()) return done(Result{});
            Result result = ReadResult(*answer);
            result.saved = Credit(run, *answer, result);
            done(result);
        },
        // The server kept the run and its payout although the answer came too late for the result card: the currency
        // is still the player's, once.
        [run](const Json* answer) {
            if (!run->context.StillCurrent()) return;
            Result result = ReadResult(*answer);
            Credit(run, *answer, result);
        });
}

bool MiniGameService::Credit(const std::shared_ptr<Run>& run, const Json& answer, Result& result) {
    if (run->game == "homerun") {
        // Homerun pays nothing through this path: the amount is cleared from the result and the
        // run counts as saved.
        result.currency = 0;
        return true;
    }
    if (result.currency <= 0) return true;
    const std::int32_t answered = answer.Has("currencyKey") ? L32(answer["currencyKey"]) : 0;
    // A missing key reads as 0. A key that AllowedCurrency turns down gives way to the currency
    // configured for the event.
    const std::int32_t key =
        MiniGameRemote::AllowedCurrency(answered) ? answered : MiniGameRemote::Current().currencyKey;
    const Tables::Material* row = Tables::Material::Get(key);
    const Ref<AccountManager> account = AccountManager::Existing();
    const Ref<LocalDataManager> store = LocalDataManager::Existing();
    if (!row || !account || !store) {
        Debug::LogError("[미니게임] 재료 저장 실패: 호박 사탕 테이블 또는 저장기가 없습니다.");
        return false;
    }
    // An exception becomes false, so Submit can still hand over the result, marked as not saved.
    try {
        account->AddMaterial(row, result.currency);
        store->SaveMaterials();
    } catch (const std::exception& error) {
        Debug::LogError("[미니게임] 재료 저장 실패: " + std::string(error.what()));
        return false;
    }
    return true;
}

MiniGameService::Result MiniGameService::SubmitLocal(const std::shared_ptr<Run>& run, std::int32_t score,
                                                     std::int32_t durationMs, std::int32_t distance,
                                                     const std::optional<std::string>& replay) {
    const std::shared_ptr<Board> board = FakeBoard(run->game);
    const bool arcade = MiniGameArcade::Is(run->game);
    Result result;
    result.fake = true;
    std::int32_t currency = 0;
    if (run->game == "flappy") {
        // An implausible score returns here, before the board is touched, so best and total stay
        // as they were.
        if (!MiniGameEvent::FlappyPlausible(score, distance, durationMs)) return result;
        currency = score;
    } else if (arcade) {
        // The run is played again from its seed and recorded input, and the claimed score has to
        // match exactly. A run without a replay is checked as one with empty input.
        const auto replayed = MiniGameArcade::Replay(run->game, run->seed, replay.value_or(std::string()));
        if (!replayed.ok || replayed.score != score) return result;
        const MiniGameRemote::GameConfig game = MiniGameRemote::Game(run->game);
        // With 20 points per unit, 150 points give 7, limited to the game's maximum. The inner max
        // keeps a configured 0 from causing a division by zero. The amount is only reported: this
        // path doesn't call Credit.
        currency = std::min(game.max, score / std::max(1, game.per));
    }

    board->best = std::max<std::int64_t>(board->best, score);
    board->total += score;
    // For arcade games this 1 only marks that a result exists; FakeArcadeRanks below replaces it
    // with the real place, for which `best` must already be updated. Flappy keeps the 1.
    board->rank = 1;
    const bool daily = arcade && MiniGameRemote::HasDaily(run->game) && board->today;
    if (daily) {
        board->today->best = std::max<std::int64_t>(board->today->best, score);
        board->today->rank = 1;
        FakeArcadeRanks(run->game, *board->today);
    }
    if (arcade) FakeArcadeRanks(run->game, *board);

    result.saved = true;
    result.best = board->best;
    result.rank = board->rank;
    result.total = board->total;
    result.dailyLeft = board->dailyLeft;
    result.dailyDate = board->dailyDate.value_or(std::string());
    result.nextSettlementAt = board->nextSettlementAt;
    result.currency = currency;
    if (board->today) {
        result.dailyBest = board->today->best;
        result.dailyRank = board->today->rank;
        result.dailyReward = MiniGameRemote::DailyReward(board->today->rank, &board->dailyRewards);
    }
    return result;
}

// ---- Boards ----

void MiniGameService::GetBoard(const std::string& game, BoardDone done) {
    if (LocalMode(game)) return done(FakeBoard(game));
    const ServerContext::Snapshot context = ServerContext::Capture();
    Call("miniGetBoard", Json::Object({{"game", game}}), [game, context, done](const Json* answer) {
        if (!answer || !context.StillCurrent()) return done(nullptr);
        // ReadBoard can return null as well, so `done` must handle null even after an answer has
        // arrived.
        done(ReadBoard(game, *answer));
    });
}

std::shared_ptr<Board> MiniGameService::FakeBoard(const std::string& game) {
    // A change of event or account leads to a blank board, while the old one stays in the map
    // under its own key.
    const std::string key = MiniGameRemote::Current().eventId + ":" + Cid() + ":" + game;
    // A reference into the map, so assigning the new board below also stores it.
    std::shared_ptr<Board>& board = LocalBoards()[key];
    if (!board) {
        board = std::make_shared<Board>();
        board->dailyLeft = game == "flappy" ? -1 : MiniGameRemote::Game(game).dailyCap;
    }
    const std::int64_t now = MiniGameRemote::NowMs();
    // Runs on each request, not just for a new board, so a board kept in memory follows a change
    // of day or of the configured plays.
    FakeTickets(game, *board, now);
    if (MiniGameArcade::Is(game)) {
        if (MiniGameRemote::HasDaily(game)) {
            // Has to come first: it makes the `today` board that the next line dereferences.
            RollDay(game, *board, now);
            FakeArcadeRanks(game, *board->today);
        }
        FakeArcadeRanks(game, *board);
    } else if (game == "flappy") {
        board->top.clear();
        // Scores run from 397 down to 100. Unlike in the arcade games, the player's own row isn't
        // placed among them.
        for (int i = 1; i <= kGeneratedRows; ++i) board->top.push_back({i, kTestNick + std::to_string(i), 400 - 3 * i});
    }
    return board;
}

}  // namespace vorlane
