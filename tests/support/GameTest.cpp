#include "support/GameTest.h"

#include "base/Log.h"
#include "base/Random.h"
#include "game/actions/LoadChain.h"
#include "game/app/server/ServerClock.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveRecovery.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

BareGameTest::BareGameTest() {
    Files::SetDurable(false);
    Random::Seed(1);
    logListener = Log::AddListener([this](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Error) loggedErrors.emplace_back(message);
    });
}

BareGameTest::~BareGameTest() {
    Log::RemoveListener(logListener);
    Files::SetFaultInjector({});
}

void BareGameTest::LoadAccount() {
    LoadChain::RunAll();
}

void BareGameTest::KillAndReload() {
    SaveDeferral::Cancel();
    Account().node->Destroy();
    Store().node->Destroy();
    LocalDataManager::InvalidateSaveHashCache();
    Preferences::Reload();
    RecoverSavesAtLaunch();
    LoadAccount();
}

std::string BareGameTest::SignInAsGuest() {
    if (!Cloud::Client().IsStarted()) Cloud::Open();
    Cloud::Auth().SignInAnonymously({});
    Cloud::Client().Settle();
    const CloudUser* user = Cloud::Auth().CurrentUser();
    return user ? user->uid : std::string();
}

void BareGameTest::PassTime(TimeSpan span) {
    clock.Advance(span);
    Account().SetServerTime(ServerClock::LocalNow());
}

std::vector<std::string> BareGameTest::TakeLoggedErrors() {
    return std::exchange(loggedErrors, {});
}

GameTest::GameTest() {
    LoadShippedTables();
    LoadAccount();
}

}  // namespace vorlane
