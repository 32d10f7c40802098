#pragma once

#include <vector>

#include "game/content/events/AttendanceSlotBase.h"

namespace vorlane {

class Grid;

namespace Tables {
struct Attendance;
}

/// A step of the play-time event: unlocks once today's play time reaches its minutes and pays once a day.
class AccessTimeEventSlot : public AttendanceSlotBase {
public:
    /// A cell under `grid`, laid out (UIEventLayout.cpp).
    static Ref<AccessTimeEventSlot> Make(Ref<Node> grid, int index);

    void OnClickSlot() override;
    /// Records the claim, then rolls each item of the step's row and pays what came up, one grant an item.
    void GetReward() override;
    /// Shows every item of the row in turn, so that the last one stays.
    void SetItemSlot();

    Ref<Label> AccessTime;
    int rewardTime = 0;  ///< Minutes of play today that unlock the step.
    Ref<Node> disable;   ///< The lock, while the minutes are still ahead.
    bool isNetworking = false;

private:
    void Paid();
};

/// The event hub's page of rewards for play time.
class UIAccessTimeEvent : public Component {
public:
    /// Builds the cells, once.
    void CreateSlot();
    void UpdateAccessTimeText();
    /// Unlocks the steps whose minutes were reached; called after each minute of play while the hub is shown.
    void UpdateSlotState();
    /// Reads every step's state again, after the day's reset.
    void ResetSlot();
    /// Builds the steps again where today's rows are no longer those shown, as when a scheduled event begins or ends.
    void RebuildIfChanged();
    /// Whether any step shows its badge.
    bool AnySlotBadged() const;
    /// Whether any step is unclaimed with its minutes reached.
    bool AnyClaimable() const;

    void OnDisable() override;

    Ref<Grid> slotGrid;
    Ref<Node> notiImage;
    Ref<Label> accessTimeTxt;
    std::vector<const Tables::Attendance*> m_TB;
    /// The reward row that each of `m_TB` pays: its own, or the one a scheduled event gives it.
    std::vector<const Tables::Reward*> m_Rewards;
    std::vector<Ref<AccessTimeEventSlot>> slotList;
};

}  // namespace vorlane
