// Linking a guest to Google or Apple from the settings, and changing to the account that such an identity has already.

#include "game/actions/NetworkManager.h"
#include "game/app/server/LocalWipe.h"
#include "game/app/server/S2Guard.h"
#include "game/app/settings/AccountNotice.h"
#include "game/app/settings/UISetting.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LinkReward.h"
#include "game/app/title/LoginKeys.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/cloudsave/AccountSummary.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/TimedAnswer.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// Running out of this time does no harm in FinishLink, which reports the link as done either way.
constexpr float kLinkUploadSeconds = 8;
// Each step of a change of account gets this time afresh: the peek, the download and the
// overwriting upload.
constexpr float kSwitchSeconds = 10;

// What PeekCloud answers. The default of Failed matters: a peek that runs out of time is read as
// `Or({})`, and must not pass for Empty, which would let the guest's progress be uploaded without
// a question.
struct PeekedSave {
    CloudPeek found = CloudPeek::Failed;
    // May be null even when a save was found; the comparison then shows a default AccountSummary.
    CloudSyncManager::SummaryPtr summary;
};

void StoreLogin(const std::string& platform, const std::string& uid) {
    Preferences::SetString(LoginKeys::kPlatform, platform);
    Preferences::SetString(LoginKeys::kGuid, uid);
    Preferences::Flush();
}

/// While frozen, the progress is neither saved nor uploaded: it is not yet known whose it is.
void FreezeProgress(bool frozen) {
    // The two flags go together. In this file only SwitchOverwriteWithGuest lifts them again;
    // keeping the existing save, or failing to look at it, ends in a restart with both still set.
    CloudSyncManager::Instance()->SuppressUpload = frozen;
    LocalDataManager::Instance()->suspendAutoSave = frozen;
}

std::string WithReward(const std::string& text, const std::string& reward) {
    return reward.empty() ? text : text + "\n\n" + reward;
}

// Ends a change of account. The restart is the popup's action, so the game does not go on under
// the new user with what it loaded for the old one.
void ShowAndRestart(std::string_view titleKey, const std::string& text) {
    UISystemPopup::Instance->SetFinalPopup(Utility::GetText(titleKey), text, Utility::RestartApplication);
}

void ShowSwitchFailed() {
    ShowAndRestart("UI_ALARM",
                   UiText::Get("UI_Link_SwitchNetworkError",
                               "네트워크 오류로 계정 전환을 완료하지 못했습니다.\n네트워크 확인 후 다시 시도해 주세요.",
                               "A network error stopped the change of account.\nCheck your connection and try again."));
}

/// Waits under the cover for an upload, which may stop to ask whether a save that is further on is to be replaced.
/// The cover is lifted for that question, and the time that the player takes over it does not count.
Routine AwaitUpload(TimedAnswer<bool> uploaded) {
    // The step after each round adds one frame's time, also after `continue`. If a question opens
    // at 3 seconds and stays for 20, the count goes on from just over 3, because the frames spent
    // inside While are never added. A timeout ends the loop silently, and the caller learns of it
    // from `uploaded.Or(false)`.
    for (float waited = 0; !uploaded.HasCome() && waited < kSwitchSeconds; waited += Time::UnscaledDelta()) {
        co_await NextFrame();
        if (!UIChoicePopup::Instance->IsOpen()) continue;
        UISystem::Instance->SetLoading(false);
        co_await While([] { return UIChoicePopup::Instance->IsOpen(); });
        UISystem::Instance->SetLoading(true, false);
    }
}

// The cloud's account fills {0} and the guest's fills {1}. The form explains its buttons by the
// labels 'This account' and 'Current', which are separate texts below, so a change to one wording
// has to be made in the other too.
std::string ComparisonText(const AccountSummary& cloud) {
    const AccountManager& account = *AccountManager::Instance();
    const std::int64_t power = PlayerControl::LastTeamPower();
    const std::string form =
        UiText::Get("UI_Link_CompareForm",
                    "두 계정 정보를 확인하고 선택하세요.\n\n{0}\n\n{1}\n\n"
                    "[기존 데이터 유지] = 위 '이 계정'을 불러오기 (현재 게스트 진행은 사라짐)\n"
                    "[현재 데이터로 덮어쓰기] = '현재(게스트)'로 저장 (이 계정 기존 데이터는 삭제)",
                    "Compare the two saves and choose one.\n\n{0}\n\n{1}\n\n"
                    "[Keep existing] = load 'This account' (guest progress is lost)\n"
                    "[Overwrite] = save 'Current' (this account's data is deleted)");
    return Format(form,
                  UISetting::FmtAccount(
                      UiText::Get("UI_Link_ThisAccount", "이 계정(기존 데이터)", "This account (existing data)"),
                      UiText::Nickname(cloud.nick), cloud.level, cloud.power),
                  UISetting::FmtAccount(UiText::Get("UI_Link_CurrentGuest", "현재(게스트)", "Current (guest)"),
                                        UiText::Nickname(account.NickName), account.Level, power));
}

}  // namespace

