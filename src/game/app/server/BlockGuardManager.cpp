/*
 * Listens to the database entry of one user and treats its mere existence as a restriction. A
 * change that newly blocks the user leads to Evaluate, which shows a choice popup on the title or
 * stops the battle with a final notice. If the battle is still loading, a routine waits until its
 * objects exist and then does the same. The texts are built in for four languages, and the title
 * popup can open a support mail filled in with the user's details.
 */
#include "game/app/server/BlockGuardManager.h"

#include "base/Encoding.h"
#include "game/actions/NetworkManager.h"
#include "game/app/AppSettings.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

using LangText = BlockGuardManager::LangText;

constexpr LangText BLOCK_TITLE = {"이용 제한 안내", "Account Restricted", "利用制限のお知らせ", "账号受限通知"};
constexpr LangText BLOCK_MSG = {
    "비정상적인 이용이 감지되어 계정 이용이 제한되었습니다.\n문의사항은 고객센터로 연락해 주세요.",
    "Your account has been restricted due to abnormal activity.\nPlease contact customer support for inquiries.",
    "不正な利用が検知されたため、アカウントの利用が制限されました。\n"
    "お問い合わせはカスタマーサポートまでご連絡ください。",
    "因检测到异常使用，您的账号已被限制。\n如有疑问请联系客服中心。"};
constexpr LangText BTN_CS = {"고객센터", "Support", "サポート", "客服中心"};
constexpr LangText BTN_QUIT = {"종료", "Quit", "終了", "退出"};

constexpr std::string_view kMailBody =
    "■ 아래 정보는 문의 처리를 위한 것입니다. 수정하지 말아 주세요.\n문의 유형: 이용 제한(차단) 문의\n"
    "유니크 ID: {0}\n유저 닉네임: {1}\n차단 시각: {2}\n"
    "──────────────────────────────\n■ 문의 내용 (아래에 작성해 주세요):\n\n";

}  // namespace

void BlockGuardManager::StartWatch(const std::string& uid) {
    // A repeated call for the same user is ignored only while the listener is attached, so calling
    // again after an error renews it.
    if (uid.empty() || (uid == _uid && _handler)) return;
    _uid = uid;
    _handler = Cloud::Database().Listen("blocked/" + uid, Bind(&BlockGuardManager::OnValueChanged));
}

void BlockGuardManager::OnValueChanged(const CloudResult& change) {
    // An error ends a listener, so the next StartWatch has to attach another.
    if (!change.Ok()) return StopWatch();

    const bool wasBlocked = std::exchange(IsBlocked, change.Exists());
    if (IsBlocked) BlockedAtText = change.value["at"].ToText();
    // Only the step from unblocked to blocked acts. Later changes to the entry refresh the time
    // but open no second popup.
    if (!wasBlocked) Evaluate();
}

void BlockGuardManager::Evaluate() {
    if (!IsBlocked) return;
    if (Utility::nowScene == SCENE::TITLE) {
        ShowTitleBlockPopup();
    } else if (Utility::nowScene == SCENE::INGAME && !_reevalCo) {
        KickFromGame();
    }
}

void BlockGuardManager::ReevaluateWhenInGame() {
    // Each new wait allows one more kick, since KickFromGame works only once until this is
    // cleared.
    _kickHandled = false;
    Restart(_reevalCo, EvaluateOnceInGame());
}

Routine BlockGuardManager::EvaluateOnceInGame() {
    while (Utility::nowScene != SCENE::INGAME || !GameManager::Instance || !UISystemPopup::Instance) {
        // Back on the title there is no battle to stop, so the wait ends instead of running on.
        if (Utility::nowScene == SCENE::TITLE) co_return;
        co_await NextFrame();
    }
    // Calls the kick directly, since Evaluate holds back while this routine is running.
    if (IsBlocked) KickFromGame();
}

void BlockGuardManager::ShowTitleBlockPopup() {
    if (!TitleManager::Instance) return;
    const std::string lang = Lang();
    TitleManager::Instance->OpenSystemChoicePopup(Pick(BLOCK_TITLE, lang), MsgWithUid(lang),
                                                  Bind(&BlockGuardManager::OpenSupportMail), Utility::QuitApplication,
                                                  Pick(BTN_CS, lang), Pick(BTN_QUIT, lang));
}

void BlockGuardManager::KickFromGame() {
    if (std::exchange(_kickHandled, true)) return;
    if (GameManager::Instance) GameManager::Instance->SetGameSpeed(0);
    NetworkManager::Instance()->canUseNetwork = false;

    // Without a popup to carry the notice, the game restarts at once; otherwise the restart is the
    // popup's own action.
    if (!UISystemPopup::Instance) return Utility::RestartApplication();
    const std::string lang = Lang();
    UISystemPopup::Instance->SetFinalPopup(Pick(BLOCK_TITLE, lang), MsgWithUid(lang), Utility::RestartApplication);
}

void BlockGuardManager::OpenSupportMail() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::string body =
        Format(kMailBody, _uid.empty() ? "-" : _uid, account ? account->NickName : "", BlockedAtText);
    // The body holds line breaks and the player's own nickname, so it is encoded to keep them from
    // breaking the mail link.
    Application::OpenUrl(Format("mailto:{0}?subject={1}&body={2}", AppSettings::Current().supportMail,
                                UrlEncode("[이용제한 문의] " + _uid), UrlEncode(body)));
}

std::string BlockGuardManager::Lang() {
    const std::string lang = Utility::langForNotice.empty() ? Utility::GetLangForNotice() : Utility::langForNotice;
    if (lang.empty()) return "ko";
    // Any form of Chinese becomes "zh", and a language without a text of its own, such as "fr",
    // becomes "en".
    if (lang.starts_with("zh")) return "zh";
    return lang == "ja" || lang == "ko" ? lang : "en";
}

std::string BlockGuardManager::Pick(const LangText& text, std::string_view lang) {
    const std::string_view own = lang == "en" ? text.en : lang == "ja" ? text.ja : lang == "zh" ? text.zh : text.ko;
    // An empty text falls back to English and then to Korean.
    for (const std::string_view choice : {own, text.en, text.ko}) {
        if (!choice.empty()) return std::string(choice);
    }
    return {};
}

std::string BlockGuardManager::MsgWithUid(std::string_view lang) const {
    return Pick(BLOCK_MSG, lang) + (_uid.empty() ? "" : "\n\nID: " + _uid);
}

}  // namespace vorlane
