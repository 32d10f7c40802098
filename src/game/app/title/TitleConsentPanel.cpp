/*
 * Holds back the sign-in of a Korean player until the terms are agreed to. AskIfNeeded keeps the
 * next step in onAgreed and shows the panel; the click handlers switch the mark nodes, which are
 * themselves the state; CloseTermsAndLogin stores the agreement and runs the kept step. A change
 * of a push mark turns to the notice page, and closing that leads back to the terms or straight
 * on. Closing the notice and a change of app focus both check the push mark against the system's
 * permission.
 */
#include "game/app/title/TitleConsentPanel.h"

#include "base/Clock.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/title/LoginKeys.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/notifications/LocalNotifications.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

/// Above this level the system wants its own permission for notifications.
constexpr int kLastLevelWithoutPermission = 32;
constexpr float kFocusSettleSeconds = 0.2f;
constexpr std::string_view kAgreeAllStartKey = "Title_UI_Provision_AgreeAllStart";

bool IsOn(Ref<Node> mark) {
    return mark->ActiveSelf();
}

/// What the notice page says of a status when the title's texts lack it.
std::string NoticeFallback(int status) {
    switch (status) {
        case 1:
            return UiText::Title("Title_UI_Provision_Details_Description1",
                                 "광고성 푸시 알림 수신 동의 처리되었습니다.",
                                 "You have agreed to promotional notifications.");
        case 2:
            return UiText::Title("Title_UI_Provision_Details_Description2", "야간 푸시 알림 수신 동의 처리되었습니다.",
                                 "You have agreed to night-time notifications.");
        case 3:
            return UiText::Title("Title_UI_Provision_Details_Description3",
                                 "광고성 푸시 알림 수신 거부 처리되었습니다.",
                                 "You have declined promotional notifications.");
        // NightRefused, status 4, lands here.
        default:
            return UiText::Title("Title_UI_Provision_Details_Description4", "야간 푸시 알림 수신 거부 처리되었습니다.",
                                 "You have declined night-time notifications.");
    }
}

}  // namespace

void TitleConsentPanel::AskIfNeeded(std::function<void()> proceed) {
    if (Preferences::GetInt(LoginKeys::kTermsAgreed) != 0 || Utility::Language() != SystemLanguage::Korean) {
        return proceed();
    }
    onAgreed = std::move(proceed);
    TermsPanel->SetAlpha(1);
    CheckObjState();
}

bool TitleConsentPanel::IsShown() const {
    // The alpha is the shown state: AskIfNeeded sets it to 1 and CloseTermsAndLogin to 0.
    return TermsPanel->Alpha() >= 1;
}

// ---- The marks ----

void TitleConsentPanel::OnClickTermsCheck() {
    // Read before the loop, which changes this same node first; read inside, it would turn round
    // for the second mark.
    const bool on = !IsOn(TermsCheckObj);
    for (const Ref<Node>& mark : {TermsCheckObj, ServiceTermsCheckObj, PrivateCheckObj}) mark->SetActive(on);
    CheckObjState();
}

void TitleConsentPanel::ToggleRequired(Ref<Node> mark) {
    mark->SetActive(!IsOn(mark));
    // The joint mark follows the two single ones, so it goes off as soon as either does.
    TermsCheckObj->SetActive(HasRequiredMarks());
    CheckObjState();
}

void TitleConsentPanel::OnClickAdAlarmCheck() {
    SetAdPush(!IsOn(AdAlarmCheckObj));
}

void TitleConsentPanel::OnClickNightAlarmCheck() {
    // Night push needs advertising push. Switching it on alone also switches advertising on, and
    // the notice then confirms advertising, not night.
    NightAlarmCheckObj->SetActive(!IsOn(NightAlarmCheckObj));
    if (!IsOn(NightAlarmCheckObj)) {
        SetAlarmTxt(Notice::NightRefused);
    } else if (IsOn(AdAlarmCheckObj)) {
        SetAlarmTxt(Notice::NightAccepted);
    } else {
        SetAdPush(true);
    }
}

void TitleConsentPanel::OnClickAllAgreeCheck() {
    SetAllMarks(!IsOn(AllAgreeCheckObj));
}

bool TitleConsentPanel::HasRequiredMarks() const {
    return IsOn(ServiceTermsCheckObj) && IsOn(PrivateCheckObj);
}

/// Night-time push is never agreed to wholesale.
void TitleConsentPanel::SetAllMarks(bool on) {
    for (const Ref<Node>& mark : {TermsCheckObj, ServiceTermsCheckObj, PrivateCheckObj}) mark->SetActive(on);
    // Comes last because it ends in SetAlarmTxt, whose CheckObjState must see the marks set above.
    SetAdPush(on);
}

