#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;
class Sprite;

/// The result of an arena battle: won or lost, the points and the place with their changes, the coins and the day's
/// first-win reward. It opens as soon as the battle ends, counting while the server settles the points, and closing it
/// takes the session back from the arena to the stage field.
class UIArenaResult : public UIPopup {
public:
    static inline Ref<UIArenaResult> Instance;

    /// `SetResultUI`'s place while the result is being counted.
    static constexpr int kCounting = -999;
    /// How long the counting keeps the popup from closing when the server does not answer.
    static constexpr float kPendingSeconds = 15;
    static constexpr int kWinCoins = 200;
    static constexpr int kLossCoins = 100;

    /// Opens it counting for a known outcome, under a cover that lifts with the answer or after 15 s.
    void OpenPending(bool isWin);
    /// Fills it: `points` is the change of the arena points and `rank` the 0-based place after the battle, or
    /// `kCounting`. The caller opens it (`OpenPending` before, or `UiManager::SetArenaResultUI`).
    void SetResultUI(bool isWin, int points, int rank);

    void PopupOpen() override;
    void PopupClose() override;
    /// Refused, with a toast, while counting.
    void ManagerClosePopup() override;

    bool isPending = false;  ///< Counting, and refusing to close.

    Ref<Node> ParentObj;  ///< The frame.

    Ref<Label> ArenaResultSysTxt;
    Ref<Label> ArenaPointTxt;
    Ref<Label> ArenaPointOffsetTxt;
    Ref<Label> ArenaRankTxt;
    Ref<Label> ArenaRankOffsetTxt;
    Ref<Sprite> ArenaResultImg;
    Ref<Label> arenaCoinRewardTxt;
    Ref<Label> arenaFirstWinTxt;

private:
    void BuildLayout() override;  // UIArenaResultLayout.cpp

    void ShowOutcome(bool isWin);
    void EnsureCoinRewardLabel();
    /// The day's first-win line, only for a win whose own answer paid it.
    void RefreshFirstWinLabel(bool isWin);
    Routine ReleasePending();

    RoutineHandle pendingTimeout;
    /// Real time at which this result began counting: a first-win grant before it was another battle's.
    double countingSince = -1;
};

}  // namespace vorlane
