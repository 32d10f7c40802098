// The hot times, and the badge of the events' button: the events' part of the HUD.
#include "base/DateTime.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/events/AttendanceEvents.h"
#include "game/content/events/EventOpsTab.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/events/UIEvent.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"

namespace vorlane {
namespace {

// Both bounds are minutes of the day, with the start inside and the end outside: a window from 720
// to 780 holds from 12:00 through 12:59. A window whose end is not above its start covers nothing,
// so one row cannot run across midnight.
bool Covers(const Tables::Attendance& window, const DateTime& now) {
    const int minute = now.Hour() * 60 + now.Minute();
    return minute >= window.Event_Start_Time && minute < window.Event_End_Time;
}

/// Adding them again only refreshes them.
void AddHotTimeBuffs(const Tables::Attendance& window) {
    for (const int key : window.Buff_Index) {
        const Tables::BuffData* buff = Tables::BuffData::Get(key);
        // The first coefficient is read below, so a buff with an empty list has to be skipped
        // here.
        if (!buff || buff->coefficientMax.empty()) continue;
        // The negated window key marks which window gave the buff; RemoveHotTimeBuffs must pass
        // the same value to find it again.
        PlayerControl::Instance->AddBuff(buff, -window.key, PlayerControl::Instance, buff->coefficientMax.front());
    }
}

void RemoveHotTimeBuffs(const Tables::Attendance& window) {
    for (const int key : window.Buff_Index) PlayerControl::Instance->RemoveBuff(-window.key, key);
}

}  // namespace

void UiManager::HotTimeChecker() {
    const Tables::Attendance* morningRow = UIEvent::Instance->AmHotTime();
    const Tables::Attendance* eveningRow = UIEvent::Instance->PmHotTime();
    if (!morningRow || !eveningRow || !PlayerControl::Instance) return;

    const DateTime now = ServerClock::LocalNow();
    const bool morning = Covers(*morningRow, now);
    // An extra hot time counts as the evening window, but only while the morning one is not
    // running, so the morning's buffs win.
    const bool evening = Covers(*eveningRow, now) || (!morning && HotTimeExtra::IsActive(now));

    AccountManager& account = *AccountManager::Instance();
    if (morning || evening) {
        AddHotTimeBuffs(morning ? *morningRow : *eveningRow);
        // One window can follow the other with no idle check between them, so the other's buffs
        // are dropped here too.
        RemoveHotTimeBuffs(morning ? *eveningRow : *morningRow);
    } else if (account.IsAMHotTime || account.IsPMHotTime) {
        // The flags still hold the previous check's result, which tells whose buffs to remove;
        // they must be overwritten only after this.
        RemoveHotTimeBuffs(account.IsAMHotTime ? *morningRow : *eveningRow);
    }
    account.IsAMHotTime = morning;
    account.IsPMHotTime = evening;

    for (const Ref<Node>& icon : HotTimeBuffIcons) icon->SetActive(morning || evening);
    BuffGrid->Reposition();
}

void UiManager::RefreshEventNoti() {
    const bool hotTimeReward = HotTimeAutoGrant::RewardClaimable();
    if (UIEvent::Instance) SetShown(UIEvent::Instance->hotTimeNotiImg, hotTimeReward);
    EventNewObj->SetActive(!AccountManager::Instance()->IsSpecialAttendance || IsAnyAccessTimeEventClaimable() ||
                           hotTimeReward || EventSpendTab::Claimable() || EventOpsTab::AnyClaimable());
}

bool UiManager::IsAnyAccessTimeEventClaimable() {
    const AccountManager& account = *AccountManager::Instance();
    std::size_t index = 0;
    for (const AttendanceEvents::Row& step : AttendanceEvents::PlayTimeRows()) {
        // Claims are matched to rows by position, and a row beyond the end of the list counts as
        // unclaimed.
        const bool isClaimed = index < account.accessTimeCount.size() && account.accessTimeCount[index] > 0;
        // Here Event_End_Time is the access time a row requires, not a minute of the day; reaching
        // it exactly is enough.
        if (!isClaimed && step.row->Event_End_Time <= account.accessTime) return true;
        ++index;
    }
    return false;
}

}  // namespace vorlane
