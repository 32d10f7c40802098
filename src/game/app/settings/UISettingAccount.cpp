// Signing out, withdrawal, coupons and support in the settings.

#include "base/Encoding.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/AppSettings.h"
#include "game/app/settings/AccountNotice.h"
#include "game/app/settings/UISetting.h"
#include "game/app/settings/UiWithDrawalPopup.h"
#include "game/app/settings/UmpManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/shop/CouponService.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/TimedAnswer.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/TextInput.h"

namespace vorlane {

namespace {

// Carries out what the account tab's buttons ask for: sign-out, deletion, coupon redemption, the
// support mail and the linked pages. Sign-out and deletion both end in Utility::SignOut, the first
// with a restart and the second with a quit, and both keep the withdrawal popup's OK button off
// while their request runs. A failed request gives the button back and shows a notice. The
// sign-out waits for its upload in a coroutine, for at most kUploadSeconds, while deletion and
// coupons answer through bound callbacks.
constexpr float kUploadSeconds = 8;

// Expects a code that is already trimmed, as an inner space or hyphen fails: "AB-12" is refused at
// its third character. The length counts bytes, which equal characters here because only ASCII
// passes. The explicit ranges do not depend on the locale, and they also hold for the negative
// chars that UTF-8 text can contain.
bool IsCouponCode(const std::string& code) {
    const auto isAsciiAlphanumeric = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return !code.empty() && std::ssize(code) <= UISetting::kCouponLength &&
           std::ranges::all_of(code, isAsciiAlphanumeric);
}

// With no platform stored the player counts as a guest, and so gets the guest's warning on signing
// out.
std::string StoredPlatform() {
    return Preferences::GetString(LoginKeys::kPlatform, LoginKeys::kGuest);
}

}  // namespace

void UISetting::SetAccountInfo() {
    nickNameTxt->SetText(UiText::Nickname(AccountManager::Instance()->NickName));
    userIdTxt->SetText(AccountManager::Instance()->UserID);
    // Makes the button on the first call only, so the account info can be set again without adding
    // a second one.
    EnsureUuidCopyButton();
}

void UISetting::OnClickCopyUuid() {
    const std::string& userId = AccountManager::Instance()->UserID;
    // Without an id the clipboard keeps what it held, and no toast claims a copy.
    if (userId.empty()) return;
    Device::SetClipboard(userId);
    UISystem::Toast("UI_Copy_Done");
}

// ---- Signing out ----

void UISetting::OnClickSignOut() {
    // Both branches lead to SignOut; they differ in the question asked first. A guest is shown a
    // warning of their own.
    if (StoredPlatform() != LoginKeys::kGuest) return OpenNoticeSignOut();
    UISystem::Instance->OpenChoicePopup(Utility::GetText("UI_SettingButton11"),
                                        Utility::GetText("UI_Guest_LogOut_warning"), Bind(&UISetting::SignOut));
}

void UISetting::OpenNoticeSignOut() {
    // Where no social platform is in use, the sign-out starts at once, without a question.
    if (!AuthHelper::UsesSocialPlatform()) return SignOut();
    UISystemPopup::Instance->SetPopup(Utility::GetText("UI_ALARM"), Utility::GetText("UI_LogOut_Alert_Message"),
                                      Bind(&UISetting::SignOut));
}

void UISetting::SignOut() {
    Start(LogoutFlow());
}

Routine UISetting::LogoutFlow() {
    UISystem::Instance->SetLoading(true);
    withdrawalPopup->SetBtnOK(false);

    const TimedAnswer<bool> uploaded;
    CloudSyncManager::Instance()->UploadToCloud(uploaded.Receiver());
    co_await uploaded.Within(kUploadSeconds);
    // An upload that failed and one that gave no answer in time are treated alike. Nothing local
    // has been changed by this point, so lifting the loading screen and giving back the button is
    // enough to let the player carry on.
    if (!uploaded.Or(false)) {
        UISystem::Instance->SetLoading(false);
        withdrawalPopup->SetBtnOK(true);
        ShowAccountNotice(
            UiText::Get("UI_Setting_SignOutBackupFailed",
                        "네트워크 연결을 확인해 주세요.\n클라우드 백업에 실패하여 로그아웃을 "
                        "취소했습니다.\n(저장되지 않은 데이터 손실 방지)",
                        "Please check your connection.\nThe cloud backup failed, so you have not been signed "
                        "out.\n(This keeps your unsaved progress safe.)"));
        co_return;
    }

    // The account stays in memory until the restart, and must not be written back meanwhile.
    LocalDataManager::Instance()->suspendAutoSave = true;
    // Reached only after a confirmed upload, so the progress has its copy in the cloud before the
    // local one is cleared.
    LocalDataManager::Instance()->ClearLocalForLogout();
    co_await Utility::SignOut(Utility::RestartApplication);
}

// ---- Withdrawal ----

void UISetting::OnClickAccountWithdrawal() {
    withdrawalPopup->Init();
}

void UISetting::AccountWithdrawalFinish() {
    // Checked before the button is switched off, so that an offline attempt leaves it ready for
    // another try.
    if (!Device::IsOnline()) {
        return ShowAccountNotice(
            UiText::Get("UI_Setting_DeleteOffline",
                        "네트워크 연결을 확인해 주세요.\n오프라인에서는 계정 삭제를 진행할 수 없습니다.",
                        "Please check your connection.\nAn account cannot be deleted while offline."));
    }

    const auto onDeleted = [this] {
        // Has to be set before the sign-out quits the app, since it marks that no preference may
        // be written back on quitting.
        accountDeleted = true;
        SoundManager::Instance()->StopBGM();
        UISystem::Instance->SetLoading(true);
        Start(Utility::SignOut(Utility::QuitApplication));
    };
    const auto onFailed = [this] {
        UISystem::Instance->SetLoading(false);
        withdrawalPopup->SetBtnOK(true);
        ShowAccountNotice(UiText::Get("UI_Setting_DeleteCloudFailed",
                                      "클라우드 데이터 삭제에 실패했습니다.\n네트워크 연결 후 다시 시도해 주세요.",
                                      "The cloud save could not be deleted.\nCheck your connection and try again."));
    };
    // Off from the start, so that a second tap begins no second deletion.
    withdrawalPopup->SetBtnOK(false);
    // The request goes out after the button is off. If a failure were reported during this call,
    // switching the button off afterwards would undo what onFailed has just restored.
    NetworkManager::Instance()->RequestWithdrawalAuthServer(Bind(onDeleted), Bind(onFailed));
}

// ---- Coupons and links ----

void UISetting::OnClickCouponRedeem() {
    // The button and the input box's submit both end up here, so one flag keeps either from
    // sending a code while another is being redeemed.
    if (couponBusy) return;
    const std::string code = Trim(couponInput->Value());
    // A malformed code returns before couponBusy is set, so the player can correct it and try
    // again at once.
    if (!IsCouponCode(code)) {
        return UISystem::Instance->SetMsg(UiText::Get("UI_Setting_CouponCodeInvalid",
                                                      "쿠폰 코드를 확인해 주세요. (영문/숫자만 입력)",
                                                      "Please check the coupon code (letters/numbers only)."));
    }

    couponBusy = true;
    CouponService::Redeem(code, Bind([this](const std::string& result) {
                              couponBusy = false;
                              // Any result but "ok" leaves the code in the box, where it can be
                              // corrected.
                              if (result == "ok") couponInput->SetValue("");
                              UISystem::Instance->SetMsg(CouponService::ResultText(result));
                          }));
}

void UISetting::OnClickCenter() {
    // Written for the support desk, whatever the player's language.
    constexpr const char* kBody =
        "■ 아래 정보는 문의 처리를 위한 것입니다. 수정하지 말아 주세요.\n유저 아이디: {0}\n유저 닉네임: {1}\n"
        "로그인 정보: {2}\n유니크 ID: {3}\n레벨(LV): {4}\n──────────────────────────────\n"
        "■ 문의 내용 (아래에 작성해 주세요):\n\n";

    const AccountManager& account = *AccountManager::Instance();
    const std::string uid = AuthHelper::CurrentUserId();
    const std::string body =
        Format(kBody, account.UserID, account.NickName, StoredPlatform(), uid.empty() ? "-" : uid, account.Level);
    // The subject and body are encoded because a raw "&" or line break would break up the link's
    // query. A nickname "A&B" would end the subject at "A"; encoded, it travels as "A%26B".
    Application::OpenUrl(Format("mailto:{0}?subject={1}&body={2}", AppSettings::Current().supportMail,
                                UrlEncode("[고객문의] " + account.NickName), UrlEncode(body)));
}

void UISetting::OnClickProvision() {
    // This address and the privacy page's are looked up as title texts, while the lounge's comes
    // from the app settings.
    Application::OpenUrl(Utility::GetTitleText("Title_UI_Provision_Details_Servicelink"));
}

void UISetting::OnClickPrivacy() {
    Application::OpenUrl(Utility::GetTitleText("Title_UI_Provision_Details_Link_Aos"));
}

void UISetting::OnClickLounge() {
    Application::OpenUrl(AppSettings::Current().loungeUrl);
}

void UISetting::OnClickEUGDPR() {
    UmpManager::Instance->Show();
}

}  // namespace vorlane
