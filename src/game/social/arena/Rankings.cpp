// Leaderboards, their rewards, and the arena.

#include "engine/Errors.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/CoinBoost.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace actions;

namespace {

// What follows it is a dungeon's number, counted from 1. "DUNGEON_SUM" begins with it too, so code
// that cuts the number off has to deal with that board first.
constexpr std::string_view kDungeonBoardPrefix = "DUNGEON_";
/// The boards with a rank reward. Their reward types count up from the first.
constexpr std::string_view kRewardBoards[] = {"POWER", "STAGE", "DUNGEON_1", "DUNGEON_2", "DUNGEON_3", "DUNGEON_4"};
// Added to a board's place in kRewardBoards: "STAGE" at place 1 is type 3, "DUNGEON_4" at place 5
// is type 7. Reordering the boards therefore changes their types, and 0 stays free to mean no
// reward.
constexpr int kFirstRankType = 2;

// A lost battle pays as well. Both sums pass through CoinBoost::ArenaCoin before they are granted.
constexpr int kArenaWinCoins = 200;
constexpr int kArenaLossCoins = 100;
/// Season 1 is the first quarter of this year.
constexpr int kFirstSeasonYear = 2026;
constexpr int kQuartersPerYear = 4;

// "world" and "STAGE" make "world_STAGE".
std::string BoardName(const std::string& category, const std::string& boardId) {
    return category + "_" + boardId;
}

// Negative entries count as zero, and the sum is kept in 64 bits so that many large values cannot
// overflow an int: {3, -1, 4} gives 7.
std::int64_t SumOfPositive(const std::vector<int>& values) {
    std::int64_t sum = 0;
    for (const int value : values) sum += std::max(0, value);
    return sum;
}

/// A score that an account has before it has done anything would only crowd the board.
bool IsWorthSubmitting(const std::string& boardId, std::int64_t score) {
    if (boardId == "STAGE") return score >= kFirstStage;
    if (boardId == "POWER" || boardId == "LEVEL" || boardId == "DUNGEON_SUM") return score > 0;
    // Other boards, a single dungeon's among them, take any score, zero included.
    return true;
}

/// What orders equal scores.
std::int64_t TieValue(const std::string& boardId) {
    const std::vector<int>& topFloorClears = Account().DungeonTopFloorClearCount;
    // Tested before the prefix, which this id shares: "SUM" is no number, so the branch below
    // would give 0.
    if (boardId == "DUNGEON_SUM") return SumOfPositive(topFloorClears);
    if (boardId.starts_with(kDungeonBoardPrefix)) {
        // "DUNGEON_3" reads entry 2 of the list. A rest that is no number becomes 0 and is
        // answered with 0, so the index is never negative.
        const int dungeon = ParseInt(boardId.substr(kDungeonBoardPrefix.size())).value_or(0);
        return dungeon >= 1 ? ValueAt(topFloorClears, dungeon - 1) : 0;
    }
    if (boardId == "STAGE" || boardId == "LEVEL") return std::max<std::int64_t>(0, PlayerControl::LastTeamPower());
    // Equal scores on the remaining boards, "POWER" for one, get no order from this value.
    return 0;
}

// The key holds the board's id without its category, so one id has one mark, whichever category
// asks.
std::string RewardTakenKey(const std::string& boardId) {
    return "Local_RankReward_" + boardId;
}

/// The number of a season such as "2026Q3"; 1 for any other text.
int SeasonNumber(std::string_view season) {
    const std::size_t mark = season.find('Q');
    if (mark == std::string_view::npos) return 1;

    const std::optional<int> year = ParseInt(season.substr(0, mark));
    const std::optional<int> quarter = ParseInt(season.substr(mark + 1));
    // "2026Q3" gives 0 * 4 + 3 = 3 and "2027Q1" gives 1 * 4 + 1 = 5. A year before the first would
    // come out at zero or less and is raised to 1.
    return year && quarter ? std::max(1, (*year - kFirstSeasonYear) * kQuartersPerYear + *quarter) : 1;
}

// `whole` has to be a named object: it lives to the end of the function, so both grants run within
// its scope. An unnamed one would be gone before the first grant.
void PayArenaBattle(bool isWin) {
    // The coins and a first win's prize land together, before the result goes to the board.
    const auto whole = SaveTransaction::Scope();
    Errors::Guard("arena coins", [isWin] {
        const int coins = CoinBoost::ArenaCoin(isWin, isWin ? kArenaWinCoins : kArenaLossCoins);
        GameManager::GetRewardNoSendServer({ToInt(GOODS_TYPE::DUNGEON_COIN)}, {coins});
    });
    if (isWin) Errors::Guard("arena first win", [] { ArenaFirstWinManager::TryGrant(); });
}

}  // namespace

