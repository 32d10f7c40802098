/*
 * Takes a typed or suggested nickname, checks it locally and sends it to the server.
 * OnClickCreateNickNameButton serves a typed name: after PassesChecks the scene decides between
 * CreateCharacter on the title and Rename in the game. A suggested name skips the comparison with
 * the present one but goes through the same checks and Rename. The server's answer comes back
 * through callbacks: OnRenamed does the follow-up work and closes the popup, while a refusal
 * empties the field and lets the player try again.
 */
#include "game/app/title/UISetNickName.h"

#include "base/Random.h"
#include "base/Unicode.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/NicknameService.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/GuideTapHooks.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/TextInput.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr const char* STR_KEY_PROHIBITED_WORD = "UI_Nickname_Not_Message3";
constexpr float kFadeOutSeconds = 0.5f;
constexpr const char* kSuggestStemKey = "UI_Nickname_Suggest_Stem";
constexpr std::size_t kMinSuggestDigits = 3;
constexpr std::size_t kMaxSuggestDigits = 5;

bool IsInGame() {
    return Utility::nowScene == SCENE::INGAME;
}

/// Says it as the present scene can.
void Refuse(std::string_view gameKey, std::string_view titleKey) {
    // The two scenes use different keys and different ways to show the text. Outside the game and
    // without a TitleManager nothing is shown.
    if (IsInGame()) {
        UISystem::Toast(gameKey);
    } else if (TitleManager::Instance) {
        TitleManager::Instance->PopSystemMsg(Utility::GetTitleText(titleKey));
    }
}

// Fails for an empty name, for one that NickNameLimitChar would alter and for one with white space
// anywhere in it. Decoding first lets the white space test see whole code points instead of UTF-8
// bytes.
bool IsWellFormed(const std::string& nick) {
    return !nick.empty() && nick == Utility::NickNameLimitChar(nick) &&
           std::ranges::none_of(DecodeUtf8(nick), IsWhiteSpace);
}

void CountGuideMission(GUIDE_MISSION_TYPE type, int subType) {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->UpdateGuideMissionCount(type, subType, 1);
}

}  // namespace

void UISetNickName::OnCreate() {
    // The popup starts in its title form, with only the create button showing; PopupOpen swaps the
    // buttons for a rename.
    setNickNameInput->placeholder->SetText(Utility::GetTitleText("Title_Nickname_Checkbox"));
    SetShown(changeNickNameObj, false);
    SetShown(suggestObj, false);
}

std::string UISetNickName::SuggestNickname(std::string_view stem) {
    // A long word is cut so that the digits, which make the name another's only by chance, keep their room.
    std::string name;
    // With a limit of 10, "Hero" takes 4 units and leaves 6, capped at 5 digits, as in Hero48213.
    // A stem of nine letters is cut to 7 and gets 3 digits. Going by whole code points means that
    // a character of two UTF-16 units is kept or dropped whole, never split.
    for (const char32_t code : DecodeUtf8(stem)) {
        std::string longer = name;
        AppendUtf8(longer, code);
        if (Utf16Length(longer) > std::size_t{kMaxLength} - kMinSuggestDigits) break;
        name = std::move(longer);
    }
    const std::size_t digits = std::min(std::size_t{kMaxLength} - Utf16Length(name), kMaxSuggestDigits);
    // The first digit is drawn from 1 up, so the number never starts with a zero.
    for (std::size_t i = 0; i < digits; ++i) name += static_cast<char>('0' + Random::Range(i == 0 ? 1 : 0, 10));
    return name;
}

void UISetNickName::OfferSuggestion() {
    const std::string stem = UiManager::GetText(kSuggestStemKey);
    // With an empty stem the name would be five bare digits, so a built-in word stands in.
    suggestedName = SuggestNickname(stem.empty() ? std::string_view("Hero") : std::string_view(stem));
    if (suggestTxt) suggestTxt->SetText(Format(UiManager::GetText("UI_Nickname_Suggest"), suggestedName));
}

void UISetNickName::OnClickTakeSuggestedName() {
    // The name stays empty until PopupOpen or a refusal has called OfferSuggestion.
    if (!IsInGame() || suggestedName.empty()) return;
    setNickNameInput->SetValue(suggestedName);
    if (PassesChecks(suggestedName)) Rename(suggestedName);
}

void UISetNickName::PopupOpen() {
    SetShown(setNickNameObj, false);
    SetShown(changeNickNameObj, true);
    SetShown(suggestObj, true);
    setNickNameInput->SetValue(UiText::Nickname(AccountManager::Instance()->NickName));
    OfferSuggestion();

    SetActiveChildObj(true);
    // The field takes the keyboard as the window opens, its name selected, so that what the player types replaces it.
    setNickNameInput->SetFocus(true);
    setNickNameInput->SelectAll();
    GuideTapHooks::NickOpen(this);
    TweenAlpha::Begin(node, 0, 1);
    if (UICharInfo::Instance) UICharInfo::Instance->HideForNicknamePopup();

    CountGuideMission(GUIDE_MISSION_TYPE::OPEN_POPUP, ToInt(GUIDEMISSION_OPENPOPUP::SETTING_NICNAME));
    ShowCost();
}

void UISetNickName::ShowCost() {
    const int have = NickChangeTicket::Have();
    const int cost = NickChangeTicket::Cost();
    // A free change shows the price text and, if any tickets are held, their number in brackets.
    // Otherwise the label reads held/needed, coloured when short: 1 held of 2 needed gives a
    // coloured 1 before "/2".
    if (cost == 0) {
        ChangeCostTxt->SetText(UiManager::GetText("UI_Store_Buy_Price1") + (have > 0 ? Format(" ({0})", have) : ""));
    } else {
        ChangeCostTxt->SetText(Format(have < cost ? "[FF5A5A]{0}[-]/{1}" : "{0}/{1}", have, cost));
    }
}

