// The order and the length of the local arena battle log, which the account keeps.

#include "game/social/arena/ArenaRecordExtras.h"

#include <algorithm>

#include "game/app/server/ServerClock.h"
#include "game/foundation/records/RankerInfo.h"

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
