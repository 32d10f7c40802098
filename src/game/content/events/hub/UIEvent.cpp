/*
 * Drives the event hub window: its top tabs, the header they share with the side tabs, and the
 * badges that tell of waiting rewards. PopupOpen brings the pages up to date and opens the first
 * top tab; ClickTopTab leads to ShowTopTab, which closes the side tabs' panels, switches page and
 * highlight, and fills the header. The side tabs use HideTopTabs and SetHeader to take over the
 * same space. CheckMainNoti and PopupClose both sum up what is waiting into the one badge outside
 * the hub.
 */
#include "game/content/events/UIEvent.h"

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/events/EventOpsTab.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/HotTimeEventSlot.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/GuideEnums.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr int kMorningHotTime = 40001;
constexpr int kEveningHotTime = 40002;

bool SpecialTaken() {
    // Without an account manager the attendance counts as not taken, so the badges stay lit.
    return AccountManager::Instance() && AccountManager::Instance()->IsSpecialAttendance;
}

bool Shown(const Ref<Node>& badge) {
    // Reads the badge's own flag, so a lit badge still counts while the hub's content is hidden.
    return badge && badge->ActiveSelf();
}

}  // namespace

const Tables::Attendance* UIEvent::AmHotTime() {
    return Tables::Attendance::Get(kMorningHotTime);
}

const Tables::Attendance* UIEvent::PmHotTime() {
    return Tables::Attendance::Get(kEveningHotTime);
}

void UIEvent::OnCreate() {
    if (const Ref<AccountManager> account = AccountManager::Instance()) account->IsCostumeAttendance = true;
}

void UIEvent::OnStart() {
    SetShown(specialNotiImg, !SpecialTaken());
    // Cleared before CreateSlot, because the access page holds this same badge as its notiImage
    // and a mark set there must survive.
    SetShown(accessNotiImg, false);
    if (accessTimeEvent) accessTimeEvent->CreateSlot();
    RebuildHotTimeSlots();
    SetShown(hotTimeNotiImg, HotTimeBadged());
    // Reads the badges set above, so it has to follow them.
    CheckMainNoti();
    SetActiveChildObj(false);
}

void UIEvent::OnOpenLateFrame() {
    // A window resized while it is upright can pass the height at which the tabs stand two abreast.
    if (TabsTwoAbreast() != tabsTwoAbreast) ArrangeSideTabs();
}

void UIEvent::OnOpenFrame() {
    if (Time::Unscaled() < _nextHotTimeCheck) return;
    // The rows are checked about once a second, by unscaled time. They get the server clock's
    // local time as minutes of the day: 18:30 is 18 * 60 + 30 = 1110.
    _nextHotTimeCheck = Time::Unscaled() + 1;
    const DateTime now = ServerClock::LocalNow();
    for (const Ref<HotTimeEventSlot>& row : hotTimeSlotList) {
        if (row) row->CheckHotTime(now.Hour() * 60 + now.Minute());
    }
}

bool UIEvent::HotTimeBadged() const {
    for (const Ref<HotTimeEventSlot>& row : hotTimeSlotList) {
        // The first running window decides alone: if it has no badge the answer is false, and
        // later rows are not asked.
        if (row && row->isHotTime) return row->activeNotiImg;
    }
    return false;
}

void UIEvent::RebuildHotTimeSlots() {
    for (const Ref<HotTimeEventSlot>& row : hotTimeSlotList) {
        if (row) row->CreateSlot();
    }
}

void UIEvent::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    // Set after the other popups are closed, since PopupClose puts the type back to NONE.
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::EVENT;
    if (accessTimeEvent) {
        // The steps follow the minutes only while the hub is shown: those reached while it was closed unlock now.
        accessTimeEvent->UpdateSlotState();
        if (accessTimeEvent->AnySlotBadged()) SetShown(accessNotiImg, true);
    }
    SetActiveChildObj(true);
    RebuildHotTimeSlots();
    HotTimeExtra::RefreshEventRow(this);
    // The highlight's parent is the tab itself, so this acts as a click on the first tab, sound
    // included, whichever tab was open last time.
    if (!topTabOnObjList.empty() && topTabOnObjList.front()) ClickTopTab(topTabOnObjList.front()->Parent());

    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, ToInt(GUIDEMISSION_OPENPOPUP::EVENT), 1);
        guide->StartGuideMissionStepChecker(this);
    }
}