// Not the same as the stored platform: when a sign-in is lost, UsesSocialPlatform stays true while
// this turns false, and the link buttons come back.
bool UISetting::IsLoginAccount() {
    return AuthHelper::IsSocialLinked();
}

void UISetting::SetLoginInfo() {
    // The marks and buttons are touched only once the layout is built; the warning further down
    // does not depend on it.
    if (IsBuilt()) {
        googleLinkedMark->SetActive(AuthHelper::IsGoogleLinked());
        appleLinkedMark->SetActive(AuthHelper::IsAppleLinked());
        // Both buttons share one condition, so a player who is linked sees neither and cannot add
        // the second provider here.
        googleLinkBtn->SetActive(!IsLoginAccount());
        appleLinkBtn->SetActive(!IsLoginAccount());
    }

    // The order of the tests matters: the flag is set only after a mismatch was found, so calls
    // without one do not use up the single warning.
    if (!AuthHelper::IsLoginPlatformMismatched() || std::exchange(_mismatchWarned, true)) return;
    const std::string warning =
        UiText::Get("UI_Link_SignInLost",
                    "{0} 로그인이 해제되어 임시(게스트) 계정으로 진행 중입니다.\n\n"
                    "이대로 플레이하면 진행 내용이 원래 계정에 저장되지 않습니다.\n{0} 계정으로 다시 로그인해 주세요.",
                    "Your {0} sign-in was lost, and you are playing as a guest.\n\n"
                    "This progress is not saved to your own account.\nPlease sign in with {0} again.");
    ShowAccountNotice(Format(warning, AuthHelper::PlatformLabel()));
}

// GoogleLogin first tries to link the guest, which keeps the user id, and signs in as the
// identity's own user if that fails. HandleInGameSocialLink tells the two apart by the id.
void UISetting::OnClickGoogleLogin() {
    if (!S2Guard::BlockSocialLink())
        NetworkManager::Instance()->authHelper->GoogleLogin(AfterSignIn(LoginKeys::kGoogle));
}

// AppleSignInOnly never links, so a guest's user id changes even for an identity that is new to
// the game. Such a sign-in also goes through ChooseBetweenAccounts, where an empty cloud save
// makes it a first link.
void UISetting::OnClickAppleLogin() {
    if (!S2Guard::BlockSocialLink())
        NetworkManager::Instance()->authHelper->AppleSignInOnly(AfterSignIn(LoginKeys::kApple));
}

std::function<void(bool)> UISetting::AfterSignIn(std::string platform) {
    // The id is read at the click, before the sign-in can change the user. Read inside the
    // callback, it would equal the new id, and every change of account would look like a plain
    // link.
    return Bind([this, prevUid = AuthHelper::CurrentUserId(), platform](bool signedIn) {
        if (signedIn) Start(HandleInGameSocialLink(prevUid, platform));
    });
}

// Decides by the user id what the sign-in did. If prevUid is "a1" and the user is still "a1", the
// guest was linked and FinishLink follows; if it is now "b7", the player stands in another
// account, and his progress has to be weighed against that account's save.
Routine UISetting::HandleInGameSocialLink(std::string prevUid, std::string platform) {
    const std::string uid = AuthHelper::CurrentUserId();
    if (uid.empty()) {
        UISystem::Instance->SetLoading(false);
        ShowAccountNotice(UiText::Get("UI_Link_SignInFailed", "로그인 처리에 실패했습니다.\n다시 시도해 주세요.",
                                      "The sign-in failed.\nPlease try again."));
        co_return;
    }

    // Stored before either branch, because SwitchKeepExisting reads the platform back from the
    // preferences.
    StoreLogin(platform, uid);
    if (uid == prevUid) {
        co_await FinishLink(platform);
    } else {
        co_await ChooseBetweenAccounts();
    }
}

// The user is still the same, so there is no other save to compare with and no need to restart.
Routine UISetting::FinishLink(std::string platform) {
    // Granted before the upload, so that what it changes in the progress can be part of that save.
    const std::string reward = LinkReward::Grant();
    const TimedAnswer<bool> uploaded;
    UISystem::Instance->SetLoading(true);
    CloudSyncManager::Instance()->UploadToCloud(uploaded.Receiver());
    co_await uploaded.Within(kLinkUploadSeconds);
    UISystem::Instance->SetLoading(false);

    // The link holds whether or not the upload went through.
    SetLoginInfo();
    const std::string provider =
        Utility::GetText(platform == LoginKeys::kApple ? "UI_Setting_Link_Apple" : "UI_Setting_Link_Google");
    UISystemPopup::Instance->SetPopup(Utility::GetText("UI_Link_Title"),
                                      WithReward(Format(Utility::GetText("UI_Link_Success"), provider), reward));
}