void TitleConsentPanel::SetAdPush(bool on) {
    AdAlarmCheckObj->SetActive(on);
    // Written at once, though the terms may still be open; CloseTermsAndLogin flushes it.
    Preferences::SetInt(LoginKeys::kPushAllowed, on ? 1 : 0);
    if (on) FirebaseManager::Init();
    SetAlarmTxt(on ? Notice::AdAccepted : Notice::AdRefused);
}

void TitleConsentPanel::CheckObjState() {
    // Derived from the other marks, so this has to run after each change to them. Night push does
    // not count.
    AllAgreeCheckObj->SetActive(IsOn(TermsCheckObj) && HasRequiredMarks() && IsOn(AdAlarmCheckObj));
    SetTermsStartLabel(HasRequiredMarks() ? "Title_UI_Provision_Button_Description2" : kAgreeAllStartKey);
}

void TitleConsentPanel::SetTermsStartLabel(std::string_view key) {
    const Ref<Label> label = TermsStartBtn->GetInChildren<Label>();
    // The key is set only when the title's texts have it; otherwise the built-in words stand in.
    if (!Utility::GetTitleText(key).empty()) return label->SetTextKey(key);
    label->SetText(key == kAgreeAllStartKey
                       ? UiText::Title("Title_UI_Provision_AgreeAllStart", "모두 동의하고 시작", "Agree to All & Start")
                       : UiText::Title("Title_UI_Provision_Button_Description2", "게임시작", "Game Start"));
}

// ---- The notice page ----

void TitleConsentPanel::SetAlarmTxt(Notice status) {
    // The two pages take turns: one is hidden whenever the other is shown.
    TermsBgObj->SetActive(false);
    TermsAlarmBgObj->SetActive(true);
    CheckObjState();
    AlarmAgreeDateTxt->SetText(Clock::Now().ToString("yyyy-MM-dd"));
    const std::string text = Utility::GetTitleText(Format("Title_UI_Provision_Details_Description{0}", ToInt(status)));
    AlarmAgreeTxt->SetText(text.empty() ? NoticeFallback(ToInt(status)) : text);
}

void TitleConsentPanel::OnClickAlarmNoticeClose() {
    TermsBgObj->SetActive(true);
    TermsAlarmBgObj->SetActive(false);
    // Without the permission, the first close switches push off and brings the notice back as a
    // refusal. The mark is then off, so the second close has nothing to apply and may go on to the
    // login.
    if (!ApplyPushPermissionResult() && _termsProceedOnNoticeClose) CloseTermsAndLogin();
}

// ---- The system's permission ----

bool TitleConsentPanel::NeedsPushPermission() const {
    return FirebaseManager::ApiLevel > kLastLevelWithoutPermission && IsOn(AdAlarmCheckObj);
}

bool TitleConsentPanel::ApplyPushPermissionResult() {
    if (!NeedsPushPermission()) return false;
    // A missing permission overrides the player's mark; messaging is initialized here only once
    // the permission is there.
    if (!LocalNotifications::HasPermission()) {
        SetAdPush(false);
        return true;
    }
    FirebaseManager::InitializeFCM();
    return false;
}

Routine TitleConsentPanel::CheckPush() {
    // The system's answer is read a moment after the focus changes, and the panel may have closed
    // by then, hence IsShown. A refusal already shows its notice through SetAdPush, so only a
    // grant needs one here.
    co_await Seconds(kFocusSettleSeconds);
    if (IsShown() && NeedsPushPermission() && !ApplyPushPermissionResult()) SetAlarmTxt(Notice::AdAccepted);
}

// ---- Going on ----

void TitleConsentPanel::OnClickTermsClose() {
    // The push marks are optional and do not hold the player back. Without the required ones,
    // SetAllMarks opens the notice page, and the flag makes closing it continue to the login.
    if (HasRequiredMarks()) return CloseTermsAndLogin();
    SetAllMarks(true);
    _termsProceedOnNoticeClose = true;
}

void TitleConsentPanel::CloseTermsAndLogin() {
    _termsProceedOnNoticeClose = false;
    TermsPanel->SetAlpha(0);
    Preferences::SetInt(LoginKeys::kTermsAgreed, 1);
    Preferences::Flush();
    // Emptied before it runs, so a second close cannot start the login twice.
    if (const auto proceed = std::exchange(onAgreed, nullptr)) proceed();
}

void TitleConsentPanel::OnClickServiceTermsDetail() {
    Application::OpenUrl(Utility::GetTitleText("Title_UI_Provision_Details_Servicelink"));
}

void TitleConsentPanel::OnClickPrivateDetail() {
    Application::OpenUrl(Utility::GetTitleText("Title_UI_Provision_Details_Link_Aos"));
}

}  // namespace vorlane
