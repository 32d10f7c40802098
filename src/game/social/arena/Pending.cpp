// Neutral bodies of classes that are declared but not built yet.

#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/records/Records.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/social/arena/ArenaRankPush.h"
#include "game/social/arena/ArenaStartSync.h"
#include "game/social/arena/ArenaTopHud.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/social/arena/UIRankerInfo.h"

namespace vorlane {

void UIRankerInfo::SetRankerInfo(std::shared_ptr<RankerInfo> entry) {}

void RankingManager::FetchRankerDetail(const std::string& uid, int rank, std::int64_t score,
                                       std::shared_ptr<RankerInfo> fallback, const RankerCallback& onResult) {
    onResult(fallback);
}

bool ArenaFirstWinManager::TryGrant() {
    return false;
}

std::string RankingManager::CurrentSeason() const {
    return {};
}

void RankingManager::UpdateScore(const std::string& boardId, std::int64_t score, std::int64_t tie,
                                 const std::function<void()>& onDone) {
    if (onDone) onDone();
}

void RankingManager::RecordStageMilestone(int stageKey) {}

void RankingManager::GetRanker(const std::string& boardId, const std::string& pid, const RankerCallback& onResult) {
    onResult(std::make_shared<RankerInfo>());
}

void RankingManager::GetTopRankers(const std::string& boardId, int count, const RankersCallback& onResult,
                                   bool allowCached) {
    onResult({});
}

void RankingManager::GetArenaRankingWithNpcs(const std::string& boardId, int count, const RankersCallback& onResult) {
    onResult({});
}

bool RankingManager::TryGetCachedRankRewardIdx(const std::string& boardId, std::string& rewardIndex) {
    return false;
}

void RankingManager::ResolveRankRewardIndex(
    const std::string& boardId, int rankType,
    const std::function<void(const std::string& rewardIndex, int percent)>& onResult) {
    onResult({}, 0);
}

void RankingManager::FindArenaOpponent(std::int64_t score, const RankerCallback& onResult) {
    onResult(nullptr);
}

void RankingManager::SubmitArenaResult(bool isWin, const std::string& enemyId,
                                       const std::function<void(int gained)>& onResult) {
    onResult(0);
}

void RankingManager::FetchMyArenaScoreOnBoard(std::function<void(int status, std::int64_t score)> onResult) {
    onResult(-1, 0);
}

void UIArenaResult::OpenPending(bool isWin) {}

void UIArenaResult::SetResultUI(bool isWin, int score, int rank) {}

void ArenaStartSync::OnEnter() {}

void ArenaStartSync::OnStart() {}

void ArenaTopHud::PlayCountdown() {}

void ArenaEnemyControl::InitForGameMode() {
    ObjectType = OBJ_TYPE::ARENA_ENEMY;
}

void ArenaMercenaryControl::InitForGameMode() {}

void ArenaPetControl::InitForGameMode() {}

std::string RankingManager::BuildMyProfileJson() {
    return {};
}

void ArenaEnemyControl::Dead() {
    m_isDead = true;
}

void RankingManager::ClearForServerSwitch() {}

void ArenaRankPush::OnPushOff() {}

}  // namespace vorlane
