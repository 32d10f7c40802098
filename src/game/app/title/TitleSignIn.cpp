// From the server check to the start button, and what the player is warned of on the way.

#include "base/Random.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/S2PushTopic.h"
#include "game/app/server/ServerContext.h"
#include "game/app/server/ServerSwitch.h"
#include "game/app/server/UIServerSelect.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/TitleConsentPanel.h"
#include "game/app/title/TitleManager.h"
#include "game/app/title/TitleRankBoard.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr float kAuthWaitSeconds = 10;

std::string NameOf(SERVER_ADDRESS environment) {
    switch (environment) {
        case SERVER_ADDRESS::Dev: return "Dev Server";
        case SERVER_ADDRESS::QA: return "QA Server";
        default: return "";
    }
}

// Platform and Guid are stored together and flushed at once, since CheckLogin and SignInAuth read
// both on the next start and have to find a pair that belongs to the same sign-in.
void RememberSignIn(const std::string& platformKey) {
    Preferences::SetString(LoginKeys::kPlatform, platformKey);
    Preferences::SetString(LoginKeys::kGuid, AuthHelper::CurrentUserId());
    Preferences::Flush();
}

std::string SignInAgainText() {
    return UiText::Title("UI_Title_BtnRelogin", "다시 로그인", "Sign in again");
}

std::string ExitText() {
    return UiText::Title("UI_Title_BtnExit", "종료", "Exit");
}

// The lines on unsaved progress and on the last save are added only when there is something to
// tell. The question comes last, right above the buttons that answer it.
std::string UnsyncedWarningText(CloudSyncManager& cloud) {
    std::string text = UiText::Title(
        "UI_Title_UnsyncWarn",
        "클라우드 저장에 실패한 진행 상황이 있습니다.\n지금 다른 기기에서 접속하면 진행이 되돌아갈 수 있습니다.\n\n",
        "Some progress failed to save to the cloud.\n"
        "If you log in from another device now, progress may be rolled back.\n\n");
    if (const std::string progress = cloud.UnsyncedSummaryText(); !progress.empty()) {
        text += Format(UiText::Title("UI_Title_UnsyncProgress", "미저장 진행: {0}", "Unsaved progress: {0}"), progress);
        text += '\n';
    }
    if (const std::string savedAt = cloud.LastLocalSaveAt(); !savedAt.empty()) {
        text +=
            Format(UiText::Title("UI_Title_UnsyncLastSaved", "마지막 저장: {0}", "Last saved: {0}"), savedAt) + '\n';
    }
    return text + '\n' + UiText::Title("UI_Title_UnsyncAsk", "지금 저장하시겠습니까?", "Save now?");
}

}  // namespace

// Takes the title back to its state before sign-in, which is why it hides parts that a first run
// has not shown yet: DeleteCache calls it again in a title already signed in. From here on the way
// leads through callbacks, from InitServer to the consent panel to CheckLogin.
void TitleManager::CheckServer() {
    for (const Ref<Node>& part : {LoadingObj, SystemMsg, CreateAccountBtnObj, StartBtnObj, LoginObj, TopRightObj}) {
        SetShown(part, false);
    }
    CloseChoicePopup();
    SetShown(ServerLoadingObj, true);
    ServerLoadingTxt->SetText("");

    const ServerData server{AppSettings::Current().endpoint, NameOf(ServerAddress)};
    ServerName->SetText(server.servername);
    ServerDataLists.push_back(server);
    NetworkManager::Instance()->ServerAdd = ServerAddress;
    NetworkManager::Instance()->InitServer(server.serverip, Bind([this] {
                                               SetShown(ServerLoadingObj, false);
                                               // CheckLogin is handed to the consent panel and not
                                               // called directly, so that no sign-in begins before
                                               // the panel passes control on.
                                               consent->AskIfNeeded(Bind(&TitleManager::CheckLogin));
                                           }));
}

void TitleManager::CheckLogin() {
    SetShown(TopRightObj, true);
    Guid = Preferences::GetString(LoginKeys::kGuid);
    // A player on a social platform, or one who chose guest before, goes straight in. Otherwise
    // the choice is shown, even if a Guid is stored, as happens after DeleteCache has removed the
    // platform but kept the Guid.
    if (AuthHelper::UsesSocialPlatform() || Preferences::GetString(LoginKeys::kPlatform) == LoginKeys::kGuest) {
        SignInAuth();
    } else {
        ShowSignInChoice();
    }
}

