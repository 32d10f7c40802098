/*
 * Breaks one file operation after another through an injected fault, reloads the small world as
 * after a kill, and compares what comes back. No sweep has a fixed length: it moves the fault one
 * operation further each round and ends when the counter shows that the fault was never reached.
 * The injector is shared state, so it is set just before the step under test and cleared right
 * after it.
 */
#include <gmock/gmock.h>

#include "SmallWorld.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/SaveFailGuard.h"

namespace vorlane {
namespace {

using ::testing::AnyOf;
using ::testing::Each;

/// Fails each file operation of a whole save in turn: that one alone, or it and all after it, as when the power goes.
class SaveFaultSweepTest : public SmallWorldTest {
protected:
    SaveFaultSweepTest() { LoadAccount(); }

    /// Changes two files and a preference.
    static void SetProgress(int value) {
        Account().SummonCountList.at(0) = Account().StatList.at(0) = value;
        Account().Gold = static_cast<std::uint64_t>(value);
    }

    // Puts the files' values and the preference in one list, so that a single matcher checks all
    // three.
    static std::vector<int> Progress() {
        return {Account().SummonCountList.at(0), Account().StatList.at(0), static_cast<int>(Account().Gold)};
    }

    /// False when the save ended before it came to that operation.
    bool SaveFailingAt(int failing, bool staysBroken) {
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation, const std::string&) {
            // Counts operations of every kind. With failing 2, operations 0 and 1 pass, 2 fails,
            // and 3 onwards fail only if staysBroken is set.
            const int index = operations++;
            return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
        });
        Store().SaveAll();
        // The lambda refers to locals of this call, so it has to go before they do.
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        return operations > failing;
    }
};

TEST_F(SaveFaultSweepTest, AKillAfterwardsFindsTheOldOrTheNewValue) {
    int old = 0;
    for (const bool staysBroken : {false, true}) {
        for (int failing = 0;; ++failing) {
            // Rounds use 2 and 3, then 4 and 5, so a value left from an earlier round cannot pass
            // for a current one.
            SetProgress(old += 2);
            Store().SaveAll();
            SetProgress(old + 1);
            if (!SaveFailingAt(failing, staysBroken)) break;

            KillAndReload();
            // Each value may be old or new on its own; the three need not agree.
            EXPECT_THAT(Progress(), Each(AnyOf(old, old + 1))) << "operation " << failing;
            TakeLoggedErrors();
        }
    }
    EXPECT_GT(old, 20);
}

TEST_F(SaveFaultSweepTest, TheNextSaveOnAHealthyDiskLosesNothing) {
    for (int failing = 0;; ++failing) {
        SetProgress(failing + 1);
        if (!SaveFailingAt(failing, true)) break;

        // Until the gap has passed, the guard does not try the disk again.
        RunSeconds(SaveFailGuard::RETRY_GAP + 1);
        Store().SaveAll();
        KillAndReload();
        EXPECT_THAT(Progress(), Each(failing + 1)) << "operation " << failing;
    }
}

TEST_F(SaveFaultSweepTest, AReadThatFailsOnceAnywhereInAStartStillFindsTheNewestSave) {
    for (int failing = 0;; ++failing) {
        // The backups hold the value before.
        SetProgress(failing + 1);
        // In round 0 the file ends with 2 and the backup with 1, so a fall back to the backup
        // shows.
        Store().SaveAll();
        SetProgress(failing + 2);
        Store().SaveAll();

        int reads = 0;
        Files::SetFaultInjector([&](FileOperation operation, const std::string&) {
            // Other operations do not raise the count, because && stops before the increment.
            return operation == FileOperation::Read && reads++ == failing ? FileError::Io : FileError::None;
        });
        KillAndReload();
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        if (reads <= failing) break;
        EXPECT_THAT(Progress(), Each(failing + 2)) << "read " << failing;
    }
}

TEST_F(SaveFaultSweepTest, AMidnightCutShortAnywhereIsDoneWholeAtTheNextStart) {
    int failing = 0;
    for (;; ++failing) {
        // Yesterday: one of the four dungeon tickets was free, a daily mission and a daily purchase were claimed.
        const std::string yesterday = ServerClock::LocalNow().Date().AddDays(-1).ToString("yyyyMMdd");
        Preferences::SetString(LocalDataManager::KEY_LAST_DAILY_RESET, yesterday);
        // Three of the four tickets are not free and must survive; the free ones go from 1 to 3,
        // which makes 6.
        Ticket(TICKET_TYPE::DUNGEON) = {.TicketKey = 3001, .TicketCount = 4, .FreeCount = 1};
        Account().QuestDic.at(QUEST_TYPE::KILL_MONSTER).at(0)->clearCount = 1;
        Account().BoughtProductDic[kDailyProduct] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
        Store().SaveAll();
        const int playDays = Preferences::GetInt("PLAY_DAY");

        // The power goes at one operation of the reset.
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation, const std::string&) {
            return operations++ >= failing ? FileError::DiskFull : FileError::None;
        });
        Store().EverydayReset();
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        if (operations <= failing) break;

        KillAndReload();
        EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON).TicketCount, 6) << "operation " << failing;
        EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON).FreeCount, 3) << "operation " << failing;
        EXPECT_EQ(Account().QuestDic.at(QUEST_TYPE::KILL_MONSTER).at(0)->clearCount, 0) << "operation " << failing;
        EXPECT_EQ(Account().BoughtProductDic.at(kDailyProduct)->BuyCount, 0) << "operation " << failing;
        // A reset counted both before the cut and at the start would give two days.
        EXPECT_EQ(Preferences::GetInt("PLAY_DAY"), playDays + 1) << "operation " << failing;
    }
    // The sweep must have cut the reset at six operations or more.
    EXPECT_GT(failing, 5);
}

}  // namespace
}  // namespace vorlane
