#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "game/app/server/ServerContext.h"
#include "game/modes/arcade/MiniGameRemote.h"

namespace vorlane {

/// The device's side of the mini-game runs: starts a run, submits its result and fetches the boards through the cloud
/// functions `miniStartRun`, `miniSubmitRun` and `miniGetBoard`. The server keeps tickets, caps and ranks and says what
/// a run earned; the device credits that. Signed out or offline, the ticketed games play locally as tests that pay
/// nothing. Every operation answers once, on the main thread, and never throws.
class MiniGameService {
public:
    /// One accepted play.
    struct Run {
        std::string runId;
        std::string game;
        std::string cid;
        std::string eventId;
        std::int32_t seed = 0;
        std::int64_t serverStart = 0;
        std::int64_t nextResetAt = 0;
        std::int32_t ticketsLeft = -1;  ///< -1: no count given.
        std::int32_t dailyPlays = 0;
        bool submitted = false;
        bool fake = false;     ///< A local test run.
        bool offline = false;  ///< A derby played without the server; never submitted.
        ServerContext::Snapshot context;
    };

    struct Result {
        std::int64_t best = 0;
        std::int64_t total = 0;
        std::int32_t rank = 0;
        std::int32_t currency = 0;
        std::int32_t dailyLeft = 0;
        std::int32_t dailyRank = 0;
        std::int32_t dailyReward = 0;
        std::int64_t dailyBest = 0;
        std::int64_t nextSettlementAt = 0;
        std::string dailyDate;
        bool saved = false;
        bool fake = false;
    };

    struct Entry {
        std::int32_t rank = 0;
        std::string nick;
        std::int64_t score = 0;
    };

    struct Board {
        std::vector<Entry> top;
        std::int64_t best = 0;
        std::int64_t total = 0;
        std::int32_t rank = 0;
        std::int32_t dailyLeft = 0;
        std::int32_t ticketsLeft = -1;
        std::int32_t dailyPlays = 0;
        std::int64_t nextResetAt = 0;
        std::int64_t nextSettlementAt = 0;
        std::optional<std::string> dailyDate;
        std::shared_ptr<Board> today;
        std::optional<Entry> yesterday;
        std::int32_t yesterdayCount = 0;
        bool yesterdayAwarded = false;
        std::vector<MiniGameRemote::RankReward> dailyRewards = MiniGameRemote::DefaultDailyRank();
    };

    using RunDone = std::function<void(std::shared_ptr<Run>)>;
    using ResultDone = std::function<void(const Result&)>;
    using BoardDone = std::function<void(std::shared_ptr<Board>)>;
    using CallDone = std::function<void(const Json*)>;

    static constexpr std::string_view TicketPrefix = "MiniGame_TEST_ONLY_FlappyTickets_";
    static constexpr float CallTimeoutSeconds = 15;

    static void Start(const std::string& game, RunDone done);
    /// Reports a finished run once; `done` always gets a result.
    static void Submit(const std::shared_ptr<Run>& run, std::int32_t score, std::int32_t durationMs, std::int32_t balls,
                       ResultDone done, std::int32_t distance = 0, std::optional<std::string> replay = {},
                       std::int32_t ticks = 0, std::vector<std::int32_t> ballDistances = {});
    static void GetBoard(const std::string& game, BoardDone done);

    static bool LocalMode(const std::string& game);
    static std::string Failure();
    static std::string Cid();
    static std::string KstDay(std::int64_t utcMs) { return MiniGameEvent::KstDay(utcMs); }
    static std::int64_t NextReset(std::int64_t utcMs) { return MiniGameEvent::NextReset(utcMs); }

    /// Calls a function with a 15-second time-out in real time; `done` gets the answer's map, or null.
    static void Call(const std::string& name, Json data, CallDone done);

    /// Reads a start answer and a board answer as the wire format gives them.
    static Run ReadRun(const Json& answer);
    static std::shared_ptr<Board> ReadBoard(const std::string& game, const Json& answer);
    /// The local boards are for one run of the app.
    static void ForgetLocalBoards();

private:
    static void Call(const std::string& name, Json data, CallDone done, CallDone late);
    static Result ReadResult(const Json& answer);
    static bool Credit(const std::shared_ptr<Run>& run, const Json& answer, Result& result);
    static void StartLocal(const std::string& game, RunDone done);
    static Result SubmitLocal(const std::shared_ptr<Run>& run, std::int32_t score, std::int32_t durationMs,
                              std::int32_t distance, const std::optional<std::string>& replay);
    static std::shared_ptr<Board> FakeBoard(const std::string& game);
};

}  // namespace vorlane
