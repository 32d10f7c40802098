// The save button, and the warnings for progress that is not being saved.
#include "base/DateTime.h"
#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/AccountSummary.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using FailReason = CloudSyncManager::UploadFailReason;

// Length of the rest that follows a successful save, manual or forced. A failed save starts no
// rest, so the button can be pressed again at once.
constexpr int kSaveRestSeconds = 60;
// Measured in unscaled time by CheckSaveFailNotice, so a time scale of 0 does not hold the disk
// check back.
constexpr float kDiskCheckSeconds = 5;
constexpr float kFailureToastSeconds = 4;

// Title shared by the popups here. When the text table gives an empty string, the Korean word
// stands in, whatever the language.
std::string AlarmTitle() {
    const std::string title = Utility::GetText("UI_ALARM");
    return title.empty() ? "알림" : title;
}

std::string DiskFailureText() {
    return UiText::Get("UiMsg_SaveFail_Disk",
                       "기기에 게임 데이터를 저장하지 못하고 있습니다.\n이 상태에서는 진행이 기기와 클라우드 모두에 "
                       "저장되지 않습니다.\n\n"
                       "기기 저장공간을 확인해 주세요. 저장이 다시 되면 자동으로 이어서 저장됩니다.\n"
                       "그전에 게임을 끄면 최근 진행이 사라질 수 있습니다.",
                       "The game can't save data to this device.\nRight now your progress isn't being saved to the "
                       "device or the cloud.\n\n"
                       "Please check your device storage. Saving resumes automatically once it works again.\n"
                       "If you close the game before that, recent progress may be lost.");
}

std::string FailureText(FailReason reason) {
    // StaleSkipped has no case because OnManualSaveDone answers it with the overwrite dialog
    // before it asks for a text. A reason without a case of its own gets the network message.
    switch (reason) {
        case FailReason::Suppressed:
            // A full disk suppresses uploads too, and there a restart would lose the unsaved progress.
            if (SaveFailGuard::Sealed()) return DiskFailureText();
            // Without a sealed disk, a suppressed upload is put down to a newer save from another
            // device, and there reconnecting is the right advice.
            return UiText::Get(
                "UiMsg_SaveFail_NewerElsewhere",
                "다른 기기에서 더 최신 데이터가 저장되어 있습니다.\n다시 접속하면 최신 데이터로 이어집니다.",
                "Newer data was saved from another device.\nReconnect to continue from it.");
        case FailReason::NotLoggedIn:
            return UiText::Get(
                "UiMsg_SaveFail_NotSignedIn",
                "로그인 상태가 아니어서 클라우드 저장을 할 수 없습니다.\n(게임 데이터는 기기에 저장되어 있습니다)",
                "You are not signed in, so the cloud cannot be used.\n(Your game is saved on this device.)");
        case FailReason::Busy:
            return UiText::Get("UiMsg_SaveFail_Busy", "자동 저장이 진행 중입니다. 잠시 후 다시 시도해 주세요.",
                               "An automatic save is in progress. Please try again shortly.");
        case FailReason::HybridSuspicious:
            // The connection is fine: the cloud's copy is kept from a save that looks loaded only in part.
            return UiText::Get(
                "UiMsg_SaveFail_NoEquipment",
                "이 기기의 데이터에 장비가 하나도 없어 클라우드에 저장하지 않았습니다.\n클라우드의 데이터는 그대로 "
                "보존됩니다.",
                "This device's data holds no equipment, so it was not saved to the cloud.\nThe data in the cloud "
                "is kept as it was.");
        default:
            return UiText::Get("UiMsg_SaveFail_Network", "저장 실패 — 네트워크 연결을 확인해 주세요.",
                               "Saving failed. Please check your connection.");
    }
}

/// Empty when nothing has been uploaded yet.
std::string LastUploadLine(CloudSyncManager& cloud) {
    // Both callers test the result for emptiness and then leave out the line breaks around it as
    // well, so no blank gap shows before the first upload.
    const std::string when = cloud.LastUploadOkText();
    if (when.empty()) return {};
    return Format(UiText::Get("UiMsg_SaveStall_02", "마지막 클라우드 저장: {0}", "Last cloud save: {0}"), when);
}

