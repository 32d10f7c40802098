#include "support/GameTest.h"

#include <gmock/gmock.h>

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/ScopeGuard.h"
#include "game/actions/LoadChain.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveRecovery.h"
#include "game/foundation/save/SaveTransaction.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

BareGameTest::BareGameTest() {
    // The new run has emptied the process's data folder, so what the process remembers of writing its files goes too.
    SaveDeferral::Cancel();
    LocalDataManager::InvalidateSaveHashCache();
    LocalDataManager::ForgetFailuresOfRun();
    // Nor does what one test's run of the game asked of the process, or learnt of the time.
    Application::ForgetEnding();
    ServerClock::Forget();
    Files::SetDurable(false);
    Random::Seed(1);
    // The guide character's talks would cover what a test taps; its own tests let it speak.
    GuideNpcTalk::Enabled = false;
    // So would the results of a hot time that pays by itself, as one runs at the clock's start; its own tests let it.
    HotTimeAutoGrant::Enabled = false;
    SaveTransaction::ChecksChanges = true;
    logListener = Log::AddListener([this](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Error) loggedErrors.emplace_back(message);
    });
}

BareGameTest::~BareGameTest() {
    EXPECT_EQ(SaveTransaction::TakeChangesOutside(), 0) << "goods changed outside an action";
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
                              const std::function<std::vector<std::int64_t>()>& state,
                              const std::function<void()>& forget, bool mayRefuse) {
    for (const bool staysBroken : {false, true}) {
        for (int failing = 0;; ++failing) {
            const std::string where = Concat(name, staysBroken ? ", broken from " : ", failing ", failing);
            {
                const SaveTransaction::Outside setup("test setup");
                prepare();
            }
            Store().SaveAll();
            const std::vector<std::int64_t> before = state();

            int operations = 0;
            Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                if (path.find("/logs/") != std::string::npos) return FileError::None;
                const int index = operations++;
                return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
            });
            {
                // What the step pays and what it buys must all be in its action.
                const bool checked = std::exchange(SaveTransaction::ChecksChanges, true);
                const ScopeGuard restore([checked] { SaveTransaction::ChecksChanges = checked; });
                SaveTransaction::TakeChangesOutside();
                step();
            }
            EXPECT_EQ(SaveTransaction::TakeChangesOutside(), 0) << where << ": paid or granted outside its action";
            Files::SetFaultInjector({});
            const std::vector<std::int64_t> after = state();
            const bool reached = operations > failing;
            if (!(mayRefuse && reached)) ASSERT_NE(before, after) << where;
            if (!reached) {
                SaveDeferral::Flush();
                Store().SaveGoods();
            }
            TakeLoggedErrors();
            KillAndReload(forget);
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

void BareGameTest::PassGuide() {
    Account().isFinishGuideMission = true;
    Account().GuideQuestList.clear();
}

}  // namespace vorlane