Routine UISetting::ChooseBetweenAccounts() {
    NetworkManager::InstallOverwriteGateHook();
    NetworkManager::Instance()->offlineLoginCompleted = false;
    // The signed-in user is already the new one, while the progress in memory is still the
    // guest's. Without the freeze, a save or upload could mix the two before the player has
    // chosen.
    FreezeProgress(true);

    const TimedAnswer<PeekedSave> peeked;
    UISystem::Instance->SetLoading(true);
    CloudSyncManager::Instance()->PeekCloud(peeked.Receiver());
    co_await peeked.Within(kSwitchSeconds);
    UISystem::Instance->SetLoading(false);

    const PeekedSave save = peeked.Or({});
    if (save.found == CloudPeek::Empty) {
        // There is nothing in the cloud to lose, so the guest's progress goes up without a
        // question and counts as a first link.
        co_await SwitchOverwriteWithGuest(true);
    } else if (save.found == CloudPeek::Failed) {
        // With the cloud's content unknown, neither choice can be offered. The freeze stays on
        // until the restart.
        ShowSwitchFailed();
    } else {
        // The first callback belongs to the first caption and keeps the cloud's save, the second
        // overwrites it; swapping one pair without the other would reverse the player's choice.
        // This routine ends with the popup open, and the choice starts a routine of its own.
        UISystem::Instance->OpenChoicePopup(
            Utility::GetText("UI_ALARM"), ComparisonText(save.summary ? *save.summary : AccountSummary()),
            Bind([this] { Start(SwitchKeepExisting()); }), Bind([this] { Start(SwitchOverwriteWithGuest(false)); }),
            UiText::Get("UI_Link_KeepExisting", "기존 데이터 유지", "Keep Existing"),
            UiText::Get("UI_Link_Overwrite", "현재 데이터로 덮어쓰기", "Overwrite"));
        // The back key stands for the right button, which here destroys a save.
        UIChoicePopup::Instance->BlockBackKey = true;
    }
}

std::string UISetting::FmtAccount(std::string_view label, const std::string& nick, int level, std::int64_t power) {
    std::string powerText = UiText::Get("UI_Link_Unknown", "정보없음", "unknown");
    // A negative power means unknown, while 0 is a real value. With a unit exponent below 1 the
    // number is written out with grouped digits, so 1234567 reads 1,234,567; otherwise PowerText
    // shapes it.
    if (power >= 0) powerText = PowerV2::UnitExp() < 1 ? ToText(power, "#,0") : Utility::PowerText(power);

    const std::string form = UiText::Get("UI_Link_AccountLine", "[{0}]\n  닉네임: {1} / 레벨: {2} / 전투력: {3}",
                                         "[{0}]\n  Name: {1} / Level: {2} / Power: {3}");
    return Format(form, label, nick.empty() ? "?" : nick, level, powerText);
}

Routine UISetting::SwitchKeepExisting() {
    UISystem::Instance->SetLoading(true);
    // The wipe has to come before the download, or it would take away what was just restored. The
    // freeze is not lifted here, as the memory still holds the guest's progress.
    WipeSigningInAs(Preferences::GetString(LoginKeys::kPlatform), AuthHelper::CurrentUserId());

    const TimedAnswer<CloudSyncResult> restored;
    CloudSyncManager::Instance()->DownloadAndRestore(restored.Receiver());
    co_await restored.Within(kSwitchSeconds);
    UISystem::Instance->SetLoading(false);

    // After a failure, the mark left by the wipe makes the next start restore.
    if (restored.Or(CloudSyncResult::Failed) != CloudSyncResult::Restored) co_return ShowSwitchFailed();
    ShowAndRestart("UI_Link_Title",
                   UiText::Get("UI_Link_Loaded", "기존 계정 데이터를 불러왔습니다.\n게임을 다시 시작합니다.",
                               "The account's data has been loaded.\nThe game will now restart."));
}

// Uploads the guest's progress as the save of the new user. `firstLink` is true when the cloud was
// empty, and false when the player chose to replace a save, which earns no reward.
Routine UISetting::SwitchOverwriteWithGuest(bool firstLink) {
    UISystem::Instance->SetLoading(true);
    // Has to come before the upload, which the freeze would otherwise hold back.
    FreezeProgress(false);
    const std::string reward = firstLink ? LinkReward::Grant() : "";

    const TimedAnswer<bool> uploaded;
    CloudSyncManager::Instance()->ClearLocalTimestamp();
    CloudSyncManager::Instance()->UploadToCloud(uploaded.Receiver());
    // Not `Within`, as in the other steps: this upload may ask the player something, and his
    // thinking time must not count as a timeout.
    co_await AwaitUpload(uploaded);
    UISystem::Instance->SetLoading(false);

    // A missing answer counts as a failure. Both outcomes restart the game, since the user has
    // changed either way.
    if (uploaded.Or(false)) {
        const std::string saved =
            UiText::Get("UI_Link_Saved", "현재 데이터를 이 계정에 저장했습니다.\n게임을 다시 시작합니다.",
                        "Your progress has been saved to this account.\nThe game will now restart.");
        ShowAndRestart("UI_Link_Title", WithReward(saved, reward));
    } else {
        ShowAndRestart("UI_ALARM", UiText::Get("UI_Link_UploadFailed",
                                               "저장(업로드)에 실패했습니다.\n네트워크 확인 후 다시 시도해 주세요.",
                                               "The upload failed.\nCheck your connection and try again."));
    }
}

}  // namespace vorlane