/// One of the two saves of the overwrite dialog.
std::string DescribeSave(const std::string& heading, const AccountSummary* summary, const std::string& savedAt) {
    // A missing summary is replaced by a default one, so the dialog still opens when the cloud
    // gave none. Numbers below 1 count as unknown: stage and level then show "?", power shows "-".
    // A power of 12345 shows as 12,345.
    const AccountSummary save = summary ? *summary : AccountSummary();
    return Format("[FFCC44]■ {0}[-]\n{1} {2}  Lv.{3}\n{4} {5}\n{6} {7}", heading,
                  UiText::Get("UI_CloudConflict_Stage", "스테이지", "Stage"),
                  save.bestStage >= 1 ? CloudSyncManager::StageLabel(save.bestStage) : "?",
                  save.level >= 1 ? ToText(save.level) : "?", UiText::Get("UI_CloudConflict_Power", "전투력", "Power"),
                  save.power >= 1 ? ToText(save.power, "#,0") : "-",
                  UiText::Get("UI_CloudConflict_Saved", "저장", "Saved"), savedAt);
}

std::string OverwriteQuestion(const AccountSummary* cloudSave, std::int64_t savedMs) {
    constexpr std::int64_t kLastValidMs = 253'402'214'400'000;  // The eve of the year 10000.
    // A time of 0 or less, or one too late, shows as "?". The upper bound lies a full day before
    // the year 10000, so the shift to local time cannot push the date past the year 9999.
    const bool isDated = savedMs >= 1 && savedMs < kLastValidMs;
    const std::string cloudTime = isDated ? DateTime::FromUnixMs(savedMs).ToLocalTime().ToString("MM-dd HH:mm") : "?";
    // What an upload would send, power included: the preferences hold no power, and would show "-".
    const AccountSummary localSave = CloudSyncManager::BuildAccountSummary();

    // The cloud's save comes first and this device's second, in the same layout, so the player can
    // compare them before choosing. The last paragraph says that the cloud's data will be
    // replaced.
    return Format(
        "{0}\n\n{1}\n\n{2}\n\n{3}",
        UiText::Get("UiMsg_ForceSave_01",
                    "다른 기기에서 더 최신 데이터가 저장되어 있어 저장되지 않았습니다.\n이 기기의 현재 데이터로 "
                    "저장하시겠습니까?",
                    "Saving failed because newer data was saved from another device.\nSave this device's current data "
                    "instead?"),
        DescribeSave(UiText::Get("UI_CloudConflict_Cloud", "클라우드 (다른 기기)", "Cloud (other device)"), cloudSave,
                     cloudTime),
        DescribeSave(UiText::Get("UiMsg_ForceSave_02", "이 기기", "This device"), &localSave,
                     Preferences::GetString("CloudSync_LastLocalSaveAt", "?")),
        UiText::Get("UiMsg_ForceSave_03",
                    "저장하면 클라우드의 데이터가 이 기기 데이터로 교체됩니다.\n(이전 기록은 서버 백업에 남습니다.)",
                    "Saving will replace the cloud data with this device's data.\n(The previous data is kept in the "
                    "server backup.)"));
}

// Also false while the popup does not exist yet. The stall and disk notices ask this first,
// because they write into the one shared system popup and would replace a message still being
// read.
bool IsSystemPopupFree() {
    return UISystemPopup::Instance && !UISystemPopup::Instance->IsOpen();
}

bool IsSystemPopupOpenOrWaiting() {
    // Used without a null check: both callers have passed IsSystemPopupFree just before, which
    // proves that the instance exists.
    const Ref<UIPopup> popup = UISystemPopup::Instance;
    // A popup may be queued in the stack instead of opening at once. Counting that as shown keeps
    // the next check from setting the same message again.
    return popup->IsOpen() || std::ranges::count(UiManager::Instance->stackOpenPopups, popup) > 0;
}

}  // namespace

void UiManager::OnClickSaveGame() {
    // Two separate locks: _isCloudSaving covers the upload until its callback, _saveCooldown the
    // rest after a success. A press during either is dropped, not queued.
    if (_isCloudSaving || _saveCooldown) return;
    _isCloudSaving = true;
    CloudSyncManager::Instance()->MarkMeaningfulProgress();
    CloudSyncManager::Instance()->UploadToCloud(Bind(&UiManager::OnManualSaveDone));
}

