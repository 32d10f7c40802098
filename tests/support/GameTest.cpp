#include "support/GameTest.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Random.h"
#include "game/actions/LoadChain.h"
#include "game/app/server/ServerClock.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/settings/UISetting.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/DpsMeter.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/content/smithy/GoldenEquip.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/stages/UIBoss.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveRecovery.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/power/PowerHeal.h"
#include "game/stats/talents/GrowthPointGate.h"
#include "game/ui/UiManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/MemoryUsage.h"
#include "platform/Preferences.h"
#include "platform/SavedGameStore.h"
#include "platform/SmallWindow.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ConsentService.h"
#include "platform/cloud/Cloud.h"
#include "platform/notifications/PushMessaging.h"

namespace vorlane {

namespace {

/// The switches and tuned numbers that tests set on the game's classes, at the values that a process starts with.
void ForgetSwitches() {
    Utility::nowScene = SCENE::TITLE;
    Utility::ChatFilterEnabled = true;
    TitleManager::TablePreloadStarted = false;
    TitleManager::ForgetWarnings();
    AuthHelper::AccountUnverified = false;
    AuthHelper::AuthReady = false;
    AuthHelper::BlockedAnonCreate = false;
    AuthHelper::LastAppleCredentialInUse = false;
    CloudSyncManager::OverwriteConfirmedUid.clear();
    CloudSyncManager::ResetTicketAlertShown();
    UiManager::ForgetOfflineWarning();
    DataTableLoader::FullLoadFault = {};
    FirebaseManager::ApiLevel = 0;
    MemoryUsage::residentOverride.reset();
    FirstDaysRemote::PrologueAuto = false;
    CrystalManager::OpenPushEnabled = false;

    UISetting::canPlayEffect = true;
    UISetting::IsDamageTxt = true;
    GameManager::BossExitByUser = false;
    UIBoss::PendingBossTicket = false;
    FxBudget::LowSpec = false;
    DpsMeter::ShowRaw = false;
    ObjectControl::SnapshotPermOnly = false;
    ObjectControl::ForceAllMonRanks = false;
    ObjectControl::DmgDouble = ObjectControl::DMG_DOUBLE_DEFAULT;
    BossStatusResist::Boss = BossStatusResist::kDefaultBoss;
    BossStatusResist::Elite = BossStatusResist::kDefaultElite;

    GrowthPointGate::Open = true;
    EquipDupRule::Enabled = false;
    EquipSlotMods::Enabled = true;
    PowerHeal::On = false;
    PowerHeal::Cap = PowerHeal::kDefaultCap;
    GoldenEquip::Enabled = false;
    GoldenEquip::Rate = GoldenEquip::DEFAULT_RATE;
    ImmortalGate::PartyReveal = false;
}

}  // namespace

BareGameTest::BareGameTest() {
    // A process keeps one data folder, so the tests that share a process empty it: no save or preference of one
    // test reaches the next.
    if (DataFolder::IsTemporary()) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Path(), ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
    // Its files are gone, and with them what the process remembers of writing them.
    SaveDeferral::Cancel();
    LocalDataManager::InvalidateSaveHashCache();
    LocalDataManager::ForgetFailuresOfRun();
    Preferences::Reload();
    // Nor does what one test's run of the game asked of the process, or learnt of the time.
    Application::ForgetEnding();
    ServerClock::Forget();
    Device::Override() = {};
    AdService::Scripted() = {};
    ConsentService::Scripted() = {};
    SmallWindow::Scripted() = {};
    SavedGameStore::Scripted() = {};
    PushMessaging::Scripted() = {};
    AiDailyMode::Running = false;
    ForgetSwitches();
    Cloud::Faults().Clear();
    Cloud::Client().SetOffline(false);
    Utility::langForNotice.clear();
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

void BareGameTest::KillAndReload(const std::function<void()>& atTitle) {
    SaveDeferral::Cancel();
    Account().node->Destroy();
    Store().node->Destroy();
    LocalDataManager::InvalidateSaveHashCache();
    Preferences::Reload();
    RecoverSavesAtLaunch();
    if (atTitle) atTitle();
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

void BareGameTest::SweepKills(const std::string& name, const std::function<void()>& prepare,
                              const std::function<void()>& step,
                              const std::function<std::vector<std::int64_t>()>& state) {
    for (const bool staysBroken : {false, true}) {
        for (int failing = 0;; ++failing) {
            const std::string where = Concat(name, staysBroken ? ", broken from " : ", failing ", failing);
            prepare();
            Store().SaveAll();
            const std::vector<std::int64_t> before = state();

            int operations = 0;
            Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                if (path.find("/logs/") != std::string::npos) return FileError::None;
                const int index = operations++;
                return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
            });
            step();
            Files::SetFaultInjector({});
            const std::vector<std::int64_t> after = state();
            ASSERT_NE(before, after) << where;
            const bool reached = operations > failing;
            if (!reached) {
                SaveDeferral::Flush();
                Store().SaveGoods();
            }
            TakeLoggedErrors();
            KillAndReload();
            TakeLoggedErrors();

            if (!reached) {
                EXPECT_EQ(state(), after) << where;
                EXPECT_GT(failing, 1) << where;
                break;
            }
            EXPECT_THAT(state(), ::testing::AnyOf(before, after)) << where;
        }
    }
}

GameTest::GameTest() {
    LoadShippedTables();
    LoadAccount();
}

}  // namespace vorlane