// A score that is not sent is still answered, so a caller that waits for `success` goes on either
// way.
void NetworkManager::RenewalScore(const std::string& boardId, std::int64_t score, const Callback& success) {
    if (!IsWorthSubmitting(boardId, score) || !RankingManager::Instance) return Reply(success);
    RankingManager::Instance->UpdateScore(BoardName("world", boardId), score, TieValue(boardId), success);
}

// Sends the two scores that can be worked out from the account alone. The enum names serve as
// board ids and must match the texts that IsWorthSubmitting and TieValue compare. A sum of 0 is
// dropped by RenewalScore.
void NetworkManager::RenewalExtraRanks() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    RenewalScore(EnumName(RANKING_TYPE::LEVEL), account->Level);
    RenewalScore(EnumName(RANKING_TYPE::DUNGEON_SUM), SumOfPositive(account->dungeonClearStageList));
}

void NetworkManager::GetRanker(const std::string& category, const std::string& boardId, const std::string& pid,
                               const RankerCallback& success) {
    // The answer is a default entry, not null. UIArena::AfterLeaderBoard recognises a player
    // without a place by an empty pid.
    if (!RankingManager::Instance) return Reply(success, std::make_shared<RankerInfo>());
    RankingManager::Instance->GetRanker(BoardName(category, boardId), pid, success);
}

void NetworkManager::GetTopRankers(const std::string& category, const std::string& boardId, int startRank, int endRank,
                                   const RankersCallback& success) {
    if (!RankingManager::Instance) return Reply(success, List<RankerInfo>());
    // Both ends belong to the range: ranks 1 to 100 ask for 100 entries.
    RankingManager::Instance->GetTopRankers(BoardName(category, boardId), endRank - startRank + 1, success, true);
}

void NetworkManager::GetLeaderBoard(const std::string& category, const std::string& boardId, int count,
                                    const RankersCallback& success) {
    if (RankingManager::Instance && category == "pvp") {
        RankingManager::Instance->GetArenaRankingWithNpcs(BoardName(category, boardId), count, success);
    } else {
        // An arena board without a manager comes here too, and GetTopRankers then answers with an
        // empty list.
        GetTopRankers(category, boardId, 1, count, success);
    }
}

// The type is worked out from the place in the list: "POWER" is 2, "DUNGEON_1" at place 2 is 4. A
// board that is not listed, such as "LEVEL", gives 0, which callers take as having no reward.
int NetworkManager::RankTypeOf(const std::string& boardId) {
    const auto* board = std::ranges::find(kRewardBoards, boardId);
    return board == std::end(kRewardBoards) ? 0 : kFirstRankType + static_cast<int>(board - kRewardBoards);
}

void NetworkManager::GetRankingReward(const std::string& category, const std::string& boardId,
                                      const Answer<const std::string&>& success) {
    const Ref<RankingManager> rankings = RankingManager::Instance;
    const int rankType = RankTypeOf(boardId);
    // An empty text stands for no reward. While the schedule is on, nothing is handed out here,
    // since the mail pays instead.
    if (RankingWeeklyGate::Enabled || !rankings || rankType == 0) return Reply(success, std::string());

    const auto handOver = [boardId, success](const std::string& rewardIndex, int /*percent*/) {
        // The board's taken mark and the reward that the reply grants land together: a kill between them kept the
        // mark and lost the reward.
        const auto whole = SaveTransaction::Scope();
        // An empty index sets no mark, so the board's reward can still be asked for later.
        if (!rewardIndex.empty()) {
            Preferences::SetInt(RewardTakenKey(boardId), 1);
            Preferences::Flush();
        }
        Reply(success, rewardIndex);
    };

    const std::string board = BoardName(category, boardId);
    std::string cached;
    // A cached index is handed over without asking again. An empty one does not count as an answer
    // and goes on to be resolved.
    if (rankings->TryGetCachedRankRewardIdx(board, cached) && !cached.empty()) return handOver(cached, 0);
    rankings->ResolveRankRewardIndex(board, rankType, handOver);
}

