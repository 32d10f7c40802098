#pragma once

namespace vorlane {

/// While it is on, rank rewards are paid weekly instead of daily.
class RankingWeeklyGate {
public:
    static inline bool Enabled = false;
};

}  // namespace vorlane
