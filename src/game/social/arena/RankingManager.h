#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace vorlane {

/// Reads and writes the leaderboards.
class RankingManager : public Component {
public:
    static inline Ref<RankingManager> Instance;

    /// Answers status 1 with the score, 0 without an entry, or -1 when the board cannot be read.
    void FetchMyArenaScoreOnBoard(std::function<void(int status, std::int64_t score)> onResult);
};

}  // namespace vorlane
