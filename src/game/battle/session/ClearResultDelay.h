#pragma once

#include "base/RunState.h"
#include "engine/Routine.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

class MonsterControl;

/// Holds the result popup of a clear back until the boss, and the minions that die with it, have left the field.
class ClearResultDelay {
public:
    static constexpr double MAX_WAIT_REALTIME = 2.5;
    /// The pause after the last of them has vanished.
    static constexpr double AFTER_GONE = 0.2;

    /// Runs `open` after the wait, unless the player has left `mode` or lost the win by then.
    /// A request made while another waits is ignored. @param boss may be empty.
    static void Open(Ref<MonsterControl> boss, GAME_MODE mode, std::function<void()> open);
    /// Whether the minions are spared their death effects: with little memory, or with effects off.
    static bool SkipMinionFx();
    /// Forgets a wait that ended with its scene.
    static void Reset() { _pending = false; }

private:
    static Routine CoWaitAndOpen(std::vector<Ref<MonsterControl>> watch, GAME_MODE mode, std::function<void()> open);

    static inline bool _pending = false;
    static inline const bool kRunKept = RunState::Keep(_pending);
};

}  // namespace vorlane
