/*
 * Keeps players out of the game during maintenance or when their version is too old, as a followed
 * document demands. Each change replaces Current and runs Evaluate, which acts by scene: a kick
 * during play, a blocking popup on the title screen. ReevaluateWhenInGame covers a notice that
 * came while the game was still loading, by evaluating again once the scene is ready. The popup
 * texts come from the document, with built-in ones where it has none.
 */
#include "game/app/services/MaintenanceManager.h"

#include "arcade/Tolerant.h"
#include "base/DateTime.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/AppSettings.h"
#include "game/app/services/MaintenanceTexts.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Application.h"

namespace vorlane {

using namespace MaintenanceTexts;

namespace {

constexpr float kResubscribeSeconds = 3;

/// The root with the platform's block laid over it. The two switches always come from the block.
Json ApplyPlatformOverride(const Json& root) {
    const Json& block = root["android"];
    if (!block.IsObject()) return root;

    Json merged = root;
    merged.Set("active", block["active"]).Set("kick", block["kick"]);
    for (const char* key : {"startAt", "endAt"}) {
        // A bound that is 0 or unreadable leaves the root's in place, so the block can move a
        // bound but not remove it.
        if (Tolerant::Int64(block[key]).value_or(0) != 0) merged.Set(key, block[key]);
    }
    for (const char* key : {"minVersion", "bypassVersion", "discordUrl", "cafeUrl", "title", "message"}) {
        if (!block[key].ToText().empty()) merged.Set(key, block[key]);
    }
    return merged;
}

}  // namespace

// Anything but an object gives no data, which ends both the maintenance and the version demand.
std::optional<MaintenanceData> MaintenanceData::FromJson(const Json& node) {
    if (!node.IsObject()) return std::nullopt;
    const Json map = ApplyPlatformOverride(node);
    return MaintenanceData{
        .active = Tolerant::Bool(map["active"]).value_or(false),
        .kick = Tolerant::Bool(map["kick"]).value_or(false),
        .startAt = Tolerant::Int64(map["startAt"]).value_or(0),
        .endAt = Tolerant::Int64(map["endAt"]).value_or(0),
        .minVersion = map["minVersion"].ToText(),
        .bypassVersion = map["bypassVersion"].ToText(),
        .discordUrl = map["discordUrl"].AsText(),
        .cafeUrl = map["cafeUrl"].AsText(),
        .title = LangText::FromJson(map["title"], "zh", "zht"),
        .message = LangText::FromJson(map["message"], "zh", "zht"),
    };
}

void MaintenanceManager::StartListening() {
    RemoteDocument::Follow("maintenance", OnValueChanged, {.retrySeconds = kResubscribeSeconds});
}

void MaintenanceManager::OnValueChanged(const Json& node) {
    // Must be set before Evaluate, which decides from Current.
    Instance()->Current = MaintenanceData::FromJson(node);
    Instance()->Evaluate();
}

// A bypass version lets that version and later ones in: with "1.5.0", version 1.5.0 plays on and
// 1.4.9 is held back. A blank one exempts nobody.
bool MaintenanceManager::IsMaintenanceActive() const {
    if (!Current || !Current->active) return false;
    const std::string& bypass = Current->bypassVersion;
    if (!IsBlank(bypass) && CompareVersion(Application::Version(), bypass) >= 0) return false;
    return IsInsideWindow(Current->startAt, Current->endAt);
}

// Independent of the maintenance switch and its window. A version equal to the minimum passes.
bool MaintenanceManager::NeedForceUpdate() const {
    return Current && !IsBlank(Current->minVersion) && CompareVersion(Application::Version(), Current->minVersion) < 0;
}

int MaintenanceManager::CompareVersion(std::string_view a, std::string_view b) {
    return std::clamp(CompareVersions(a, b), -1, 1);
}

void MaintenanceManager::Evaluate() {
    // IsMaintenanceActive is false without data, so Current may be read after it. Without `kick`,
    // players already in a game carry on.
    if (Utility::nowScene == SCENE::INGAME && IsMaintenanceActive() && Current->kick) ForceKickFromGame();
    if (Utility::nowScene == SCENE::TITLE && IsEntryBlocked()) ShowTitleBlockPopup();
}

void MaintenanceManager::ShowTitleBlockPopup() {
    const Ref<TitleManager> title = TitleManager::Instance;
    if (!title) return;

    const TextLanguage language = NoticeLanguage();
    const auto quit = Bind(&MaintenanceManager::QuitApp);
    // An outdated version is told to update even during maintenance.
    if (NeedForceUpdate()) {
        title->OpenSystemChoicePopup(UPDATE_TITLE.Pick(language), UPDATE_MSG.Pick(language),
                                     Bind(&MaintenanceManager::OpenStore), quit, BTN_UPDATE.Pick(language),
                                     BTN_QUIT.Pick(language));
    } else {
        title->OpenSystemChoicePopup(TitleStr(), MsgStr(), Bind(&MaintenanceManager::OpenCommunity), quit,
                                     CommunityBtn(), BTN_QUIT.Pick(language));
    }
}

void MaintenanceManager::ForceKickFromGame() {
    // Further changes of the document during the same game must not kick again.
    // ReevaluateWhenInGame clears the mark.
    if (std::exchange(_inGameKickHandled, true)) return;
    // The game is halted and the network shut off first, so that play does not go on behind the
    // popup.
    if (GameManager::Instance) GameManager::Instance->m_gameSpeed = 0;
    if (NetworkManager::Existing()) NetworkManager::Instance()->canUseNetwork = false;

    if (UISystemPopup::Instance) {
        UISystemPopup::Instance->SetFinalPopup(TitleStr(), MsgStr(), Utility::RestartApplication);
    } else {
        // With no popup to carry the message, the restart comes at once.
        Utility::RestartApplication();
    }
}

void MaintenanceManager::ReevaluateWhenInGame() {
    // A new game may be kicked again, even if the last one was.
    _inGameKickHandled = false;
    Restart(_reevalCo, CoReevaluateWhenInGame());
}

// Checks once a frame until the game and its popup both exist; evaluating earlier could restart
// the program without a word to the player. A return to the title screen ends the wait.
Routine MaintenanceManager::CoReevaluateWhenInGame() {
    while (Utility::nowScene != SCENE::TITLE) {
        if (Utility::nowScene == SCENE::INGAME && GameManager::Instance && UISystemPopup::Instance) {
            Evaluate();
            co_return;
        }
        co_await NextFrame();
    }
}

std::string MaintenanceManager::TitleStr() const {
    return Compose(&MaintenanceData::title, MAINT_TITLE);
}

std::string MaintenanceManager::MsgStr() const {
    return Compose(&MaintenanceData::message, MAINT_MSG);
}

// The member pointer selects the title or the message. The built-in text steps in when there is no
// data or when Pick finds nothing written.
std::string MaintenanceManager::Compose(LangText MaintenanceData::* written, const BuiltInText& fallback) const {
    const std::string text = Current ? ((*Current).*written).Pick(NoticeLanguage()) : "";
    return ApplyEndTime(text.empty() ? fallback.Pick(NoticeLanguage()) : text);
}

// Puts the end of the maintenance in place of "{end}", in local time and in the language's own
// pattern. An end below 1 means it is open, and a wording for an unknown end is used.
std::string MaintenanceManager::ApplyEndTime(const std::string& text) const {
    const TextLanguage language = NoticeLanguage();
    if (!Current || Current->endAt < 1) return ReplaceAll(text, "{end}", END_UNKNOWN.Pick(language));
    const DateTime end = DateTime::FromUnixMs(Current->endAt).ToLocalTime();
    return ReplaceAll(text, "{end}", end.ToString(END_PATTERN.Pick(language)));
}

// Must agree with OpenCommunity on which link wins, or the button would name another place than it
// opens.
std::string MaintenanceManager::CommunityBtn() const {
    const bool hasCafe = Current && !IsBlank(Current->cafeUrl);
    return (hasCafe ? BTN_COMMUNITY : BTN_DISCORD).Pick(NoticeLanguage());
}

void MaintenanceManager::OpenStore() {
    Application::OpenUrl(AppSettings::Current().StorePageUrl());
}

void MaintenanceManager::OpenCommunity() {
    // The last match wins: cafeUrl before discordUrl, and the link from the settings when both are
    // blank.
    std::string link = AppSettings::Current().communityUrl;
    if (Current && !IsBlank(Current->discordUrl)) link = Current->discordUrl;
    if (Current && !IsBlank(Current->cafeUrl)) link = Current->cafeUrl;
    Application::OpenUrl(link);
}

void MaintenanceManager::QuitApp() {
    Utility::QuitApplication();
}

}  // namespace vorlane
