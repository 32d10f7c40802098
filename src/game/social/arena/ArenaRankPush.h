#pragma once

namespace vorlane {

/// The push topics that tell of changes in the arena's ranks.
class ArenaRankPush {
public:
    /// Drops them all.
    static void OnPushOff();
};

}  // namespace vorlane
