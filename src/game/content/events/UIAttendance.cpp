/*
 * Runs the daily attendance: gathers the daily rows of the attendance table, flags the popup for
 * start-up and claims the day that is due. Which day that is follows from two values of the
 * account, the days attended so far and whether today is taken, and the cells read both afresh at
 * each update and tap. A tap sends the claim through NetworkManager, whose answer updates the
 * cells, shows the result popup and passes the rewards to GameManager. OnCreate must have
 * collected the rows before OnStart builds the cells from them.
 */
#include "game/content/events/UIAttendance.h"

#include <exception>
#include <string>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/FirstDays.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

// Both ends are included; rows with keys outside 10001 to 11000 stay out of this popup.
constexpr int kFirstDailyRow = 10001;
constexpr int kLastDailyRow = 11000;

bool TakenToday() {
    return AccountManager::Instance() && AccountManager::Instance()->IsAttendance;
}

int Attended() {
    return AccountManager::Instance() ? AccountManager::Instance()->AttendanceCount : 0;
}

// Joins the items for the log as key_count. Keys 7 and 8 with the single quantity 5 give "7_5,
// 8_1", since an item without a quantity counts as one.
std::string ItemsText(const Tables::Reward& reward) {
    std::string text;
    for (std::size_t i = 0; i < reward.ItemKey.size(); ++i) {
        if (!text.empty()) text += ", ";
        const int count = i < reward.ItemQty.size() ? reward.ItemQty[i] : 1;
        text += std::to_string(reward.ItemKey[i]) + "_" + std::to_string(count);
    }
    return text;
}

}  // namespace

void AttendanceSlot::OnStart() {
    UpdateSlotData();
}

// Since index starts at 0, it equals the attended count on the next day to claim. With 3 attended
// and today open, cells 0 to 2 are checked, and cell 3 has the badge and reads "4". With 4
// attended and today taken, cell 4 reads as tomorrow. The check mark is switched on here but never
// off.
void AttendanceSlot::UpdateSlotData() {
    const bool taken = TakenToday();
    const int attended = Attended();
    SetShown(notiImage, index == attended && !taken);
    if (index < attended) SetShown(checkMark, true);
    if (!dayTxt) return;
    if (taken && index == attended) {
        dayTxt->SetText("[FFD27A]" + UiText::Get("UI_Attend_Tomorrow", "내일", "Tomorrow") + "[-]");
    } else {
        dayTxt->SetText(std::to_string(index + 1));
    }
}

void AttendanceSlot::OnClickSlot() {
    if (TakenToday() || index != Attended() || isNetworking) return;
    // Raised before the request, so that further taps on this cell do nothing until the answer
    // lowers it.
    isNetworking = true;
    NetworkManager::Instance()->GetAttendanceReward(Bind([this](const NetworkManager::RewardMap& rewards) {
        SetShown(checkMark, true);
        SetShown(notiImage, false);
        RefreshTomorrow();
        GetReward();
        if (UiManager::Instance) SetShown(UiManager::Instance->AttendanceNewObj, false);
        isNetworking = false;

        std::vector<int> keys, counts;
        for (const auto& [key, count] : rewards) {
            keys.push_back(key);
            counts.push_back(count);
        }
        GameManager::GetRewardNoSendServer(keys, counts, true);
        // An exception from the pass screen is swallowed, so that the log entries below are still
        // written.
        try {
            if (UIPassTickey::Instance) UIPassTickey::Instance->DataUpdate(PassTicketTab::Attendance);
        } catch (const std::exception&) {
        }
        FirebaseManager::LogEvent("Event", "place", "dailycheck");
        FirebaseManager::LogEvent("Event", "result", index);
    }));
}

void AttendanceSlot::RefreshTomorrow() {
    const Ref<Node> parent = node->Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        if (const Ref<AttendanceSlot> slot = parent->Child(i)->Get<AttendanceSlot>()) slot->UpdateSlotData();
    }
}

// Only displays: the items are those of the row that CreateSlot gave this cell, while OnClickSlot
// passes on the answer's own rewards.
void AttendanceSlot::GetReward() {
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    if (!result || !UiManager::Instance) return;
    std::string preview;
    try {
        if (const Tables::Reward* tomorrow = FirstDays::TomorrowAttendanceReward()) {
            preview = "\n[FFD27A]" +
                      Format(UiText::Get("UI_Attend_NextReward", "내일 출석 보상: {0}", "Tomorrow's reward: {0}"),
                             FirstDays::RewardText(tomorrow)) +
                      "[-]";
        }
    } catch (const std::exception&) {
        // The preview is optional: without it the popup still opens with today's reward.
        preview.clear();
    }
    result->SetText(UiManager::GetText("UI_EVENT"), "", UiManager::GetText("UI_Event_REWARD_MESSAGE") + preview);
    if (tbReward) {
        for (std::size_t i = 0; i < tbReward->ItemKey.size(); ++i)
            result->AddItem(tbReward->ItemKey[i], i < tbReward->ItemQty.size() ? tbReward->ItemQty[i] : 1);
        if (!tbReward->ItemKey.empty()) FirebaseManager::LogEvent("Event", "item", ItemsText(*tbReward));
    }
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
    UiManager::Instance->OpenPopup(result);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
}

void UIAttendance::OnCreate() {
    for (const Tables::Attendance& row : Tables::Attendance::data()) {
        if (row.key >= kFirstDailyRow && row.key <= kLastDailyRow) m_TB.push_back(&row);
    }
}

void UIAttendance::OnStart() {
    SetActiveChildObj(false);
    const bool taken = TakenToday();
    // During the newcomer's quiet time the popup is not flagged here; the callback below does that
    // later. The HUD's badge shows either way.
    isInitOpenPopup = !taken && !NewbieQuiet::Active();
    if (UiManager::Instance) SetShown(UiManager::Instance->AttendanceNewObj, !taken);
    if (!taken && !isInitOpenPopup) NewbieQuiet::WhenDone("attendance", Bind([this] { OpenAfterNewbieQuiet(); }));
    CreateSlot();
}

void UIAttendance::OpenAfterNewbieQuiet() {
    // This can run long after OnStart, so the objects and today's claim are tested again.
    if (!node || !AccountManager::Instance() || !UiManager::Instance || TakenToday()) return;
    isInitOpenPopup = true;
    if (UiManager::LoginPopupsDone) UiManager::Instance->StartInitOpenPopup();
}

void UIAttendance::PopupOpen() {
    // Other popups are closed before the children are shown, because PopupClose, if it ran on this
    // popup afterwards, would hide them again.
    if (UiManager::Instance) UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    if (window && window->label) window->label->SetText(UiManager::GetText("UI_Attend_Title"));
    for (const Ref<AttendanceSlot>& slot : AttendanceSlotList) {
        if (slot) slot->UpdateSlotData();
    }
    // A missing preference reads as 1, so the first opening is logged and the stored 0 keeps later
    // ones out.
    if (Preferences::GetInt(KEY_FIRST_ATTENDANCE, 1) != 0) {
        Preferences::SetInt(KEY_FIRST_ATTENDANCE, 0);
        FirebaseManager::LogEvent("First_Attendance");
    }
}

void UIAttendance::PopupClose() {
    SetActiveChildObj(false);
    isInitOpenPopup = false;
}

void UIAttendance::OnClickClose() {
    if (UiManager::Instance) UiManager::Instance->ClosePopup(this);
}

}  // namespace vorlane
