// The alert that offers a restore when the ticket file is damaged.

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/Game.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/TicketAlertTexts.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constinit bool _ticketAlertShown = false;
const bool kKept = RunState::Keep(_ticketAlertShown);

/// The community invite behind the alert's right button: the one that the menu's community button opens.
std::string TICKET_DISCORD_URL() {
    return UiManager::DISCORD_URL();
}

/// The dialog closes after its button's action, and would take a new showing with it.
Routine RaiseAgainOnceClosed(int kind) {
    co_await NextFrame();
    CloudSyncManager::ResetTicketAlertShown();
    CloudSyncManager::RaiseTicketAlert(kind);
}

// Orders a restore for the next login, then restarts. The restart comes last because nothing after
// it can be relied on to run.
void RestoreAndRestart() {
    if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) sync->MarkForceRestoreNextLogin();

    // The player has answered, so a parked alert must not come up again at the title. The ticket
    // marks describe the save that is about to be replaced and go with it. The flush puts all this
    // on the disk before the restart.
    Preferences::SetInt(CloudSyncManager::kParkedAlertKey, 0);
    const std::string cid = SyncMarks::CharKey();
    Preferences::DeleteKey(SyncMarks::LastTicketSumKey(cid));
    Preferences::DeleteKey(SyncMarks::LastUploadedTsumKey(cid));
    Preferences::DeleteKey(SyncMarks::PrevSnapWinKey(cid));
    Preferences::Flush();

    // The alert may have stopped the game with SetGameSpeed(0), so time is set running again
    // first.
    Time::SetScale(1);
    Utility::RestartApplication();
}

// Tries the restart, then a plain load of the title scene, and at last shows the alert again, so
// that the player can retry after both have failed.
void RestoreFromServer(int kind) {
    try {
        RestoreAndRestart();
        return;
    } catch (const std::exception& error) {
        Debug::LogError("[Ticket] 복원 재시작 실패 — 타이틀 강제 로드로 폴백: {0}", error.what());
    }
    try {
        Utility::nowScene = SCENE::TITLE;
        Scene::Load(kTitleScene);
    } catch (const std::exception& error) {
        Debug::LogError("[Ticket] 타이틀 로드도 실패 — 팝업 유지: {0}", error.what());
        StartGlobal(RaiseAgainOnceClosed(kind));
    }
}

void OpenCommunity(int kind) {
    Errors::Guard("opening the community link", [] { Application::OpenUrl(TICKET_DISCORD_URL()); });
    // Only the alert that stopped the game comes back after the visit, as its player still has to
    // choose.
    if (kind == CloudSyncManager::kTicketsDamagedAtUpload) StartGlobal(RaiseAgainOnceClosed(kind));
}

}  // namespace

void CloudSyncManager::UpdateTicketBaseline(std::int64_t sum) {
    const std::string cid = SyncMarks::CharKey();
    // A negative sum or an empty character id leaves the earlier baseline as it is. The stored
    // value is an int, so a sum of 3,000,000,000 is kept as 2,147,483,647.
    if (sum >= 0 && !cid.empty()) Preferences::SetInt(SyncMarks::LastTicketSumKey(cid), SaturatingCast<int>(sum));
}

void CloudSyncManager::ResetTicketAlertShown() {
    _ticketAlertShown = false;
}

// The first call takes the flag, and later ones return at once, whatever their kind, until
// ResetTicketAlertShown. The popup opens in the UI of the current scene, in game or title. If that
// UI is absent, or opening it throws, the kind is parked in the preferences instead.
void CloudSyncManager::RaiseTicketAlert(int kind) {
    if (std::exchange(_ticketAlertShown, true)) return;

    const bool stopsTheGame = kind == kTicketsDamagedAtUpload;
    const TicketAlertTexts& texts = TicketAlertTexts::Pick(TicketAlertTexts::TicketAlertLang());
    const char* message = stopsTheGame ? texts.TICKET_ALERT_MSG_COLLAPSE_FIX : texts.TICKET_ALERT_MSG_RESTORE;
    // Both callbacks hold their own copy of the kind, since they run after this function has
    // returned.
    const Callback restore = [kind] { RestoreFromServer(kind); };
    const Callback openCommunity = [kind] { OpenCommunity(kind); };
    if (stopsTheGame && GameManager::Instance) GameManager::Instance->SetGameSpeed(0);

    try {
        if (Utility::nowScene == SCENE::INGAME && UISystem::Instance) {
            return UISystem::Instance->OpenChoicePopup(texts.title, message, restore, openCommunity, texts.BTN_RESTORE,
                                                       texts.BTN_DISCORD_MOVE);
        }
        if (Utility::nowScene == SCENE::TITLE && TitleManager::Instance) {
            return TitleManager::Instance->OpenSystemChoicePopup(texts.title, message, restore, openCommunity,
                                                                 texts.BTN_RESTORE, texts.BTN_DISCORD_MOVE);
        }
    } catch (const std::exception& error) {
        Debug::LogError("[Ticket] 알림 표시 실패 — 다음 타이틀에서 표시: {0}", error.what());
    }
    // Kept for the title screen of the next start.
    Preferences::SetInt(kParkedAlertKey, kind);
    Preferences::Flush();
}

}  // namespace vorlane
