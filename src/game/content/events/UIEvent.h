#pragma once

#include <vector>

#include "game/foundation/records/ScreenEnums.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;
class Sprite;
class TabStrip;
class HotTimeEventSlot;
class UIAccessTimeEvent;
class UINewbieAttendance;
class UISpecialAttendance;

/// The full-screen hub of the running events: the special attendance, play-time rewards, hot time and the newcomers'
/// days on its top tabs, and the operators' and the spend events beside them. It keeps the HUD's event badge.
class UIEvent : public UIPopup {
public:
    static inline Ref<UIEvent> Instance;

    void OnCreate() override;
    void OnStart() override;
    /// While open, the hot-time rows' locks follow the clock, once a second.
    void OnOpenFrame() override;
    void OnOpenLateFrame() override;
    void PopupOpen() override;
    void PopupClose() override;

    /// Shows the content of that top tab, given by its tab object.
    void ClickTopTab(Ref<Node> tab);
    /// The same by its number.
    void ShowTopTab(AttendanceTabType tab);

    /// Reads the play-time steps again, with their time text and the hub's badge.
    void RefreshAccessTime();
    /// Runs `CreateSlot` of `SpaecialAttendance`.
    void RebuildSpecialAttendance();
    /// Runs `CreateSlot` of every row of `hotTimeSlotList`.
    void RebuildHotTimeSlots();

    /// Shows the HUD's event badge while anything of the hub waits for the player.
    void CheckMainNoti();
    /// Hides every top tab's content and highlight, for a side tab that shows its own.
    void HideTopTabs();
    /// Stacks the side tabs that are shown under the top tabs, without gaps for the hidden ones.
    void ArrangeSideTabs();
    /// Sets the header's three texts.
    void SetHeader(const std::string& title, const std::string& info, const std::string& period);

    static const Tables::Attendance* AmHotTime();
    static const Tables::Attendance* PmHotTime();

    Ref<Sprite> Bg;
    std::vector<Ref<Node>> tabObjList;
    std::vector<Ref<Node>> topTabOnObjList;
    Ref<Label> titleTxt;
    Ref<Label> eventInfoTxt;
    Ref<Label> remainingPeriod;
    AttendanceTabType curTab = AttendanceTabType::Special;
    Ref<Node> specialNotiImg;
    Ref<Node> accessNotiImg;
    Ref<Node> hotTimeNotiImg;
    Ref<UIAccessTimeEvent> accessTimeEvent;
    Ref<UISpecialAttendance> SpaecialAttendance;
    /// The newcomers' days, on the last top tab; they claim through the special attendance.
    Ref<UINewbieAttendance> newbieAttendance;
    Ref<Node> newbieNotiImg;
    std::vector<Ref<HotTimeEventSlot>> hotTimeSlotList;
    std::vector<Ref<Node>> notiImage;

    Ref<TabStrip> topTabs;
    /// The operators' tabs and the spend tab, in their order under the top tabs.
    std::vector<Ref<Node>> sideTabs;

    /// Whether a hot-time row runs now and the first such has an unclaimed reward.
    bool HotTimeBadged() const;

private:
    void BuildLayout() override;  // UIEventLayout.cpp
    /// Gives the banner's how-to the period's line too where there is no period under it.
    void PlaceInfo(bool withPeriod);  // UIEventLayout.cpp
    /// Whether the screen stands upright and is too short for the column of tabs above the page: they then stand
    /// two abreast.
    bool TabsTwoAbreast() const;  // UIEventLayout.cpp
    bool tabsTwoAbreast = false;
    float topTabHeight = 0;  ///< The top tabs' designed height, which they take again in one column.

    double _nextHotTimeCheck = 0;
};

}  // namespace vorlane
