// Neutral bodies of classes that are declared but not built yet.

#include "game/social/arena/UIRankerInfo.h"

namespace vorlane {

void UIRankerInfo::SetRankerInfo(std::shared_ptr<RankerInfo> entry) {}

}  // namespace vorlane

#include "game/social/arena/RankingManager.h"

namespace vorlane {

void RankingManager::FetchRankerDetail(const std::string& uid, int rank, std::int64_t score,
                                       std::shared_ptr<RankerInfo> fallback, const RankerCallback& onResult) {
    onResult(fallback);
}

}  // namespace vorlane

#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/RankingManager.h"

namespace vorlane {

bool ArenaFirstWinManager::TryGrant() {
    return false;
}

bool RankingManager::IsReady() const {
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

void RankingManager::SyncServerMail(const std::function<void()>& onDone) {
    onDone();
}

void RankingManager::MarkServerMailClaimed(const std::string& mailId) {}

}  // namespace vorlane

#include "game/social/arena/RankingManager.h"

namespace vorlane {

void RankingManager::FetchMyArenaScoreOnBoard(std::function<void(int status, std::int64_t score)> onResult) {
    onResult(-1, 0);
}

}  // namespace vorlane

#include "game/app/server/ServerClock.h"
#include "game/foundation/records/Records.h"
#include "game/social/arena/ArenaRecordExtras.h"

namespace vorlane {

std::vector<std::shared_ptr<ArenaBattleRecord>> ArenaRecordExtras::SortAndCap(Records records) {
    std::ranges::stable_sort(records, std::greater{}, [](const auto& record) { return record ? record->atMs : 0; });
    if (records.size() > MAX_RECORDS) records.resize(MAX_RECORDS);
    return records;
}

std::int64_t ArenaRecordExtras::NowMs() {
    return ServerClock::DeviceUtcMs();
}

}  // namespace vorlane

#include "game/social/arena/UIArenaResult.h"

namespace vorlane {

void UIArenaResult::OpenPending(bool isWin) {}

void UIArenaResult::SetResultUI(bool isWin, int score, int rank) {}

}  // namespace vorlane

#include "game/social/arena/ArenaStartSync.h"

namespace vorlane {

void ArenaStartSync::OnEnter() {}

void ArenaStartSync::OnStart() {}

}  // namespace vorlane

#include "game/social/arena/ArenaTopHud.h"

namespace vorlane {

void ArenaTopHud::PlayCountdown() {}

}  // namespace vorlane

#include "game/social/arena/ArenaEnemyControl.h"

namespace vorlane {

void ArenaEnemyControl::InitForGameMode() {
    ObjectType = OBJ_TYPE::ARENA_ENEMY;
}

}  // namespace vorlane

#include "game/social/arena/ArenaMercenaryControl.h"

namespace vorlane {

void ArenaMercenaryControl::InitForGameMode() {}

}  // namespace vorlane

#include "game/social/arena/ArenaPetControl.h"

namespace vorlane {

void ArenaPetControl::InitForGameMode() {}

std::string RankingManager::BuildMyProfileJson() {
    return {};
}

}  // namespace vorlane

#include "game/social/arena/ArenaEnemyControl.h"

namespace vorlane {

void ArenaEnemyControl::Dead() {
    m_isDead = true;
}

}  // namespace vorlane

#include "game/social/arena/RankingManager.h"

namespace vorlane {

void RankingManager::ClearForServerSwitch() {}

}  // namespace vorlane

#include "game/social/arena/ArenaRankPush.h"

namespace vorlane {

void ArenaRankPush::OnPushOff() {}

}  // namespace vorlane

#include "game/social/arena/RankingManager.h"

namespace vorlane {

void RankingManager::Initialize(const std::function<void()>& onReady) {
    if (onReady) onReady();
}

}  // namespace vorlane