// Only looks: the taken mark is read here but set in GetRankingReward, so asking repeatedly
// changes nothing.
void NetworkManager::CheckRankingReward(const std::string& category, const std::string& boardId,
                                        const Answer<bool, int>& success) {
    const int rankType = RankTypeOf(boardId);
    const bool taken = Preferences::GetInt(RewardTakenKey(boardId)) == 1;
    if (taken || !RankingManager::Instance || rankType == 0) return Reply(success, false, 0);

    RankingManager::Instance->ResolveRankRewardIndex(
        BoardName(category, boardId), rankType, [success](const std::string& rewardIndex, int percent) {
            // The schedule is looked at when the answer arrives, so one switched on in the
            // meantime still holds the reward back. The percentage is passed on even if no reward
            // is waiting.
            Reply(success, !RankingWeeklyGate::Enabled && !rewardIndex.empty(), percent);
        });
}

void NetworkManager::InitPvPData(const Answer<int, const std::string&>& success) {
    // Set before the reply, because the steps that follow read the board's id from the account.
    Account().ArenaId = "arena_2";
    const int season = RankingManager::Instance ? SeasonNumber(RankingManager::Instance->CurrentSeason()) : 1;
    Reply(success, season, std::string("open"));
}

void NetworkManager::InitPvPTicket(const Callback& success) {
    Account().LoadArenaTicketState();
    Reply(success);
}

// `success` is called only with an opponent who has stats to fight against. Otherwise a toast
// appears and no reply comes, so a caller that waits needs a time limit of its own, as
// UIArena::OnClickMatching has.
void NetworkManager::FindArenaEnemy(std::int64_t score, const RankerCallback& success) {
    const auto onFound = [success](std::shared_ptr<RankerInfo> opponent) {
        if (opponent && opponent->xprofile && !opponent->xprofile->StatList.empty()) {
            Reply(success, opponent);
        } else {
            ActionViews::Toast(UiManager::GetText("UI_Arena_NoOpponent"));
        }
    };
    if (!RankingManager::Instance) return onFound(nullptr);
    RankingManager::Instance->FindArenaOpponent(score, onFound);
}

void NetworkManager::SetArenaResult(bool isWin, const Answer<int>& success) {
    // This device's save is being given up, and its battles must not move the board.
    if (SaveSync::UploadsStopped()) return Reply(success, 0);

    // Paid before the manager is looked for: without one the coins are still granted and only the
    // points answer 0.
    PayArenaBattle(isWin);
    if (!RankingManager::Instance) return Reply(success, 0);

    const std::string enemyId = Account().ArenaEnemy ? Account().ArenaEnemy->pid : std::string();
    RankingManager::Instance->SubmitArenaResult(
        isWin, enemyId, Bind([this, success](int gained) {
            const std::int64_t power = PlayerControl::Instance ? PlayerControl::Instance->GetPower() : 0;
            IncreaseScore(gained, power, success);
        }));
}

// The gained points reach the caller as they are; the account's score is not touched here.
void NetworkManager::IncreaseScore(int points, std::int64_t /*teamPower*/, const Answer<int>& success) {
    Reply(success, points);
}

void NetworkManager::AddBattleLog(const std::shared_ptr<RankerInfo>& enemy, bool isWin, int seasonNum,
                                  const Callback& success) {
    // Recorded before the reply, so that a callback which rebuilds the list of battles finds this
    // one in it.
    Account().AddArenaRecord(isWin, seasonNum, enemy);
    Reply(success);
}

}  // namespace vorlane
