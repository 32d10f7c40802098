#include "game/cloudsave/SaveDamageAlert.h"

#include "base/RunState.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Device.h"

namespace vorlane {

namespace {

constinit bool shown = false;
const bool kKept = RunState::Keep(shown);

/// After the start-up popups, which would otherwise lie over it or close it.
bool HudSettled() {
    const Ref<UiManager> hud = UiManager::Instance;
    return hud && UiManager::LoginPopupsDone && hud->isReadyOpenPopup && !hud->TopPopup();
}

Routine OpenWhenSettled() {
    while (!HudSettled()) co_await NextFrame();
    if (!UISystem::Instance) co_return;
    const std::string title = UiText::Get("UI_SaveDamage_Title", "저장 데이터 안내", "Save Data Notice");
    const std::string restore = UiText::Get("UI_SaveDamage_Restore", "서버 데이터로 복원", "Restore from Server");
    const std::string playOn = UiText::Get("UI_SaveDamage_Continue", "계속하기", "Continue");
    if (!SaveDamageAlert::CanRestore()) {
        // No cloud save can be reached: a restore would only restart into the same damage. The player is told, and
        // plays on with what is here; the damage stands, so the next start online offers the cloud save again.
        UISystem::Instance->OpenInformationPopup("UI_SaveDamage_Title", "UI_SaveDamage_Offline");
        co_return;
    }
    if (SaveDamage::Any()) {
        UISystem::Instance->OpenChoicePopup(
            title,
            UiText::Get("UI_SaveDamage_Desc", "이 기기의 저장 데이터 일부가 없거나 손상되었습니다.",
                        "Some of your save data on this device is missing or damaged."),
            SaveDamageAlert::RestoreFromServer, SaveDamageAlert::PlayOn, restore, playOn);
    } else if (!SaveDamage::OlderCopies().empty()) {
        // The lists load, from a copy one save older: the player hears that the last changes to them may be gone.
        UISystem::Instance->OpenChoicePopup(
            title,
            UiText::Get("UI_SaveDamage_Older", "이 기기의 저장 데이터 일부가 손상되어 이전 사본으로 불러왔습니다.",
                        "Some save data on this device was damaged and was read from its earlier copy."),
            SaveDamageAlert::RestoreFromServer, SaveDamage::ForgetOlderCopies, restore, playOn);
    } else {
        co_return;
    }
    // Only a button chooses: playing on gives the cloud's copy up.
    UIChoicePopup::Instance->BlockBackKey = true;
}

}  // namespace

void SaveDamageAlert::RaiseIfNeeded() {
    if ((!SaveDamage::Any() && SaveDamage::OlderCopies().empty()) || std::exchange(shown, true)) return;
    StartGlobal(OpenWhenSettled());
}

bool SaveDamageAlert::CanRestore() {
    return Device::IsOnline() && AuthHelper::IsLoggedIn();
}

void SaveDamageAlert::RestoreFromServer() {
    // The sign-in after the restart takes any readable cloud save; with none, the damage stands and is told again.
    CloudSyncManager::Instance()->MarkForceRestoreNextLogin();
    Time::SetScale(1);
    Utility::RestartApplication();
}

void SaveDamageAlert::PlayOn() {
    SaveDamage::Accept();
    // The lists in memory are all there is now: they go to the disk at once, and with the next upload to the cloud.
    LocalDataManager::Instance()->SaveAll();
    CloudSyncManager::MarkLocalDirty();
}

}  // namespace vorlane