void UiManager::OnManualSaveDone(bool ok) {
    // Cleared before the result is handled, since ForceSave refuses to run while it is set. Left
    // set, it would also keep the save button dead after a failure.
    _isCloudSaving = false;
    CloudSyncManager& cloud = *CloudSyncManager::Instance();
    if (ok) {
        OnSaved();
    } else if (cloud.LastFailReason == FailReason::StaleSkipped) {
        // Newer data in the cloud is the one failure that the player can overrule, so it leads to
        // a question instead of a toast.
        ShowForceSavePopup();
    } else {
        // The time of the last good upload goes under the reason, so the player can judge how much
        // progress is at stake.
        const std::string lastUpload = LastUploadLine(cloud);
        UISystem::Instance->SetMsg(FailureText(cloud.LastFailReason) + (lastUpload.empty() ? "" : "\n" + lastUpload),
                                   kFailureToastSeconds);
    }
    if (Application::IsDevelopmentBuild()) LocalDataManager::Instance()->VerifySaveIntegrity(false);
}

void UiManager::OnSaved() {
    UISystem::Toast("UI_GAME_SAVE_MESSAGE");
    Start(SaveCooldownRoutine());
}

Routine UiManager::SaveCooldownRoutine() {
    // Read before the first countdown text replaces it; read later, the label would be left with a
    // time as its caption.
    const std::string caption = SaveGameLabel->Text();
    const auto setResting = [this](bool resting) {
        _saveCooldown = resting;
        SaveGameButtonObj->Get<Button>()->SetInteractable(!resting);
        // Or it would put the caption back each time the menu opens.
        if (const Ref<UiString> translator = SaveGameLabel->node->Get<UiString>()) translator->SetEnabled(!resting);
    };

    setResting(true);
    // Runs from 60 down to 1, so the label goes from "1:00" through "0:59" to "0:01", one step a
    // second.
    for (int left = kSaveRestSeconds; left > 0; --left) {
        SaveGameLabel->SetText(Format("{0}:{1:D2}", left / 60, left % 60));
        co_await Seconds(1);
    }
    // The caption is put back before the button and the translator are enabled, so the label is
    // whole when either can act on it again.
    SaveGameLabel->SetText(caption);
    setResting(false);
}

void UiManager::ShowForceSavePopup() {
    // The cloud's summary arrives by callback, so the dialog opens some time after the failed
    // save. No save is marked as running meanwhile.
    CloudSyncManager::Instance()->PeekCloudSummary(
        Bind([this](std::shared_ptr<const AccountSummary> cloudSave, std::int64_t savedMs, std::int64_t) {
            // Cancel has no action, so the cloud's copy stays as it is; the other button leads to
            // ForceSave.
            UISystem::Instance->OpenChoicePopup(
                AlarmTitle(), OverwriteQuestion(cloudSave.get(), savedMs), nullptr, Bind(&UiManager::ForceSave),
                UiText::Get("UiMsg_ForceSave_05", "취소", "Cancel"),
                UiText::Get("UiMsg_ForceSave_06", "이 기기 데이터로 저장", "Save this device's data"));
            UIChoicePopup::Instance->MakeTall();
            // Leaves the choice to the two buttons, because one of them replaces the cloud's data.
            UIChoicePopup::Instance->BlockBackKey = true;
        }));
}

void UiManager::ForceSave() {
    // Tests and takes the lock in one step: if a save began while the dialog was open, this one is
    // dropped. The callback releases the lock on success and failure alike.
    if (std::exchange(_isCloudSaving, true)) return;
    CloudSyncManager::Instance()->MarkMeaningfulProgress();
    CloudSyncManager::Instance()->ForceSaveThisDevice(Bind([this](bool ok) {
        _isCloudSaving = false;
        if (ok) return OnSaved();
        UISystem::Instance->SetMsg(UiText::Get("UiMsg_ForceSave_04", "저장에 실패했습니다. 잠시 후 다시 시도해 주세요.",
                                               "Saving failed. Please try again later."));
    }));
}

