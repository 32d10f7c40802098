#pragma once

#include <memory>

namespace vorlane {

struct RankerInfo;

/// How a screen starts an arena battle against a chosen opponent, and the one end of every arena battle.
///
/// A screen that has its opponent (a quick match, a challenge, a revenge) calls `Prepare` when its matching countdown
/// begins and `Start` when it ends; `Fight` does both at once. The battle's result is shown by `UIArenaResult`, which
/// opens by itself when the battle ends and takes the session back to the stage field when it closes.
class ArenaBattle {
public:
    /// Makes `opponent` the one to fight (`AccountManager::ArenaEnemy`). Without `tokenReady`, which a challenge's
    /// token gives, it asks the server for a match token, without which the battle moves no points. Also refreshes the
    /// opponent's costume and wings from his current profile.
    static void Prepare(std::shared_ptr<RankerInfo> opponent, bool tokenReady);
    /// Leaves for the arena field, where the prepared opponent's team is built and fought.
    static void Start();
    /// Prepare and Start at once.
    static void Fight(std::shared_ptr<RankerInfo> opponent, bool tokenReady = false);

    /// A new battle is being set up: from here on the answers of earlier battles fill no result.
    static void OnEnter();
    /// Ends the running battle, once, whichever way it ended: the opponent's hero fell, the player's hero fell, or
    /// the clock ran out. Stops the clock, spends one ticket, opens the result as counting, and has the result
    /// submitted; its answer logs the opponent of this battle and fills the result, while no newer battle has begun.
    static void End(bool isWin);

    /// Whether the running battle has ended.
    static bool Ended();
    /// Counts the battles set up in this run.
    static int Serial();
};

}  // namespace vorlane
