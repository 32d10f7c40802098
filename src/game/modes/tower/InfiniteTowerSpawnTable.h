#pragma once

#include <vector>

#include "base/RunState.h"

namespace vorlane {

namespace Tables {
struct StageSpawn;
}

/// The spawn groups and bosses of the tower's floors, gathered once from the time-attack dungeons.
class InfiniteTowerSpawnTable {
public:
    /// Builds the lists while either is empty. True when there is a group and a boss.
    static bool Ensure();
    /// Call only after a successful Ensure.
    static const Tables::StageSpawn* GroupOf(int floor);
    static int BossOf(int floor);
    static int GroupCount() { return static_cast<int>(_groups.size()); }
    static int BossCount() { return static_cast<int>(_bosses.size()); }

private:
    static inline std::vector<const Tables::StageSpawn*> _groups;
    static inline std::vector<int> _bosses;
    static inline const bool kKept = RunState::Keep(_groups, _bosses);
};

}  // namespace vorlane
