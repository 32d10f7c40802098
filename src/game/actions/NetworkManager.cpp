/*
 * Ties the account to the life of the app: its frames, pauses, resumes and exit. Each frame
 * updates the sign-in helper, polls the network and turns the screen if needed. A return of the
 * network leads to a cloud upload, after restoring the session if no user is signed in. Pausing
 * and quitting share one save routine, which relies on the flags that sign-in and the load chain
 * set, so these must not be set early.
 */
#include "game/actions/NetworkManager.h"

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/actions/ActionSupport.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/Debug.h"
#include "platform/Device.h"

namespace vorlane {

using namespace actions;

namespace {

constexpr float kReachabilityPollSeconds = 3;
/// The gravity along the screen, in g, beyond which the device is being held upside down.
constexpr float kUpsideDownGravity = 0.5F;

bool StoreAcceptsSaves() {
    const Ref<LocalDataManager> store = LocalDataManager::Existing();
    return store && !store->isDataDeleted && !store->suspendAutoSave;
}

void KeepScreenUpright() {
    // Exactly 0.5 does not turn the screen, 0.6 does. Any orientation other than LandscapeRight is
    // turned to LandscapeRight.
    if (Device::AccelerationY() <= kUpsideDownGravity) return;
    const bool isRight = Device::Orientation() == ScreenOrientation::LandscapeRight;
    Device::SetOrientation(isRight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::LandscapeRight);
}

}  // namespace

// The constructor and destructor are defined here because the header only declares AuthHelper, and
// unique_ptr needs the complete type to delete it.
NetworkManager::NetworkManager() : authHelper(std::make_unique<AuthHelper>()) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::InitServer(const std::string& /*address*/, const Callback& success, const Callback& /*fail*/) {
    canUseNetwork = false;
    Reply(success);
}

// The callback is taken by value so that the coroutine keeps its own copy while it is suspended. A
// reference could dangle by the time the load ends.
Routine NetworkManager::LoadTables(Answer<bool> callback) {
    const Task load = DataTableLoader::LoadAllFromResourcesAsync();
    co_await load.Completion();

    if (load.IsFaulted()) Debug::LogError("[Tables] The load failed: {0}", load.Error());
    Reply(callback, !load.IsFaulted());
}

void NetworkManager::OnFrame() {
    authHelper->Update();
    WatchReachability();
    KeepScreenUpright();
}

void NetworkManager::WatchReachability() {
    // Unscaled time keeps the polls going while the game's time is slowed or stopped.
    _reachabilityCheckTimer += Time::UnscaledDelta();
    if (_reachabilityCheckTimer < kReachabilityPollSeconds) return;
    _reachabilityCheckTimer = 0;

    // This has to be read before the new state overwrites the old. The first poll only records, so
    // it never counts as a recovery. Polls of offline, offline, online call OnNetworkRecovered
    // once, at the third.
    const bool wasOffline = _reachabilityInit && _lastReachability == NetworkReachability::NotReachable;
    _reachabilityInit = true;
    _lastReachability = Device::Reachability();
    if (wasOffline && _lastReachability != NetworkReachability::NotReachable) OnNetworkRecovered();
}

void NetworkManager::OnNetworkRecovered() {
    if (!offlineLoginCompleted || !StoreAcceptsSaves()) return;

    if (!AuthHelper::CurrentUserId().empty()) {
        CloudSyncManager::Instance()->UploadToCloud();
        return;
    }
    authHelper->TryRestoreSession([](bool restored) {
        // The answer may come later, when the store may have been wiped or suspended, so its state
        // is checked again.
        if (restored && !AuthHelper::CurrentUserId().empty() && StoreAcceptsSaves()) {
            CloudSyncManager::Instance()->UploadToCloud();
        }
    });
}

void NetworkManager::OnAppPause(bool paused) {
    if (paused) {
        SaveBeforeLeaving();
        if (offlineLoginCompleted && !Store().isDataDeleted) CloudSyncManager::Instance()->UploadToCloud();
    } else if (const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing()) {
        cloud->CheckSessionOnResume();
        cloud->RetryUploadNow();
        authHelper->WarnIfMismatchedInGame();
    }
}

// Answers false when there is no NetworkManager, so callers need not check for one first.
bool NetworkManager::IsGameDataReady() {
    const Ref<NetworkManager> actions = Existing();
    return actions && actions->gameDataReady;
}

void NetworkManager::OnAppQuit() {
    SaveBeforeLeaving();
}

void NetworkManager::SaveBeforeLeaving() {
    // A half-loaded account would write its empty lists over the files.
    if (!offlineLoginCompleted || !gameDataReady || !StoreAcceptsSaves()) return;

    Store().SaveAll();
    Errors::Guard("retry of failed saves", [] { SaveFailGuard::RetryPending(true); });
}

}  // namespace vorlane
