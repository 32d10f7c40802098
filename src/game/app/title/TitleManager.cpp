/*
 * Builds the title scene, readies the services it leans on, and carries the player from the start
 * button to the loading scene. BuildScene makes the lasting managers before the component, so
 * OnCreate and OnStart find them in place. OnStart then sets two separate courses going: the table
 * preload, which may outlive the scene, and the server check, whose callbacks lead on to sign-in.
 * StartGame closes the course: it passes two gates, reports the click and hands over to
 * LoadIngame. First-time marks, parked alerts and login keys live in Preferences and so outlast
 * the process.
 */
#include "game/app/title/TitleManager.h"

#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/Game.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/BlockGuardManager.h"
#include "game/app/server/ServerContext.h"
#include "game/app/services/EarlyFunnelAnalytics.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/LocalPushManager.h"
#include "game/app/services/MaintenanceManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/PrologueVideoPlayer.h"
#include "game/app/title/TouchManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/shop/XsollaWebShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/LoadPerf.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"
#include "widgets/TextInput.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

constexpr const char* kFirstLoginFlag = "First_Login";
constexpr const char* kFirstStartFlag = "First_GameStart";
constexpr int kDefaultSocial = 2;
constexpr SOUND_BGM kTitleMusic = SOUND_BGM::NO_7;

// A missing flag reads as 1, so a new install counts as the first time without anything having
// been written. Only a stored 0 ends that.
bool IsFirstTime(const char* flag) {
    return Preferences::GetInt(flag, 1) != 0;
}

/// Reports the event of that name once for each install.
void ReportFirstTime(const char* flag) {
    if (!IsFirstTime(flag)) return;
    Preferences::SetInt(flag, 0);
    FirebaseManager::LogEvent(flag);
}

}  // namespace

// Both are defined here because the header only declares ServerData, and a vector of it needs the
// whole type in order to be destroyed.
TitleManager::TitleManager() = default;
TitleManager::~TitleManager() = default;

void TitleManager::BuildScene() {
    // First, since labels pick their table of texts by it.
    Utility::nowScene = SCENE::TITLE;

    // The lasting managers, of which the first title makes the only ones.
    NetworkManager::Instance();
    CloudSyncManager::Instance();
    TouchManager::Instance();
    SoundManager::Instance()->SetBGM(kTitleMusic);

    const Ref<Node> root = UiRoot::Create();
    root->Add<UIOrientationAdapter>();
    Instance = root->AddChild<TitleManager>("Title");
}

void TitleManager::OnCreate() {
    LoadTitleSceneTable();
    BuildLayout();

    XsollaWebShop::Ensure();
    // The scale is global, so one left at another value by the former scene would otherwise go on
    // in the title.
    Time::SetScale(1);
    SetShown(AccountChangeBtn, ServerAddress != SERVER_ADDRESS::Live);
    SetShown(DeleteCacheBtn, ServerAddress != SERVER_ADDRESS::Live);
    Utility::langForNotice = Utility::GetLangForNotice();
}

void TitleManager::OnStart() {
    NetworkManager::Instance()->canUseNetwork = true;
    ShowTicketAnomalyAlertIfNeeded();
    StartTablePreload();
    CheckServer();
    // Test mode lasts for the process, so a later title only shows it.
    isTest ? ShowTestMode() : OnClickChangeAccount();

    MaintenanceManager::Instance()->StartListening();
    AuthHelper::EnsureFirebaseReady();
    LocalPushManager::Instance()->Init();
    if (Preferences::GetInt(LoginKeys::kPushAllowed) == 1) FirebaseManager::Init();

    VersionTxt->SetText(Format("ver. {0} {1}", Application::Version(), "LIVE"));
    ShowSverLabel();
    TitleSceneEffect->Play("animation", true);
    ReportFirstTime(kFirstLoginFlag);
}

void TitleManager::OnLateFrame() {
    ArrangeForScreen();
}

void TitleManager::LoadTitleSceneTable() {
    DataTableLoader::LoadedTitleSceneTable = false;
    DataTableLoader::LoadTitleSceneTable();
    Utility::SetProhibitedwordForNick();
}

void TitleManager::StartTablePreload() {
    if (DataTableLoader::Loaded || TablePreloadStarted) return;
    // Set before the load starts. Were the load to fail at once, setting it afterwards would
    // overwrite the false that the callback had stored.
    TablePreloadStarted = true;

    // On the service, so that the load outlives this scene.
    const Ref<NetworkManager> network = NetworkManager::Instance();
    network->Start(network->LoadTables([](bool loaded) {
        // A failure puts the mark back to false, so the next title tries again. The callback
        // captures nothing and touches only statics, since this title may be gone by then.
        TablePreloadStarted = loaded;
        if (!loaded) return;
        DataTableLoader::Loaded = true;
        if (!DataTableLoader::DeferredLoaded) DataTableLoader::LoadDeferredAsync();
    }));
}

void TitleManager::ShowTicketAnomalyAlertIfNeeded() {
    const int kind = Preferences::GetInt(CloudSyncManager::kParkedAlertKey);
    if (kind <= 0) return;
    // Cleared and flushed before the alert is raised, so that an alert that was parked once is not
    // raised again at the next title, even if the app is closed while it shows.
    Preferences::SetInt(CloudSyncManager::kParkedAlertKey, 0);
    Preferences::Flush();
    CloudSyncManager::RaiseTicketAlert(kind);
}

