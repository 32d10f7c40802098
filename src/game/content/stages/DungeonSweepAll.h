#pragma once

#include <vector>

#include "base/RunState.h"
#include "engine/Routine.h"
#include "game/content/stages/DungeonSweep.h"

namespace vorlane {

class UIDungeon;

/// Sweeps the highest floor cleared with grade S of every dungeon, with all of its tickets, and shows one summary.
class DungeonSweepAll {
public:
    /// The preference that holds 1 once the player no longer wants to be asked.
    static constexpr const char* PREF_NO_ASK = "ZR_DungeonSweepAllNoAsk";
    static constexpr int MAX_PER_DUNGEON = DungeonSweep::kMostTickets;
    static constexpr int DUNGEON_TYPES = 4;

    struct Job {
        int type = 0;
        const Tables::Dungeon* last = nullptr;  ///< The floor to sweep.
        int count = 0;
    };

    /// What a run would do now.
    static std::vector<Job> Collect(Ref<UIDungeon> ui);
    /// Asks, unless the player has switched that off, and then sweeps.
    static void Run(Ref<UIDungeon> ui);

    static inline bool _running = false;
    static inline const bool kRunKept = RunState::Keep(_running);

private:
    static void Confirm(Ref<UIDungeon> ui, std::vector<Job> jobs);
    static Routine CoRun(Ref<UIDungeon> ui, std::vector<Job> jobs);
};

}  // namespace vorlane