void UISetNickName::PopupClose() {
    SetActiveChildObj(false);
    GuideTapHooks::NickClose(this);
    TweenAlpha::Begin(node, kFadeOutSeconds, 0);
}

void UISetNickName::ManagerClosePopup() {
    if (Utility::nowScene != SCENE::TITLE) UIPopup::ManagerClosePopup();
}

void UISetNickName::ClearText() {
    setNickNameInput->characterLimit = kMaxLength;
    setNickNameInput->SetValue("");
}

void UISetNickName::OnClickCreateNickNameButton() {
    const std::string nick = setNickNameInput->Value();
    if (IsInGame()) {
        // An empty field is compared as the placeholder the player sees. This serves the
        // comparison only: the empty name itself still goes to PassesChecks, which refuses it.
        const std::string& shown = nick.empty() ? setNickNameInput->placeholder->Text() : nick;
        // The starting name shows in the player's language, and either form of it is no change.
        const std::string& stored = AccountManager::Instance()->NickName;
        if (shown == stored || shown == UiText::Nickname(stored)) return UISystem::Toast("UI_Nickname_Checkbox");
    }
    if (!PassesChecks(nick)) return;

    if (IsInGame()) {
        Rename(nick);
    } else if (TitleManager::Instance) {
        CreateCharacter(nick);
    }
}

// Stops at the first failure, so the player gets one message at a time. Only a malformed name or
// the placeholder text empties the field; a name of the wrong length or with a prohibited word
// stays there to be edited. "Al", for example, has 2 units, under the minimum of 3, and is refused
// but kept.
bool UISetNickName::PassesChecks(const std::string& nick) {
    if (!IsWellFormed(nick) || nick == setNickNameInput->placeholder->Text()) {
        ClearText();
        Refuse("UI_Nickname_Not_Message1", "Title_Nickname_Not_Message1");
    } else if (const std::size_t length = Utf16Length(nick);
               length < std::size_t{kMinLength} || length > std::size_t{kMaxLength}) {
        Refuse("UI_Nickname_Not_Message4", "Title_UI_Nickname_Not_Message4");
    } else if (Utility::HaveProhibitedWords(nick, true)) {
        Refuse(STR_KEY_PROHIBITED_WORD, "Title_Nickname_Not_Message3");
    } else {
        return true;
    }
    return false;
}

void UISetNickName::CreateCharacter(const std::string& nick) {
    const auto created = [] {
        FirebaseManager::LogEvent("First_Name");
        SoundManager::Instance()->SetBGMVolume(0, false);
    };
    const auto refused = Bind([this] {
        TitleManager::Instance->PopSystemMsg(Utility::GetTitleText("Title_Nickname_Not_Message2"));
        ClearText();
    });
    NetworkManager::Instance()->PlayerCreate(nick, created, refused);
}

void UISetNickName::Rename(const std::string& nick) {
    // Tested before the focus and the loading cover are touched, so a player short of tickets
    // keeps the popup as it was.
    if (!NickChangeTicket::CanChange()) return UISystem::Toast("UI_Nickname_Ticket_Lack");

    // The cover stops taps; this stops the Return key from sending a second claim.
    setNickNameInput->SetFocus(false);
    UISystem::Instance->SetLoading(true, true, "UI_Nickname_Checking");
    // The old name is copied now, before the request goes out, because the log entry and the
    // closing message need it after the change.
    const auto renamed =
        Bind([this, oldNick = AccountManager::Instance()->NickName, nick] { OnRenamed(oldNick, nick); });
    const auto refused = Bind([this] {
        // The popup stays open after a refusal, so the cover has to be lifted here for the player
        // to try again.
        UISystem::Instance->SetLoading(false);
        ClearText();
        OfferSuggestion();
    });
    NetworkManager::Instance()->SetNickname(nick, renamed, refused, true);
}

void UISetNickName::OnRenamed(const std::string& oldNick, const std::string& nick) {
    NetworkManager& network = *NetworkManager::Instance();
    UISystem::Instance->SetLoading(false);
    // The answer of OnChanged picks the log text: one change ticket used, or free.
    const char* paid = NickChangeTicket::OnChanged() ? "변경권 1장 사용" : "무료";
    network.SaveLog("닉네임", "", "", Format("이전 닉네임 : {0}, 변경 닉네임 : {1}, {2}", oldNick, nick, paid));
    AccountManager::Instance()->IsChangedNickName = true;
    network.RenewalGoods();

    UiManager::Instance->SetPlayerRankPower();
    if (UICharInfo::Instance) UICharInfo::Instance->ShowNickname(nick);
    UiManager::Instance->ClosePopup(this);
    UISystem::Instance->SetMsg(
        Format(UiManager::GetText("UI_Nickname_Not_Message5"), UiText::Nickname(oldNick), UiText::Nickname(nick)));
    // Counted here and not at the tap, so that only a rename the server accepted moves the guide
    // mission on.
    CountGuideMission(GUIDE_MISSION_TYPE::CLICK_BUTTON, ToInt(GUIDEMISSION_CLIICKBUTTON::NICKNAME));

    // The hero or its name tag may be absent, and then there is no tag to bring up to date.
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (hero && hero->tagControl.nicknameTag) hero->tagControl.nicknameTag->SetTagText(nick);
}

}  // namespace vorlane