// ---- Starting ----

void TitleManager::StartGame(Ref<Node> btn) {
    // Both gates return before the button is disabled, so the player can press it again once the
    // block is lifted.
    if (MaintenanceManager::Instance()->IsEntryBlocked()) return MaintenanceManager::Instance()->ShowTitleBlockPopup();
    if (BlockGuardManager::Instance()->IsBlocked) return BlockGuardManager::Instance()->ShowTitleBlockPopup();

    // A second press would start a second LoadIngame beside the first.
    btn->Get<Button>()->SetInteractable(false);
    // Must come before ReportFirstTime, which stores 0 in the same flag. In the other order the
    // analytics would be told false on the first start too.
    EarlyFunnelAnalytics::OnGameStartClick(IsFirstTime(kFirstStartFlag), isTokenCountZero);
    ReportFirstTime(kFirstStartFlag);
    PrologueVideoPlayer::PlayIfFirstTime();
    Start(LoadIngame());
}

Routine TitleManager::LoadIngame() {
    LoadPerf::Begin("타이틀 게임시작 버튼");
    if (isTokenCountZero) {
        EarlyFunnelAnalytics::OnAccountCreateBegin();
        NetworkManager::Instance()->PlayerCreate("", {}, EarlyFunnelAnalytics::OnAccountCreateFail);
        // The routine takes a filled NickName as the sign that the character exists, so nothing
        // below runs for a player who has none yet.
        co_await Until([] { return EarlyFunnelAnalytics::AccountWait(!AccountManager::Instance()->NickName.empty()); });
    }

    Utility::nowScene = SCENE::LOADING;
    SetShown(LoadingObj, true);
    const std::shared_ptr<SceneLoad> load = Scene::LoadAsync(kLoadingScene);
    // Activation is held back so that the title stays alive for the steps below. The wait is
    // therefore for kHeldProgress, as the load cannot finish before activation is allowed.
    load->allowActivation = false;
    co_await Until([load] { return load->progress >= SceneLoad::kHeldProgress; });

    // Reads an input field of this scene, so it has to run before the new scene may take over.
    JumpToTypedStage();
    load->allowActivation = true;
}

/// Anything but the key of a stage is ignored.
void TitleManager::JumpToTypedStage() {
    // With " 12 " typed, the key is 12, and it is used only if the stage table has a row 12. Text
    // that is no number gives no value, and the table is not asked.
    const std::optional<int> stageKey = ParseInt(Trim(StageJumpInput->Value()));
    if (stageKey && Tables::Stage::Get(*stageKey)) NetworkManager::Instance()->StageClear(*stageKey);
}

// ---- Links ----

void TitleManager::OnClickPrologue() {
    PrologueVideoPlayer::PlayManual();
}

void TitleManager::OnClickCloseUpdate() {
    Application::OpenUrl(AppSettings::Current().StorePageUrl());
}

void TitleManager::OnClickLounge() {
    Application::OpenUrl(AppSettings::Current().communityUrl);
}

void TitleManager::LinkZendesk() {
    Device::SetClipboard(AccountManager::Instance()->UserID);
    Application::OpenUrl(AppSettings::Current().supportUrl);
}

void TitleManager::OpenNoticeUrl() {
    if (!IsBlank(noticeUrl)) Application::OpenUrl(noticeUrl);
}

// ---- The developer's controls ----

void TitleManager::OnClickChangeAccount() {
    // OnStart calls this as well while isTest is false, so a build that is not Live enters the
    // title in test mode, and the button then switches it off and on.
    if (ServerAddress == SERVER_ADDRESS::Live) return;
    isTest = !isTest;
    ShowTestMode();
}

void TitleManager::ShowTestMode() {
    AccountChangeImgTw->SetEnabled(isTest);
    SetShown(StageJumpObj, isTest);
}

void TitleManager::DeleteCache() {
    // The button has two meanings. Outside Live it resets the player through NetworkManager and
    // reports when that calls back; in Live it clears only what the device has stored.
    if (ServerAddress != SERVER_ADDRESS::Live) {
        NetworkManager::Instance()->ResetPlayer(Bind(&TitleManager::ShowCacheDeleted));
        return;
    }

    // Read before DeleteAll and written back after it. Without the stored Guid, SignInAuth would
    // make up a new one and the device would open another account.
    const std::string guid = Preferences::GetString(LoginKeys::kGuid);
    const int social = Preferences::GetInt(LoginKeys::kSocial, kDefaultSocial);
    Preferences::DeleteAll();
    Preferences::SetString(LoginKeys::kGuid, guid);
    Preferences::SetInt(LoginKeys::kSocial, social);
    // CheckServer hides the message line and CreateAccountBtnObj, both of which ShowCacheDeleted
    // needs, so it has to go first.
    CheckServer();
    ShowCacheDeleted();
}

void TitleManager::ShowCacheDeleted() {
    PopSystemMsg(Utility::GetTitleText("Title_UI_Cash_Delete"));
    SetShown(CreateAccountBtnObj, true);
    SetShown(StartBtnObj, false);
}

}  // namespace vorlane
