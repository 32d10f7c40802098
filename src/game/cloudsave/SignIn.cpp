// Signing in, naming the character, and removing the account.

#include <optional>

#include "base/Strings.h"
#include "engine/Time.h"
#include "game/actions/ActionSupport.h"
#include "game/app/server/NicknameService.h"
#include "game/app/server/ResetManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/ui/SetShown.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace actions;

namespace {

/// No server checks the token; the loading scene only waits for it to be set.
constexpr const char* kPlaceholderToken = "offline";
constexpr const char* kDefaultNickname = "모험가";
constexpr float kCloudDeleteSeconds = 8;
constexpr float kUserDeleteSeconds = 5;

/// Shared with the request, whose answer may come after the wait for it has been given up.
using LateAnswer = std::shared_ptr<std::optional<bool>>;

Routine AwaitAnswer(LateAnswer answer, float limitSeconds) {
    for (float waited = 0; !answer->has_value() && waited < limitSeconds;) {
        waited += Time::UnscaledDelta();
        co_await NextFrame();
    }
}

void ShowTitleStartButton() {
    const Ref<TitleManager> title = TitleManager::Instance;
    if (!title) return;

    if (Account().NickName.empty()) title->isTokenCountZero = true;
    SetShown(title->CreateAccountBtnObj, false);
    SetShown(title->StartBtnObj, true);
    SetShown(title->ServerLoadingObj, false);
    SetShown(title->LoginObj, false);
}

}  // namespace

void NetworkManager::SignInAuthServer(LoginSocial /*kind*/, const std::string& /*memberId*/,
                                      const std::string& /*token*/, const Callback& success, const Callback& /*fail*/) {
    PlayerToken = kPlaceholderToken;
    offlineLoginCompleted = false;
    gameDataReady = false;
    Store().suspendAutoSave = false;

    // Whose save this is cannot be told, so nothing may be uploaded in this run.
    CloudSyncManager::Instance()->SuppressUpload = AuthHelper::AccountUnverified;
    if (AuthHelper::AccountUnverified) {
        ContinueOfflineLogin(CloudSyncResult::Failed, success);
        return;
    }

    const Callback sync = Bind([this, success] { SyncWithCloud(success); });
    CloudSyncManager::Instance()->ClaimSessionAndWaitHandoff([sync] { ResetManager::CheckAndApplyReset(sync); });
}

void NetworkManager::SyncWithCloud(const Callback& success) {
    InstallOverwriteGateHook();
    CloudSyncManager::Instance()->DownloadAndRestore(Bind([this, success](CloudSyncResult result) {
        if (result == CloudSyncResult::Conflict) {
            ShowCloudConflictPopup(success);
        } else {
            ContinueOfflineLogin(result, success);
        }
    }));
}

void NetworkManager::ContinueOfflineLogin(CloudSyncResult syncResult, const Callback& success) {
    Store().InitAccount();
    // After a reset this is a new account, which has to be saved like any other.
    Store().isDataDeleted = false;
    ShowTitleStartButton();
    FirebaseManager::InitializeRanking();
    offlineLoginCompleted = true;

    if (syncResult == CloudSyncResult::LocalNewer || syncResult == CloudSyncResult::NoData) {
        CloudSyncManager::Instance()->UploadToCloudWhenReady();
    }
    Reply(success);
}

void NetworkManager::PlayerCreate(const std::string& nickname, const Callback& success, const Callback& fail) {
    if (IsBlank(nickname)) {
        const std::string stored = Preferences::GetString(LocalDataManager::KEY_NICKNAME);
        const std::string name = LocalDataManager::IsPlaceholderNickname(stored) ? kDefaultNickname : stored;
        Account().NickName = name;
        Store().SetNickname(name, success, false);
    } else if (AuthHelper::CurrentUserId().empty()) {
        Reply(fail);
    } else {
        SetNickname(nickname, success, fail, false);
    }
}

void NetworkManager::SetNickname(const std::string& nickName, const Callback& success, const Callback& failed,
                                 bool markChanged) {
    NicknameService::ClaimAndApply(nickName, success, failed, markChanged);
}

void NetworkManager::RequestWithdrawalAuthServer(const Callback& success, const Callback& fail) {
    Start(OfflineWithdrawalRoutine(success, fail));
}

Routine NetworkManager::OfflineWithdrawalRoutine(Callback success, Callback fail) {
    // The battle goes on meanwhile, and any of its rewards could upload the save again.
    const Ref<CloudSyncManager> cloud = CloudSyncManager::Instance();
    const bool wasSuppressed = std::exchange(cloud->SuppressUpload, true);

    const LateAnswer saveDeleted = std::make_shared<std::optional<bool>>();
    cloud->DeleteCloud([saveDeleted](bool ok) { *saveDeleted = ok; });
    co_await AwaitAnswer(saveDeleted, kCloudDeleteSeconds);
    if (!saveDeleted->value_or(false)) {
        cloud->SuppressUpload = wasSuppressed;
        Reply(fail);
        co_return;
    }

    // With the save gone there is no way back, so a user that cannot be deleted does not stop the wipe.
    const LateAnswer userDeleted = std::make_shared<std::optional<bool>>();
    authHelper->DeleteUser([userDeleted](bool ok) { *userDeleted = ok; });
    co_await AwaitAnswer(userDeleted, kUserDeleteSeconds);

    authHelper->SignOut();
    Store().DeleteAllLocalData();
    Reply(success);
}

void NetworkManager::ResetPlayer(const Callback& success) {
    Store().DeleteAllLocalData();
    if (TitleManager::Instance) TitleManager::Instance->CheckServer();
    Reply(success);
}

}  // namespace vorlane
