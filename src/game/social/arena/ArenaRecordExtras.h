#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlane {

struct ArenaBattleRecord;

/// Rules of the local arena battle log.
class ArenaRecordExtras {
public:
    using Records = std::vector<std::shared_ptr<ArenaBattleRecord>>;

    static constexpr std::size_t MAX_RECORDS = 20;

    /// The newest `MAX_RECORDS` records, newest first.
    static std::vector<std::shared_ptr<ArenaBattleRecord>> SortAndCap(Records records);

    static std::int64_t NowMs();
    /// Forgets the opponents and records that belong to the server left behind.
    static void ClearForServerSwitch();
};

}  // namespace vorlane
