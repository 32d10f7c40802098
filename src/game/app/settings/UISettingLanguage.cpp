// The language tab and the push notices of the settings.

#include "engine/Scene.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/settings/ChoiceRow.h"
#include "game/app/settings/UISetting.h"
#include "game/app/title/LoginKeys.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaRankPush.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/notifications/LocalNotifications.h"
#include "widgets/text/Fonts.h"

namespace vorlane {

namespace {

// Turns a tapped language row into a stored language and a reloaded scene, and keeps the push
// choice in step with the device's permission. A tap only remembers the row's name in
// SelectLanguage and asks; once confirmed, control runs through SetGameStage and
// SettingRestartIngame to SettingLanguage, which stores the choice. Push changes from the row and
// from the permission check both go through ApplyPush.
struct LanguageRow {
    const char* name;
    const char* label;
    SystemLanguage language;
};

// The order matters: rows are added in it, eight to a column, so Indonesian heads the second
// column, and the first entry is SettingLanguage's fallback. The names must be unique, since they
// serve as node names and as lookup keys.
constexpr std::array<LanguageRow, 16> kLanguages = {{
    {"Korean", "한국어", SystemLanguage::Korean},
    {"Japanese", "日本語", SystemLanguage::Japanese},
    {"ChineseSimplified", "简体中文", SystemLanguage::ChineseSimplified},
    {"ChineseTraditional", "繁體中文", SystemLanguage::ChineseTraditional},
    {"English", "English", SystemLanguage::English},
    {"German", "Deutsch", SystemLanguage::German},
    {"Spanish", "Español", SystemLanguage::Spanish},
    {"French", "Français", SystemLanguage::French},
    {"Indonesian", "Bahasa Indonesia", SystemLanguage::Indonesian},
    {"Vietnamese", "Tiếng Việt", SystemLanguage::Vietnamese},
    {"Thai", "ไทย", SystemLanguage::Thai},
    {"Portuguese", "Português (BR)", SystemLanguage::Portuguese},
    {"Turkish", "Türkçe", SystemLanguage::Turkish},
    {"Russian", "Русский", SystemLanguage::Russian},
    {"Hindi", "हिन्दी", SystemLanguage::Hindi},
    {"Italian", "Italiano", SystemLanguage::Italian},
}};

constexpr float kPermissionCheckDelay = 0.2f;

// A value with no row of its own, such as SystemLanguage::Chinese, gives "English".
std::string LangRowNameOrEnglish(int languageValue) {
    const auto row = std::ranges::find(kLanguages, static_cast<SystemLanguage>(languageValue), &LanguageRow::language);
    return row == kLanguages.end() ? "English" : row->name;
}

// Chinese characters share code points across languages but are drawn differently in each, so the
// style has to be picked by language. Languages that are not listed take the Korean forms.
Fonts::HanStyle HanStyleOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese: return Fonts::HanStyle::Japanese;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return Fonts::HanStyle::SimplifiedChinese;
        case SystemLanguage::ChineseTraditional: return Fonts::HanStyle::TraditionalChinese;
        default: return Fonts::HanStyle::Korean;
    }
}

/// The dated receipt for a change of the push choice.
void ShowPushReceipt(bool agreed) {
    // Dated by the account's server time, not by the device's clock.
    const DateTime now = AccountManager::Instance()->ServerTime();
    const std::string date =
        Format(UiManager::GetText("UI_Provision_Details_Description5"), now.Year(), now.Month(), now.Day());
    const std::string choice =
        UiManager::GetText(agreed ? "UI_Provision_Details_Description1" : "UI_Provision_Details_Description3");
    UISystem::Instance->OpenInformationPopup(
        "UI_ALARM", Format("{0}\n{1}{2}", date, UiManager::GetText("UI_Provision_Details_Game_Name"), choice));
}

}  // namespace

void UISetting::ApplyHanStyle() {
    Fonts::SetHanStyle(HanStyleOf(Utility::Language()));
}

void UISetting::AddLanguageRows() {
    for (const LanguageRow& row : kLanguages) AddLanguageRow(row.name, row.label);
}

void UISetting::RefreshLanguageScroll() {
    languageGrid->Reposition();
    languageGrid->node->GetInParents<ScrollView>()->ResetPosition();
}