void TitleManager::ShowSignInChoice() {
    for (const Ref<Node>& part : {LoadingObj, ServerLoadingObj, StartBtnObj}) SetShown(part, false);
    SetShown(LoginObj, true);
}

// ---- The three ways in ----

void TitleManager::OnClickGuestLogin() {
    // Someone already stored as a guest has no need to confirm it again.
    if (Preferences::GetString(LoginKeys::kPlatform) == LoginKeys::kGuest) return GuestSignInFlow();

    // A frame later, so that this dialog has closed before the sign-in can open another.
    const Action confirm = Bind([this] {
        SetShown(LoginObj, false);
        CallAfter(0, Bind(&TitleManager::GuestSignInFlow));
    });
    OpenSystemChoicePopup(Utility::GetTitleText("Title_UI_Game_Esc_Notification"),
                          Utility::GetTitleText("Title_UI_GuestAccount_announcement1"), confirm, nullptr,
                          Utility::GetTitleText("Title_UI_Game_Esc_Button1"),
                          Utility::GetTitleText("Title_UI_Game_Esc_Button2"));
}

void TitleManager::GuestSignInFlow() {
    SetShown(LoginObj, false);
    SetShown(ServerLoadingObj, true);
    // Sign-in goes on whether or not the guest login succeeded. A failure only skips
    // RememberSignIn, and SignInAuth then works with the Guid that is already stored, or makes
    // one.
    const auto goOn = Bind([this](bool success) {
        if (success && AuthHelper::IsLoggedIn()) RememberSignIn(LoginKeys::kGuest);
        SignInAuth();
    });
    NetworkManager::Instance()->authHelper->GuestLogin(goOn, true);
}

void TitleManager::OnClickGoogleLogin() {
    NetworkManager::Instance()->authHelper->GoogleLogin(
        Bind([this](bool success) { OnSocialLoginResult(success, LoginKeys::kGoogle, "Google"); }));
}

void TitleManager::OnClickAppleLogin() {
    NetworkManager::Instance()->authHelper->AppleLogin(
        Bind([this](bool success) { OnSocialLoginResult(success, LoginKeys::kApple, "Apple"); }));
}

// There are three ways out: a failed login offers another try, a confirmed link signs in, and a
// login whose link does not show ends in a message without signing in.
void TitleManager::OnSocialLoginResult(bool success, const std::string& platformKey, const std::string& label) {
    if (!success) return OfferSocialRetry(platformKey, label);

    // The provider's success alone is not enough; the link must also be seen on the account before
    // the platform is remembered. Any key other than Google's is checked as Apple's.
    if (platformKey == LoginKeys::kGoogle ? AuthHelper::IsGoogleLinked() : AuthHelper::IsAppleLinked()) {
        RememberSignIn(platformKey);
        AuthHelper::MarkEverSocialLinked();
        SignInAuth();
        return;
    }

    // Only the platform is changed here, and the Guid stays. With guest stored, the next
    // CheckLogin goes straight to SignInAuth instead of showing the choice.
    Preferences::SetString(LoginKeys::kPlatform, LoginKeys::kGuest);
    Preferences::Flush();
    const std::string message =
        UiText::Title("Title_SignIn_LinkUnconfirmed", "{0} 연동을 확인하지 못했습니다. 다시 로그인해 주세요.",
                      "The {0} link could not be confirmed. Please sign in again.");
    PopSystemMsg(Format(message, label), true);
}

void TitleManager::OfferSocialRetry(const std::string& platformKey, const std::string& label) {
    const std::string question =
        UiText::Title("Title_SignIn_FailedAsk",
                      "{0} 로그인에 실패했습니다.\n\n게스트로 시작하면 진행 내용이 {0} 계정에 저장되지 않고,\n"
                      "기기를 바꾸면 복구할 수 없습니다.\n\n다시 시도하시겠습니까?",
                      "{0} sign-in failed.\n\nAs a guest, your progress is not saved to your {0} account, "
                      "and cannot be recovered on another device.\n\nTry again?");
    // Trying again runs the whole login anew and comes back through OnSocialLoginResult, so the
    // question may be asked as often as the login fails. The other button has no action: it closes
    // the dialog and does not sign the player in as a guest.
    const auto retry =
        platformKey == LoginKeys::kGoogle ? &TitleManager::OnClickGoogleLogin : &TitleManager::OnClickAppleLogin;
    OpenSystemChoicePopup(NoticeTitle(), Format(question, label), Bind(retry), nullptr,
                          UiText::Title("Title_UI_Retry", "다시 시도", "Retry"),
                          UiText::Title("Title_SignIn_Close", "닫기", "Close"));
}

