// The two questions that are asked before an upload replaces a cloud save with more progress.

#include "base/Format.h"
#include "base/RunState.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/GateDialog.h"
#include "game/actions/SaveConflict.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

using namespace actions;

namespace {

// A null summary counts as level 0, so the gate prints "Lv.0" for it.
int LevelOf(const AccountSummary* summary) {
    return summary ? summary->level : 0;
}

// Slots {0} and {1} belong to the cloud and {2} and {3} to the device, in both languages, so a
// reordered argument list would swap the two saves on screen. A null summary gives "? · Lv.0".
std::string GateQuestion(const AccountSummary* cloud, const AccountSummary* device) {
    const std::string format = UiText::Get(
        "UiMsg_Gate_01",
        "서버에 더 많이 진행된 데이터가 있습니다.\n\n서버 데이터: {0} · Lv.{1}\n이 기기: {2} · Lv.{3}\n\n"
        "[서버 데이터 받기]를 누르면 서버 데이터로 이어서 플레이합니다.\n"
        "[이 기기 데이터로 계속]을 누르면 서버 데이터가 이 기기 데이터로 대체됩니다.",
        "The server has data with more progress.\n\nServer data: {0} · Lv.{1}\nThis device: {2} · Lv.{3}\n\n"
        "[Get server data] continues with the server data.\n"
        "[Continue with this device] replaces the server data with this device's data.");
    return Format(format, SaveConflict::StageText(cloud), LevelOf(cloud), SaveConflict::StageText(device),
                  LevelOf(device));
}

// Names only the cloud's stage and level, because that is the side the overwrite destroys. The
// [FF4040] and [-] marks enclose the sentence about the loss and have to stay paired in each
// translation.
std::string OverwriteWarning(const AccountSummary* cloud) {
    const std::string format = UiText::Get(
        "UiMsg_Gate_Confirm_01",
        "이 기기 데이터로 서버 데이터를 대체합니다.\n[FF4040]서버의 진행({0} · Lv.{1})은 영구히 사라집니다.[-]\n"
        "정말 진행하시겠습니까?",
        "This device's data will replace the server data.\n"
        "[FF4040]The server's progress ({0} · Lv.{1}) will be lost permanently.[-]\nAre you sure?");
    return Format(format, SaveConflict::StageText(cloud), LevelOf(cloud));
}

// Answers false on both paths: once the cloud data has been taken, the upload that was waiting at
// the gate must not go ahead.
void TakeServerData(const NetworkManager::Answer<bool>& allowed) {
    CloudSyncManager::Instance()->ResolveConflictUseCloud([allowed] {
        // On the title scene the answer is enough; the two flags stay untouched and the
        // application is not restarted.
        if (Utility::nowScene == SCENE::TITLE) {
            allowed(false);
            return;
        }
        // The weaker account is still in memory. It must reach neither the restored files nor the cloud.
        Store().suspendAutoSave = true;
        CloudSyncManager::Instance()->SuppressUpload = true;
        // The answer comes after both flags are set, so code that it triggers already finds saving
        // and uploading switched off, and before the restart, so the waiting upload still hears
        // it.
        allowed(false);
        Utility::RestartApplication();
    });
}

}  // namespace

void NetworkManager::InstallOverwriteGateHook() {
    static bool _gateHookInstalled = false;
    [[maybe_unused]] static const bool kept = RunState::Keep(_gateHookInstalled);
    // The exchange sets the flag and returns its old value, so the hook is assigned on the first
    // call and left alone while the flag stays set.
    if (!std::exchange(_gateHookInstalled, true)) CloudSyncManager::OnOverwriteGateBlocked = AskOverwriteGate;
}

// Either sign is enough. The recent touch covers moments without a popup, such as the wait between
// the first question and the second.
bool NetworkManager::GateUiAlive() {
    return GateDialog::WasTouchedLately() || GateDialog::GatePopupStillMine();
}

// Puts the first question. The device button does not permit the upload by itself; it leads to
// CoGateSecondConfirm, the one place where allowed can receive true. Each path that cannot show a
// dialog answers false, which keeps the cloud save.
void NetworkManager::AskOverwriteGate(const std::string& uid, SummaryPtr cloud, SummaryPtr device,
                                      Answer<bool> allowed) {
    // Captures copies, because the button is pressed after this method has returned and its
    // reference parameters may be gone.
    const auto onKeepDevice = [uid, cloud, allowed] {
        GateDialog::Touch();
        if (const Ref<NetworkManager> service = Existing()) {
            service->Start(service->CoGateSecondConfirm(uid, cloud, allowed));
        } else {
            Debug::LogError("[CloudSync][게이트] 2차 확인을 띄울 수 없음 — 업로드 금지(클라우드 보존)");
            allowed(false);
        }
    };

    GateDialog::Touch();
    const bool opened = GateDialog::OpenGateChoice(
        GateDialog::Title(), GateQuestion(cloud.get(), device.get()), [allowed] { TakeServerData(allowed); },
        onKeepDevice, UiText::Get("UiMsg_Gate_BtnCloud", "서버 데이터 받기", "Get server data"),
        UiText::Get("UiMsg_Gate_BtnLocal", "이 기기 데이터로 계속", "Continue with this device"));
    if (opened) {
        GateDialog::TagGatePopup();
    } else {
        Debug::LogError("[CloudSync][게이트] 확인 UI 없음 — 업로드 금지(클라우드 보존)");
        allowed(false);
    }
}

// The parameters are taken by value, since the coroutine outlives the call that started it and
// references could dangle after the first co_await.
Routine NetworkManager::CoGateSecondConfirm(std::string uid, SummaryPtr cloud, Answer<bool> allowed) {
    // Both buttons and the late check hold copies of this lambda, so the flag sits behind a
    // shared_ptr. If the check has already answered false, a later press of Overwrite returns at
    // once and leaves OverwriteConfirmedUid alone.
    const auto answerOnce = [uid, allowed, answered = std::make_shared<bool>(false)](bool overwrite) {
        if (std::exchange(*answered, true)) return;
        // Recorded before the answer, so that whatever allowed(true) starts can already see which
        // account was confirmed.
        if (overwrite) CloudSyncManager::OverwriteConfirmedUid = uid;
        allowed(overwrite);
    };

    // Gives the first popup time to close before the second one is opened.
    co_await RealSeconds(GateDialog::kCloseSeconds);
    GateDialog::Touch();
    const bool opened = GateDialog::OpenGateChoice(
        GateDialog::Title(), OverwriteWarning(cloud.get()), [answerOnce] { answerOnce(false); },
        [answerOnce] { answerOnce(true); }, UiText::Get("UiMsg_ForceSave_05", "취소", "Cancel"),
        UiText::Get("UiMsg_Gate_Confirm_Go", "덮어쓰기", "Overwrite"));
    if (!opened) {
        Debug::LogError("[CloudSync][게이트] 2차 확인 UI 없음 — 업로드 금지(클라우드 보존)");
        answerOnce(false);
        co_return;
    }

    GateDialog::TagGatePopup();
    co_await RealSeconds(GateDialog::kCheckSeconds);
    // Covers a popup that vanished without a button press, which would leave the upload waiting
    // for an answer. After a press this does nothing, and if the popup is still open the buttons
    // remain able to answer.
    if (!GateDialog::GatePopupStillMine()) answerOnce(false);
}

}  // namespace vorlane
