#include <gmock/gmock.h>

#include "SmallWorld.h"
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

    static std::vector<int> Progress() {
        return {Account().SummonCountList.at(0), Account().StatList.at(0), static_cast<int>(Account().Gold)};
    }

    /// False when the save ended before it came to that operation.
    bool SaveFailingAt(int failing, bool staysBroken) {
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation, const std::string&) {
            const int index = operations++;
            return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
        });
        Store().SaveAll();
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        return operations > failing;
    }
};

TEST_F(SaveFaultSweepTest, AKillAfterwardsFindsTheOldOrTheNewValue) {
    int old = 0;
    for (const bool staysBroken : {false, true}) {
        for (int failing = 0;; ++failing) {
            SetProgress(old += 2);
            Store().SaveAll();
            SetProgress(old + 1);
            if (!SaveFailingAt(failing, staysBroken)) break;

            KillAndReload();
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

        RunSeconds(SaveFailGuard::RETRY_GAP + 1);
        Store().SaveAll();
        KillAndReload();
        EXPECT_THAT(Progress(), Each(failing + 1)) << "operation " << failing;
    }
}

}  // namespace
}  // namespace vorlane