// ---- Opening the account ----

void TitleManager::SignInAuth() {
    CloseChoicePopup();
    // Both calls pick up work that was cut short earlier. They stand before the Guid is read, so
    // that one stored by them is the one used below.
    CloudSyncManager::ResumeInterruptedRestore();
    ServerSwitch::ResumeIfNeeded();
    SetShown(SystemMsg, false);
    SetShown(LoginObj, false);
    SetShown(ServerLoadingObj, true);
    Guid = Preferences::GetString(LoginKeys::kGuid);
    // The wait calls SignInAuth again from the top, so every step above this line must bear being
    // run more than once in a title.
    if (!AuthHelper::AuthReady)
        return AuthHelper::WaitAuthReady(this, Bind(&TitleManager::SignInAuth), kAuthWaitSeconds);

    // A block has two outcomes. Online, the player is sent back to sign in again; offline that
    // would be impossible, so the sign-in goes on and the account is marked as unverified.
    const bool blocked = AuthHelper::CheckAnonGate(false) == AuthHelper::AnonGate::Block;
    if (blocked && Device::IsOnline()) return ShowReloginRequired();

    // Called with false too, so that a later sign-in without a block takes back a mark set by an
    // earlier one.
    AuthHelper::SetAccountUnverified(blocked, "the social login cannot be confirmed offline");
    // Recorded here as well as in the guest flow, so that the next start finds the guest platform
    // and skips the choice.
    if (!AuthHelper::UsesSocialPlatform()) Preferences::SetString(LoginKeys::kPlatform, LoginKeys::kGuest);
    // The new Guid is stored before the server is asked. If the request fails, the next try uses
    // the same one and does not open a further account.
    if (IsBlank(Guid)) {
        Guid = SecureRandom::Uuid();
        Preferences::SetString(LoginKeys::kGuid, Guid);
    }
    NetworkManager::Instance()->SignInAuthServer(NetworkManager::LoginSocial::guest, Guid, Device::Id(),
                                                 Bind(&TitleManager::OnSignedIn), {});
}

void TitleManager::OnSignedIn() {
    for (const Ref<Node>& part : {CreateAccountBtnObj, LoadingObj, LoginObj}) SetShown(part, false);
    // Shown before the warnings below, because ShowLoginMismatchWarningIfNeeded may have to hide
    // it again.
    SetShown(StartBtnObj, true);
    rankBoard->SetTitleRanking();
    ShowSverLabel();
    // They share the dialog, so the graver one comes last.
    ShowUnsyncedWarningIfNeeded();
    ShowLoginMismatchWarningIfNeeded();

    UIServerSelect::OnTitleReady(this);
    S2PushTopic::Sync();
    GrowthBoost::Refresh();
}

// ---- Warnings ----

void TitleManager::ShowReloginRequired() {
    const std::string label = AuthHelper::PlatformLabel();
    const std::string expired =
        UiText::Title("UI_Title_ReloginExpired", "{0} 로그인이 만료되었습니다. 다시 로그인해 주세요.",
                      "Your {0} login has expired. Please sign in again.");
    const std::string explanation = UiText::Title(
        "UI_Title_ReloginDesc",
        "{0} 로그인이 만료되었습니다.\n\n임시(게스트) 계정으로 진행하면 기존 진행 내용을 이어갈 수 없어\n"
        "자동 전환하지 않았습니다.\n\n{0} 계정으로 다시 로그인해 주세요.",
        "Your {0} login has expired.\n\nContinuing as a temporary (guest) account would lose your existing progress,\n"
        "so we did not switch automatically.\n\nPlease sign in with your {0} account again.");

    // SignInAuth has hidden the choice and shown the server wait, so this turns both round before
    // the dialog opens.
    ShowSignInChoice();
    // The message line says it from the start; the dialog lies over it until the player chooses to sign in again.
    const std::string reminder = Format(expired, label);
    SystemMsgTxt->SetText(reminder);
    // The reminder is captured by value, as the action runs long after this method has returned.
    const Action signInAgain = Bind([this, reminder] {
        SetShown(LoginObj, true);
        PopSystemMsg(reminder, true);
    });
    OpenSystemChoicePopup(NoticeTitle(), Format(explanation, label), signInAgain, Utility::QuitApplication,
                          SignInAgainText(), ExitText());
}

