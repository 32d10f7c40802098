#pragma once

#include <memory>
#include <string>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

namespace Tables {
struct Dungeon;
}

/// One climb of the infinite tower: builds each floor, runs its timer, notices that it is cleared, and climbs on or
/// ends the climb.
class InfiniteTowerRun : public Component {
public:
    enum class Phase { Entering = 0, Fighting = 1, Climbing = 2, Ending = 3 };

    static inline Ref<InfiniteTowerRun> I;

    /// Replaces any run by a new one that starts at `floor` on its own copy of the tower row.
    static Ref<InfiniteTowerRun> Create(int floor, std::shared_ptr<Tables::Dungeon> row, bool test);
    static void DestroyNow();

    void OnCheckStageStep();
    void OnBattleStart();
    void OnPlayerDead();
    void Teardown();

    /// The hero's entrance, in place of the portal.
    Routine WalkInCo();

    Phase GetPhase() const { return phase; }
    std::string PhaseName() const;
    int Floor() const { return floor; }

private:
    Phase phase = Phase::Entering;
    std::shared_ptr<Tables::Dungeon> row;
    int floor = 1;

    static inline const bool kKept = RunState::Keep(I);
};

}  // namespace vorlane
