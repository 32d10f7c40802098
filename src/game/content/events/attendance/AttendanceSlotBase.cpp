/*
 * Shared behaviour of an attendance cell. The check mark and the notice badge are opposites in
 * SetIsGet, and a click ticks the cell before it calls GetReward, which here opens the result
 * popup with its texts and plays a sound. It grants no items itself.
 */
#include "game/content/events/AttendanceSlotBase.h"

#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {

void AttendanceSlotBase::SetIsGet(bool value) {
    isGet = value;
    SetShown(checkMark, value);
    SetShown(notiImage, !value);
}

void AttendanceSlotBase::OnClickSlot() {
    SetShown(checkMark, true);
    SetShown(notiImage, false);
    GetReward();
}

void AttendanceSlotBase::GetReward() {
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    if (!result || !UiManager::Instance) return;
    result->SetText(UiManager::GetText("UI_ALARM"), UiManager::GetText("UI_EVENT"),
                    UiManager::GetText("UI_Event_REWARD_MESSAGE"));
    UiManager::Instance->OpenPopup(result);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
}

void AttendanceSlotBase::UpdateSlotData() {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account) return;
    SetShown(notiImage, index == account->SpecialAttendanceCount && !account->IsSpecialAttendance);
    // The mark is only turned on here: with a count of 3, cells 0 to 2 are ticked.
    if (index < account->SpecialAttendanceCount) SetShown(checkMark, true);
}

}  // namespace vorlane