void TitleManager::ShowUnsyncedWarningIfNeeded() {
    CloudSyncManager& cloud = *CloudSyncManager::Instance();
    // Both conditions are needed: a failed upload whose progress has since been saved is no cause
    // for a warning. The static mark limits the dialog to one for all titles that share it.
    if (s_unsyncedWarnShown || !cloud.HasFailedUpload() || !cloud.HasUnsyncedLocal()) return;
    // After every quick restart server 2 waits for the former session, and then takes the retry by itself.
    if (cloud.LastFailReason == CloudSyncManager::UploadFailReason::S2HandoffWait) return;
    // Set only once the dialog is sure to open, so a return for the handover above leaves the
    // warning available to a later title.
    s_unsyncedWarnShown = true;

    OpenSystemChoicePopup(NoticeTitle(), UnsyncedWarningText(cloud), Bind(&TitleManager::SaveToCloudNow), nullptr,
                          UiText::Title("Title_SignIn_SaveNow", "지금 저장", "Save Now"),
                          UiText::Title("Title_SignIn_Later", "나중에", "Later"));
}

void TitleManager::SaveToCloudNow() {
    CloudSyncManager::Instance()->MarkMeaningfulProgress();
    Start(SaveToCloudOnceFree());
}

Routine TitleManager::SaveToCloudOnceFree() {
    // The retry that the sign-in starts may still be on its way, or on server 2 the former start's session still be
    // handed over. Either would have this upload refused, although the save is only a moment away.
    const Ref<CloudSyncManager> cloud = CloudSyncManager::Instance();
    // The manager may go away during the wait. The test then turns false and ends the wait, and
    // the check after it stops the routine before the upload.
    const auto mustWait = [cloud] { return cloud && (cloud->IsUploading() || cloud->WaitsForHandOff()); };
    // The notice appears only if there is something to wait for. It has no time limit, as the wait
    // may be long, and the result of the upload replaces it.
    if (mustWait()) {
        PopSystemMsg(UiText::Title("UI_Title_Saving", "클라우드에 저장하는 중…", "Saving to the cloud…"), true);
        co_await Until([mustWait] { return !mustWait(); });
    }
    if (!cloud) co_return;

    cloud->UploadToCloud(Bind([this](bool saved) {
        if (saved) {
            // Asks the cloud for its version again, so that the small print shows the save just
            // made and drops the unsaved mark if nothing is left to upload.
            ShowSverLabel();
            return PopSystemMsg(UiText::Title("UI_Title_SaveOk", "클라우드에 저장했습니다.", "Saved to the cloud."));
        }
        PopSystemMsg(
            UiText::Title("UI_Title_SaveFail",
                          "저장에 실패했습니다. 네트워크 상태를 확인해 주세요.\n(진행 데이터는 기기에 남아 있습니다)",
                          "Save failed. Please check your network.\n(Your progress is still on this device)"),
            true);
    }));
}

void TitleManager::ShowLoginMismatchWarningIfNeeded() {
    if (s_loginMismatchWarned || !AuthHelper::IsLoginPlatformMismatched()) return;
    // Marked before the dialog opens, so that signing in again and still ending up as a guest does
    // not bring the same dialog back.
    s_loginMismatchWarned = true;

    const std::string name = AuthHelper::PlatformLabel();
    // Used twice: as the end of the dialog's text, and as the message that stays beside the
    // sign-in choice after the dialog has closed.
    const std::string request = Format(UiText::Title("Title_SignIn_AgainWith", "{0} 계정으로 다시 로그인해 주세요.",
                                                     "Please sign in with your {0} account again."),
                                       name);
    const std::string warning =
        UiText::Title("Title_SignIn_LostAsGuest",
                      "{0} 로그인이 해제되어 임시(게스트) 계정으로 접속했습니다.\n\n"
                      "이대로 진행하면 플레이 내용이 원래 계정에 저장되지 않고,\n나중에 되돌릴 수 없습니다.\n\n",
                      "Your {0} login was lost, and you are signed in as a guest.\n\n"
                      "What you play now is not saved to your own account, and cannot be moved there later.\n\n");
    const Action signInAgain = Bind([this, request] {
        ShowSignInChoice();
        PopSystemMsg(request, true);
    });

    // OnSignedIn has just shown the start button. It is taken away so that the player cannot begin
    // as a guest past this warning; the dialog leaves signing in again or quitting.
    SetShown(StartBtnObj, false);
    OpenSystemChoicePopup(NoticeTitle(), Format(warning, name) + request, signInAgain, Utility::QuitApplication,
                          SignInAgainText(), ExitText());
}

}  // namespace vorlane
