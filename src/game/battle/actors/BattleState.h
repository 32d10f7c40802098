#pragma once

#include "game/battle/session/GameManager.h"

namespace vorlane {

namespace Tables {
struct Stage;
}

/// What actors keep asking of the session, with the answers that hold when there is none.
class BattleState {
public:
    static GAME_MODE Mode() {
        return GameManager::Instance ? GameManager::Instance->CurrentGameMode : GAME_MODE::NORMAL;
    }
    static bool InArena() { return Mode() == GAME_MODE::ARENA; }
    static bool IsWon() { return GameManager::Instance && GameManager::Instance->isWin; }
    static bool InFever() { return GameManager::Instance && GameManager::Instance->isFever; }

    /// The battle is won or has been ended, so that nothing moves on the field.
    static bool IsOver();
    /// The sleep screen hides the field.
    static bool IsAsleep();
    /// The player's setting for purely visual effects.
    static bool EffectsOn();
    /// The stage on the field; null in any other content.
    static const Tables::Stage* Stage();
};

}  // namespace vorlane
