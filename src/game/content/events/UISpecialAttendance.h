#pragma once

#include <vector>

#include "game/content/events/AttendanceSlotBase.h"

namespace vorlane {

class Grid;

namespace Tables {
struct Attendance;
}

/// A day of the special attendance, whose reward is rolled item by item on the device.
class SpecialAttendanceSlot : public AttendanceSlotBase {
public:
    /// A cell under `grid`, laid out (UIEventLayout.cpp).
    static Ref<SpecialAttendanceSlot> Make(Ref<Node> grid, int index);

    void OnStart() override;

    /// Claims today's day, once, when this is today's day.
    void OnClickSlot() override;
    /// Rolls each item of the day's row, pays what came up in one grant and shows it.
    void GetReward() override;
    void SetItemInfo(int key, int count);

    bool isNetworking = false;  ///< A claim is under way.
};

/// The event hub's page of the special attendance.
class UISpecialAttendance : public Component {
public:
    void OnCreate() override;
    void OnStart() override;

    /// Builds one cell for each day of the track.
    void CreateSlot();

    Ref<Grid> slotGrid;
    Ref<Node> notiImage;
    std::vector<const Tables::Attendance*> m_TB;
    /// The reward row that each of `m_TB` pays: its own, or the one a scheduled event gives it.
    std::vector<const Tables::Reward*> m_Rewards;
    std::vector<Ref<SpecialAttendanceSlot>> SlotList;

private:
    void CollectRows();
};

/// A page of the newbie attendance's days, which claim through the special attendance's rules and count.
class UINewbieAttendance : public Component {
public:
    /// Builds the cells each time the page is shown.
    void OnEnable() override;
    void CreateSlot();

    Ref<Grid> slotGrid;
    Ref<Node> notiImage;
    std::vector<const Tables::Attendance*> m_TB;
};

}  // namespace vorlane
