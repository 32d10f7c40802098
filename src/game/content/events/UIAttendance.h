#pragma once

#include <string>
#include <vector>

#include "game/foundation/tables/Tables.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class ItemSlot;
class Label;
class WindowFrame;

/// One day of the daily attendance: claimable only on the day after the last claim, once a day.
class AttendanceSlot : public Component {
public:
    void OnStart() override;

    /// The badge on the day to claim today, the check mark on every claimed day, and the tomorrow label.
    void UpdateSlotData();
    void OnClickSlot();
    /// Updates every day beside this one, so that the next reads as tomorrow.
    void RefreshTomorrow();
    /// Shows what was paid, with tomorrow's reward under it.
    void GetReward();

    int index = 0;
    Ref<Node> notiImage;
    Ref<Node> checkMark;
    Ref<Label> dayTxt;
    Ref<ItemSlot> itemSlot;
    bool isNetworking = false;
    const Tables::Reward* tbReward = nullptr;
};

/// The daily attendance popup.
class UIAttendance : public UIPopup {
public:
    static inline Ref<UIAttendance> Instance;

    /// The preference that stays set until the popup has been opened once.
    static constexpr const char* KEY_FIRST_ATTENDANCE = "First_Attendance";

    void OnCreate() override;
    void OnStart() override;
    void PopupOpen() override;
    void PopupClose() override;

    /// Builds one cell for each day of the cycle.
    void CreateSlot();
    /// Joins the start-up popups once the new player's quiet minutes are over, unless today was claimed meanwhile.
    void OpenAfterNewbieQuiet();
    void OnClickClose();

    Ref<WindowFrame> window;
    Ref<Grid> slotGrid;
    std::vector<const Tables::Attendance*> m_TB;
    std::vector<Ref<AttendanceSlot>> AttendanceSlotList;

private:
    void BuildLayout() override;  // UIAttendanceLayout.cpp
};

}  // namespace vorlane