void UISetting::SettingLanguage() {
    // An empty name marks the first call, which must not reload. After a choice, the reloaded
    // scene makes a new popup whose name is empty again, so the reload does not repeat.
    if (SelectLanguage.empty()) {
        SelectLanguage = LangRowNameOrEnglish(LanguageValue);
    } else {
        // The reload waits for the frame's end.
        Scene::Load(Scene::ActiveName());
    }

    const auto chosen = std::ranges::find(kLanguages, SelectLanguage, &LanguageRow::name);
    const SystemLanguage language = chosen == kLanguages.end() ? kLanguages.front().language : chosen->language;
    MarkLanguage();
    // Stored before ApplyHanStyle, which goes by the stored language and would otherwise pick the
    // forms of the previous one. The first call writes too: a stored value without a row is
    // replaced by English.
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
    Utility::langForNotice = Utility::GetLangForNotice();
    ApplyHanStyle();
}

// Each row adds one box and one mark, so an index fits both lists. Before the popup is laid out
// both are empty and nothing happens, which lets SettingLanguage run that early.
void UISetting::MarkLanguage() {
    // The rows are made with the popup, in the order of the languages.
    for (std::size_t index = 0; index < CheckMarkObj.size(); ++index) {
        CheckMarkObj.at(index)->SetActive(CheckBoxObj.at(index)->Name() == SelectLanguage);
    }
}

void UISetting::OnClickCheckBox(const std::string& name) {
    SelectLanguage = name;
    UISystem::Instance->OpenChoicePopup(UiManager::GetText("Option_Language_Change"),
                                        UiManager::GetText("Option_Language_Selection_Description"),
                                        Bind(&UISetting::SetGameStage));
}

void UISetting::SetGameStage() {
    // Only the normal mode sends a stage first; the others restart directly.
    if (GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) return SettingRestartIngame();

    const AccountManager& account = *AccountManager::Instance();
    const int stage = UIStageReward::Instance->IsNextStage() ? account.GetPrevStage() : account.GameStage;
    // The restart is the callback, so the scene is not reloaded before the request has answered.
    NetworkManager::Instance()->SetGameStage(stage, Bind(&UISetting::SettingRestartIngame));
}

void UISetting::SettingRestartIngame() {
    // The popup goes with its scene, without being closed.
    SaveSoundSetting();
    MapManager::Instance->AllDestoryMap();
    LocalDataManager::Instance()->SaveAll();
    AccountManager::Instance()->QuitServerTime = ServerClock::LocalNow();
    SettingLanguage();
    // Comes last, so that it covers the language that SettingLanguage has just written.
    Preferences::Flush();
}

void UISetting::ApplyPush(bool agreed) {
    IsAgreePush = agreed;
    // The row is missing until the popup is laid out, yet the permission check can already lead
    // here.
    if (pushRow) pushRow->Show(IsAgreePush ? 1 : 0);
    Preferences::SetInt(LoginKeys::kPushAllowed, IsAgreePush ? 1 : 0);

    if (IsAgreePush) {
        FirebaseManager::Init();
    } else {
        FirebaseManager::StopPushMessages();
        ArenaRankPush::OnPushOff();
    }
    // With the popup closed, an agreement withdrawn by the permission check takes effect without a
    // receipt.
    if (IsOpen()) ShowPushReceipt(IsAgreePush);
}

void UISetting::OnAppFocus(bool /*focused*/) {
    // Runs on losing focus as well as on gaining it. The player may have changed the permission in
    // the device's settings meanwhile.
    Start(CheckPush());
}

Routine UISetting::CheckPush() {
    co_await Seconds(kPermissionCheckDelay);
    if (FirebaseManager::ApiLevel < FirebaseManager::kPermissionLevel) co_return;
    // Only a stored agreement is checked, so granting the permission on the device does not turn
    // push on by itself. Once ApplyPush(false) has stored 0, later checks end here and the receipt
    // is not repeated.
    if (Preferences::GetInt(LoginKeys::kPushAllowed) != 1) co_return;

    if (LocalNotifications::HasPermission()) {
        FirebaseManager::InitializeFCM();
    } else {
        ApplyPush(false);
    }
}

}  // namespace vorlane