void UIEvent::ClickTopTab(Ref<Node> tab) {
    if (!tab) return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // The tab's place among its siblings is its number, so the tab nodes, AttendanceTabType,
    // topTabOnObjList and tabObjList must keep the same order. Another node put before the tabs
    // would shift the choice.
    ShowTopTab(static_cast<AttendanceTabType>(tab->SiblingIndex()));
}

void UIEvent::ShowTopTab(AttendanceTabType tab) {
    curTab = tab;
    EventSpendTab::Hide();
    EventOpsTab::HideAll();
    const int chosen = static_cast<int>(tab);
    if (topTabs && chosen < topTabs->Count() && topTabs->Selected() != chosen) topTabs->Select(chosen);
    for (int i = 0; i < std::ssize(tabObjList); ++i) {
        SetShown(tabObjList[i], i == chosen);
        if (i < std::ssize(topTabOnObjList)) SetShown(topTabOnObjList[i], i == chosen);
    }
    // Banner pictures count from 1 and tabs from 0: tab 1 takes event_com_tbg002.
    if (Bg) Bg->SetSprite(Format("event_com_tbg00{0}", chosen + 1));

    std::string title, info;
    switch (tab) {
        case AttendanceTabType::Special:
            title = UiManager::GetText("Ui_Event_Special_Attendance_Title");
            if (SpaecialAttendance) {
                // This page has no info line. Its slots are updated on every visit, so they show
                // the present state without being rebuilt.
                for (const Ref<SpecialAttendanceSlot>& slot : SpaecialAttendance->SlotList) {
                    if (slot) slot->UpdateSlotData();
                }
            }
            break;
        case AttendanceTabType::Login:
            title = UiManager::GetText("Ui_Event_Login_Title");
            info = UiManager::GetText("Ui_Event_Login_Message");
            break;
        case AttendanceTabType::HotTime:
            title = UiManager::GetText("Ui_Event_HotTime_Title");
            info = UiManager::GetText("Ui_Event_HotTime_Message");
            HotTimeExtra::RefreshEventRow(this);
            break;
        case AttendanceTabType::Achieve:
            // The newcomers' days, whose cells the page builds each time it is shown.
            title = UiManager::GetText("Ui_Event_Newbie_Attendance_Title");
            info = UiManager::GetText("Ui_Event_Newbie_Attendance_Message");
            break;
        default: break;
    }
    SetHeader(title, info, Format(UiManager::GetText("Ui_Event_RemainingTime")));
}

// Leaves curTab and the selection in topTabs alone. ShowTopTab sets page and highlight even when
// it skips Select, so going back to the same tab brings both back.
void UIEvent::HideTopTabs() {
    for (const Ref<Node>& content : tabObjList) SetShown(content, false);
    for (const Ref<Node>& highlight : topTabOnObjList) SetShown(highlight, false);
}

void UIEvent::SetHeader(const std::string& title, const std::string& info, const std::string& period) {
    if (titleTxt) titleTxt->SetText(title);
    // An empty period frees its line for the info text: PlaceInfo then allows four lines in a
    // height of 102, against three lines in 68 with a period.
    PlaceInfo(!period.empty());
    if (eventInfoTxt) eventInfoTxt->SetText(info);
    if (remainingPeriod) remainingPeriod->SetText(period);
}

void UIEvent::RefreshAccessTime() {
    if (!accessTimeEvent) return;
    accessTimeEvent->ResetSlot();
}

void UIEvent::RebuildSpecialAttendance() {
    if (SpaecialAttendance) SpaecialAttendance->CreateSlot();
}

void UIEvent::CheckMainNoti() {
    if (!UiManager::Instance) return;
    // Goes by the access and hot-time badges as they are lit now, while PopupClose asks the slots
    // themselves.
    SetShown(UiManager::Instance->EventNewObj, !SpecialTaken() || Shown(accessNotiImg) || Shown(hotTimeNotiImg) ||
                                                   EventSpendTab::Claimable() || EventOpsTab::AnyClaimable());
}

void UIEvent::PopupClose() {
    SetActiveChildObj(false);
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    bool waiting = !SpecialTaken();
    // The sources are asked in turn until one has something waiting. Slots are asked directly, so
    // the result does not depend on whether the tab badges were redrawn after a claim.
    if (!waiting) waiting = accessTimeEvent && accessTimeEvent->AnySlotBadged();
    if (!waiting) waiting = HotTimeBadged();
    if (!waiting) waiting = EventSpendTab::Claimable();
    if (!waiting) waiting = EventOpsTab::AnyClaimable();
    SetShown(UiManager::Instance->EventNewObj, waiting);
}

}  // namespace vorlane
