// Neutral bodies of classes that are declared but not built yet.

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