void UiManager::UpdateOfflineIndicator() {
    // Comes before the interval test below, because the disk notice keeps its own, separate timer.
    CheckSaveFailNotice();
    _offlineCheckTimer += Time::UnscaledDelta();
    // The first call passes without waiting for the interval, so the indicator is right from the
    // start.
    const bool isFirstCheck = !std::exchange(_offlineStateInit, true);
    if (!isFirstCheck && _offlineCheckTimer < OFFLINE_CHECK_INTERVAL) return;
    _offlineCheckTimer = 0;

    CloudSyncManager& cloud = *CloudSyncManager::Instance();
    // A failed upload alone does not count: if nothing local is waiting for the cloud, there is
    // nothing to lose.
    const bool unsynced = cloud.HasFailedUpload() && cloud.HasUnsyncedLocal();
    const bool reachable = Device::IsOnline();
    const bool stalled = cloud.SaveStalled();
    const bool isOff = !reachable || unsynced || stalled || SaveFailGuard::Sealed();

    // The end of a stall rearms the popup, so each new stall is told once. While one lasts, the
    // flag is set just when the popup has opened or is queued; otherwise the next check tries
    // again.
    if (!stalled) {
        _stallPopupShown = false;
    } else if (reachable && !_stallPopupShown && !cloud.StallStopped() && IsSystemPopupFree()) {
        ShowSaveStalledPopup(cloud);
        _stallPopupShown = IsSystemPopupOpenOrWaiting();
    }

    const bool changed = isOff != std::exchange(_lastOfflineState, isOff);
    // The first check sets the object even without a change, because its state in the scene may
    // differ from the remembered one.
    if (isFirstCheck || changed) OfflineIndicatorObj->SetActive(isOff);

    const NetworkManager& actions = *NetworkManager::Instance();
    // Repeated at each check while the failed upload stands. It waits for the login and the game
    // data, so that a half-loaded game is not uploaded.
    if (unsynced && reachable && actions.offlineLoginCompleted && actions.gameDataReady) cloud.RetryUploadNow();
}

void UiManager::ShowSaveStalledPopup(CloudSyncManager& cs) {
    // The quick sign of staleness can come before 15 minutes have passed, so it gets a wording
    // without a duration.
    const std::string problem = cs.SaveStaleFast()
                                    ? UiText::Get("UiMsg_SaveStall_04", "클라우드 저장이 반영되지 않고 있습니다.",
                                                  "Your progress is not being saved to the cloud.")
                                    : UiText::Get("UiMsg_SaveStall_01", "클라우드 저장이 15분 넘게 되지 않고 있습니다.",
                                                  "Your progress has not been saved to the cloud for over 15 minutes.");
    const std::string lastUpload = LastUploadLine(cs);
    const std::string advice = UiText::Get(
        "UiMsg_SaveStall_03",
        "다른 기기에서 같은 계정으로 접속했거나 저장이 막힌 상태일 수 있습니다.\n"
        "이 상태로 기기를 끄면 최근 진행이 사라질 수 있으니, 게임을 완전히 종료한 뒤 다시 실행해 주세요.\n"
        "선택 화면이 나오면 '이 기기 데이터 유지'를 선택해 주세요.",
        "Another device may be using this account, or saving is blocked.\n"
        "If you turn this device off now, recent progress may be lost. Please fully close and restart the game.\n"
        "If a choice screen appears, select 'Keep this device's data'.");
    // With a last upload, the text reads problem, time, blank line, advice; without one, the
    // advice follows the problem directly.
    UISystemPopup::Instance->SetPopup(AlarmTitle(),
                                      problem + "\n" + (lastUpload.empty() ? "" : lastUpload + "\n\n") + advice);
}

void UiManager::CheckSaveFailNotice() {
    _saveFailNoticeTimer += Time::UnscaledDelta();
    if (_saveFailNoticeTimer < kDiskCheckSeconds) return;
    _saveFailNoticeTimer = 0;

    // Once the disk can be written again the flag drops, so a later failure is announced anew.
    // During one failure the notice appears once, as soon as the system popup is free.
    if (!SaveFailGuard::Sealed()) {
        _saveFailNoticeShown = false;
    } else if (!_saveFailNoticeShown && IsSystemPopupFree()) {
        UISystemPopup::Instance->SetPopup(AlarmTitle(), DiskFailureText());
        _saveFailNoticeShown = IsSystemPopupOpenOrWaiting();
    }
}

void UiManager::ShowOfflineDataWarningIfNeeded() {
    // Being online but signed out warns too, since uploads need an account. A call made while
    // online and signed in leaves the flag alone, so a later call can still warn.
    if (s_offlineWarnShown || (Device::IsOnline() && AuthHelper::IsLoggedIn())) return;
    s_offlineWarnShown = true;
    UISystemPopup::Instance->SetPopup(
        AlarmTitle(), UiText::Get("UiMsg_Offline_Warning",
                                  "오프라인 상태입니다.\n진행 데이터가 기기에만 임시 저장됩니다.\n"
                                  "네트워크 연결 전에 앱을 삭제하면 데이터가 사라질 수 있습니다.\n"
                                  "네트워크가 연결되면 자동으로 클라우드에 백업됩니다.",
                                  "You are offline.\nFor now, your progress is saved on this device only.\n"
                                  "It may be lost if you remove the game before you reconnect.\n"
                                  "It is backed up to the cloud as soon as you are online."));
}

}  // namespace vorlane
