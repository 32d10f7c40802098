/*
 * Interrupts restores from the cloud with injected file errors, restarts, and checks that the
 * account, the base version and the restore journal agree. PrepareCloudSave puts one account in
 * the cloud and another on the device, a restore runs while the injector fails chosen operations,
 * and Restart reloads from disk and resumes from whatever journal is left. Other tests write the
 * journal themselves, to try one that is unreadable, foreign or damaged. The injector stays in
 * force across calls and restarts until it is replaced or cleared, so where a test clears it
 * decides which start sees a healthy disk.
 */
#include <gmock/gmock.h>

#include <tuple>

#include "base/Format.h"
#include "game/app/server/LocalWipe.h"
#include "game/app/server/ServerContext.h"
#include "game/cloudsave/CloudSaveTest.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;

/// Where a restore from the cloud starts.
VORLANE_ENUM(Road, SignIn, UseCloud);

/// Fails each file operation of a restore in turn, that one alone or it and all after it, and then starts again on a
/// healthy disk: the device must hold either its own account or the cloud's, never a mix of the two.
class RestoreSweepTest : public CloudSaveTest {
protected:
    // The two values differ so that a number tells where it came from. Play after a restore is
    // written as one more, 41 or 4, which neither the snapshot nor the old account holds.
    static constexpr int kLocal = 3;
    static constexpr int kCloud = 40;

    RestoreSweepTest() { Begin(CommitMode::Atomic); }

    /// The gold lives in the preferences, the stat and the summons in two files.
    static void SetProgress(int value) {
        Account().Gold = static_cast<std::uint64_t>(value);
        Account().StatList.at(0) = value;
        Account().SummonCountList.at(0) = value;
        Store().SaveAll();
    }

    // Reads back the three parts that SetProgress filled with one number, so a half-applied
    // restore shows as unequal entries, such as 40, 3, 3.
    static std::vector<int> Progress() {
        return {static_cast<int>(Account().Gold), Account().StatList.at(0), Account().SummonCountList.at(0)};
    }

    /// The cloud holds the account at kCloud, one version on; the device holds it at kLocal.
    void PrepareCloudSave(Road road) {
        // BuildSnapshot reads the live account, so the device briefly holds the cloud's values and
        // is then set and saved back to kLocal before the restore.
        SetProgress(kCloud);
        const std::string payload = Sync().BuildSnapshot(Clock::UnixMs()).Encode();
        SetProgress(kLocal);
        cloudVersion = CloudVersion() + 1;
        Cloud::Client().OperatorSet(CloudSave::Path(cid), Json::Object({{"payload", payload},
                                                                        {"sver", cloudVersion},
                                                                        {"ts", Clock::UnixMs()},
                                                                        {"summary", AccountSummary{}.Encode()}}));
        RunFrames(2);
        // SetProgress leaves the device with unsynced changes. On the SignIn road they are
        // cleared, so that Download restores outright; on the other they stay, so that Download
        // stops at a conflict, which ResolveConflictUseCloud then settles.
        if (road == Road::SignIn) {
            ClearLocalDirty();
        } else {
            ASSERT_EQ(Download(), CloudSyncResult::Conflict);
        }
    }

    static void ClearLocalDirty() {
        CloudSyncManager::ClearLocalDirty();
        // Flushed at once, so that the cleared mark is on disk before a fault is injected or a
        // restart drops what is only in memory.
        Preferences::Flush();
    }

    /// Gives false when the restore ended before it came to that operation.
    bool RestoreFailingAt(Road road, int failing, bool staysBroken) {
        const std::string folder = DataFolder::Path();
        // Numbers the operations from 0 in the order they come. With failing at 2, operations 0
        // and 1 pass and 2 fails; 3 and later fail too only if staysBroken is set.
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation, const std::string& path) {
            // Log files and paths outside the data folder are neither failed nor counted, so that
            // logging doesn't shift the numbering.
            if (!path.starts_with(folder) || path.find("/logs/") != std::string::npos) return FileError::None;
            const int index = operations++;
            return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
        });
        if (road == Road::SignIn) {
            // Only this road sets result; after UseCloud it keeps its earlier value and says
            // nothing about that restore.
            result = Download();
        } else {
            Sync().ResolveConflictUseCloud({});
        }
        // The injector refers to locals of this method, so it must be gone before the method
        // returns.
        Files::SetFaultInjector({});
        // With two operations, numbered 0 and 1, a failing of 2 gives false: nothing was failed
        // and the sweep is through.
        return operations > failing;
    }

    /// As a kill and the next start: what was not on disk is gone, and the title finishes an interrupted restore.
    static void Restart() { KillAndReload(CloudSyncManager::ResumeInterruptedRestore); }

    /// Fails every operation of that kind on the journal itself.
    static void BreakJournal(FileOperation broken) {
        // The kind is captured by value because the injector outlives this call. Only paths ending
        // in the journal's name match, so its ".tmp" file is left alone.
        Files::SetFaultInjector([broken](FileOperation operation, const std::string& path) {
            return operation == broken && path.ends_with(CloudSyncManager::kRestoreJournal) ? FileError::Io
                                                                                            : FileError::None;
        });
    }

    /// Leaves on the disk the journal of a restore of the account at kCloud that a kill cut short, with the device
    /// still at kLocal. Gives the journal.
    Json StageJournal(std::int64_t sver) const {
        // As in PrepareCloudSave, the account is raised to kCloud only while the snapshot is
        // taken. The given sver becomes the base version if the journal is applied, so callers
        // pass one above the present base to tell the two apart.
        SetProgress(kCloud);
        const std::string snapshot = Sync().BuildSnapshot(Clock::UnixMs()).Encode();
        SetProgress(kLocal);
        const Json journal =
            Json::Object({{"cid", cid}, {"ts", Clock::UnixMs()}, {"sver", sver}, {"snapshot", snapshot}});
        EXPECT_TRUE(Files::WriteAtomic(DataFolder::PathOf(CloudSyncManager::kRestoreJournal), journal.Dump()));
        return journal;
    }

    std::int64_t cloudVersion = 0;
    CloudSyncResult result = CloudSyncResult::Failed;
};

/// Each road and way of failing is a sweep of its own, so that the four run beside each other.
class RestoreSweepEachTest : public RestoreSweepTest, public ::testing::WithParamInterface<std::tuple<Road, bool>> {};

TEST_P(RestoreSweepEachTest, AFailingDiskLeavesTheOldAccountOrTheRestoredOneWhole) {
    const auto [road, staysBroken] = GetParam();
    int failing = 0;
    // Has no upper bound: it ends with the first restore that finishes before reaching the chosen
    // operation. Each pass prepares both accounts anew, so it doesn't build on the damage of the
    // last.
    for (;; ++failing) {
        PrepareCloudSave(road);
        const std::int64_t baseBefore = Sync().LocalBaseVer();
        const bool reached = RestoreFailingAt(road, failing, staysBroken);
        const std::vector<std::string> errors = TakeLoggedErrors();
        // Must be read before Restart, because the next start may finish the restore from its
        // journal and raise the base version after all.
        const bool refused = Sync().LocalBaseVer() == baseBefore;
        Restart();
        if (!reached) break;

        const std::string at = Concat(EnumName(road), staysBroken ? " broken from " : " failing ", failing);
        // A restore that left the base version alone and the old account in place after the
        // restart must have reported its failure. If the restart brought the cloud's account
        // instead, the journal had done its work and no error is demanded.
        if (refused && Progress().at(0) == kLocal) {
            EXPECT_THAT(errors, Contains(HasSubstr("복원 처리 실패"))) << at;
            if (road == Road::SignIn) EXPECT_EQ(result, CloudSyncResult::Failed) << at;
        }
        const int expected = Progress().at(0);
        EXPECT_THAT(Progress(), Each(AnyOf(kLocal, kCloud))) << at;
        // Needed beside the check above: 40, 40, 3 holds only permitted values and would pass that
        // one, yet it is a mix.
        EXPECT_THAT(Progress(), Each(expected)) << at;
        // The base version has to go with the account. The old account with the new version, or
        // the reverse, would make later syncs compare against the wrong save.
        EXPECT_EQ(Sync().LocalBaseVer(), expected == kCloud ? cloudVersion : baseBefore) << at;
        if (expected == kCloud) EXPECT_FALSE(CloudSyncManager::HasUnsyncedLocal()) << at;
        EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal)) << at;
        TakeLoggedErrors();
    }
    // Guards against an empty sweep: if the injector matched no path, the loop would end at 0 with
    // nothing checked. Above 10 means that at least operations 0 to 10 were reached and failed.
    EXPECT_GT(failing, 10) << EnumName(road);
}

INSTANTIATE_TEST_SUITE_P(, RestoreSweepEachTest,
                         ::testing::Combine(::testing::Values(Road::SignIn, Road::UseCloud), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Road, bool>>& info) {
                             return Concat(EnumName(std::get<0>(info.param)),
                                           std::get<1>(info.param) ? "BrokenFromOne" : "FailingOne");
                         });

TEST_F(RestoreSweepTest, ARestoreThatCouldNotAllBeWrittenIsFinishedByTheRun) {
    PrepareCloudSave(Road::SignIn);
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        // Only the stat's file fails, at its temporary name, so the gold and the summons are
        // written while the stat stays missing on disk.
        return operation == FileOperation::Write && path.ends_with("statlist.json.tmp") ? FileError::DiskFull
                                                                                        : FileError::None;
    });
    EXPECT_EQ(Download(), CloudSyncResult::Restored);
    LoadAccount();
    EXPECT_THAT(Progress(), Each(kCloud)) << "the run plays the cloud's account";
    EXPECT_TRUE(SaveFailGuard::Sealed());
    // While a file is still owed, the journal is the only complete copy on disk, so it has to
    // stay.
    EXPECT_TRUE(Files::Exists(CloudSyncManager::kRestoreJournal));

    // Once there is room again, the retries write what is missing, and the journal goes with the next save.
    Files::SetFaultInjector({});
    TakeLoggedErrors();
    // Goes just past the gap between retries, so that the retry isn't held back as too early.
    RunSeconds(SaveFailGuard::RETRY_GAP + 1);
    SaveFailGuard::RetryPending(true);
    // Its SaveAll is the save that lets the journal go. The value 41 also shows after the restart
    // whether the snapshot's 40 was put back.
    SetProgress(kCloud + 1);
    EXPECT_FALSE(SaveFailGuard::Sealed());
    EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal));

    Restart();
    EXPECT_THAT(Progress(), Each(kCloud + 1)) << "play after the restore is kept";
}

TEST_F(RestoreSweepTest, AWipeTakesAnUnfinishedRestoreWithIt) {
    PrepareCloudSave(Road::SignIn);
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        // Blocks the account's json files while the journal still reaches the disk, which the
        // assertion below confirms before the wipe is tried.
        return operation == FileOperation::Write && path.ends_with(".json.tmp") ? FileError::DiskFull : FileError::None;
    });
    EXPECT_EQ(Download(), CloudSyncResult::Restored);
    Files::SetFaultInjector({});
    TakeLoggedErrors();
    ASSERT_TRUE(Files::Exists(CloudSyncManager::kRestoreJournal));

    Store().ClearLocalForLogout();
    EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal));
    Restart();
    // A gold of 40 here would mean that the start had resumed the restore and undone the wipe.
    EXPECT_EQ(Account().Gold, 0U);
}

TEST_F(RestoreSweepTest, AJournalThatOutlivesItsRestoreIsNeverPutBackOverLaterPlay) {
    const struct {
        const char* what;
        std::function<void()> breakDisk;
        /// Play that reaches the disk once it is healthy again.
        std::function<void()> play;
    } cases[] = {
        {"the journal cannot be deleted", [] { BreakJournal(FileOperation::Delete); }, [] { SetProgress(kCloud + 1); }},
        {"the preferences fail until the files hold later play, which another flush writes",
         [] {
             // Fails operations of any kind on the preferences, where the gold lives, while the
             // other two files can still be written.
             Files::SetFaultInjector([](FileOperation, const std::string& path) {
                 return path.find("preferences") != std::string::npos ? FileError::DiskFull : FileError::None;
             });
         },
         [] {
             // Order matters: the stat and the summons reach the disk as 41 while the preferences
             // still fail, and the gold follows with the flush once the disk is healthy. The files
             // are then newer than the journal, whose snapshot still says 40.
             SetProgress(kCloud + 1);
             Files::SetFaultInjector({});
             Preferences::Flush();
         }},
    };
    for (const auto& row : cases) {
        PrepareCloudSave(Road::SignIn);
        row.breakDisk();
        ASSERT_EQ(Download(), CloudSyncResult::Restored) << row.what;
        LoadAccount();
        row.play();
        TakeLoggedErrors();

        // In the first case the journal still can't be deleted during this start, so the start has
        // to recognise it as finished rather than rely on its absence.
        Restart();
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        EXPECT_THAT(Progress(), Each(kCloud + 1)) << row.what;
        EXPECT_EQ(Sync().LocalBaseVer(), cloudVersion) << row.what;
        // The second start has a healthy disk. It must keep the 41 and leave neither the journal
        // nor the kRestoreDone mark behind, since a mark left over could be taken for that of a
        // later restore.
        Restart();
        EXPECT_THAT(Progress(), Each(kCloud + 1)) << row.what;
        EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal)) << row.what;
        EXPECT_FALSE(Preferences::HasKey(SyncMarks::kRestoreDone)) << row.what;
    }
}

TEST_F(RestoreSweepTest, AJournalThatAStartCouldNotReadIsNotAppliedByALaterOne) {
    const std::int64_t baseBefore = Sync().LocalBaseVer();
    const Json journal = StageJournal(baseBefore + 5);

    // Reading fails in both passes. The first value repeats Read and so adds nothing, which gives
    // the case "alone"; the second also stops the journal from being deleted.
    for (const FileOperation alsoBroken : {FileOperation::Read, FileOperation::Delete}) {
        Files::SetFaultInjector([alsoBroken](FileOperation operation, const std::string& path) {
            const bool journalOperation = operation == FileOperation::Read || operation == alsoBroken;
            return journalOperation && path.ends_with(CloudSyncManager::kRestoreJournal) ? FileError::Io
                                                                                         : FileError::None;
        });
        Restart();
        // Play goes on after the start that couldn't read the journal. From here on its snapshot
        // is out of date, though the next start can read it again.
        SetProgress(kLocal + 1);
        Files::SetFaultInjector({});
        TakeLoggedErrors();

        Restart();
        TakeLoggedErrors();
        const char* const what = alsoBroken == FileOperation::Delete ? "nor deleted" : "alone";
        EXPECT_THAT(Progress(), Each(kLocal + 1)) << what;
        EXPECT_EQ(Sync().LocalBaseVer(), baseBefore) << what;
        EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal)) << what;
        // The start above removed the journal, so it is put back for the next pass.
        ASSERT_TRUE(Files::WriteAtomic(DataFolder::PathOf(CloudSyncManager::kRestoreJournal), journal.Dump()));
    }
}

// A read that fails once, as on a busy disk, does not cost the player the restore that a kill cut short.
TEST_F(RestoreSweepTest, AJournalThatFailsOneReadIsStillApplied) {
    const std::int64_t cloudBase = Sync().LocalBaseVer() + 5;
    StageJournal(cloudBase);
    int reads = 0;
    Files::SetFaultInjector([&reads](FileOperation operation, const std::string& path) {
        const bool journalRead = operation == FileOperation::Read && path.ends_with(CloudSyncManager::kRestoreJournal);
        // The counter moves only on reads of the journal, because the left side is tested first.
        // Read 0 fails and later ones pass.
        return journalRead && reads++ == 0 ? FileError::Io : FileError::None;
    });
    Restart();
    Files::SetFaultInjector({});

    // Exactly two: the failed read and one more within the same start. Without that second try the
    // journal would count as unreadable, as in the test before, and the restore would be lost.
    EXPECT_EQ(reads, 2);
    EXPECT_THAT(Progress(), Each(kCloud));
    EXPECT_EQ(Sync().LocalBaseVer(), cloudBase);
    EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal));
}

TEST_F(RestoreSweepTest, AWipeThatCannotDeleteTheJournalStillNeverPutsItBack) {
    const struct {
        const char* what;
        std::function<void()> wipe;
    } cases[] = {
        {"a wipe that keeps the sign-in", [] { WipeKeepingSignIn("wipe: "); }},
        {"a sign-out", [] { Store().ClearLocalForLogout(); }},
    };
    for (const auto& row : cases) {
        PrepareCloudSave(Road::SignIn);
        Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
            return operation == FileOperation::Write && path.ends_with(".json.tmp") ? FileError::DiskFull
                                                                                    : FileError::None;
        });
        EXPECT_EQ(Download(), CloudSyncResult::Restored) << row.what;
        // Takes the place of the injector that failed the writes, so the wipe can write again and
        // only deleting the journal fails. It stays in force through the wipe and the first
        // restart.
        BreakJournal(FileOperation::Delete);
        TakeLoggedErrors();
        ASSERT_TRUE(Files::Exists(CloudSyncManager::kRestoreJournal)) << row.what;

        row.wipe();
        Restart();
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        EXPECT_EQ(Account().Gold, 0U) << row.what;
        // Now the journal can be deleted. The wiped account must still stand at 0, and the file
        // must be gone.
        Restart();
        EXPECT_EQ(Account().Gold, 0U) << row.what;
        EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal)) << row.what;
    }
}

TEST_F(RestoreSweepTest, AJournalOfAnotherCharacterIsDroppedUnapplied) {
    const struct {
        const char* owner;
        std::string journalCid;
        // The first row is the control: the journals are built alike apart from the cid, so its
        // being applied shows that the others are dropped for their owner and not for their form.
        bool applied;
    } cases[] = {
        {"this character", cid, true},
        {"another account", "someone-else", false},
        {"this account on server 2", ServerContext::CidOf(cid, ServerContext::S2), false},
    };
    for (const auto& row : cases) {
        SetProgress(kCloud);
        const std::string snapshot = Sync().BuildSnapshot(Clock::UnixMs()).Encode();
        SetProgress(kLocal);
        // Read anew for each row, because the applied one raises the base by 5 and the next must
        // be measured from there.
        const std::int64_t baseBefore = Sync().LocalBaseVer();
        const Json journal = Json::Object(
            {{"cid", row.journalCid}, {"ts", Clock::UnixMs()}, {"sver", baseBefore + 5}, {"snapshot", snapshot}});
        ASSERT_TRUE(Files::WriteAtomic(DataFolder::PathOf(CloudSyncManager::kRestoreJournal), journal.Dump()));

        Restart();
        TakeLoggedErrors();
        EXPECT_THAT(Progress(), Each(row.applied ? kCloud : kLocal)) << row.owner;
        EXPECT_EQ(Sync().LocalBaseVer(), row.applied ? baseBefore + 5 : baseBefore) << row.owner;
        EXPECT_FALSE(Files::Exists(CloudSyncManager::kRestoreJournal)) << row.owner;
    }
}

TEST_F(RestoreSweepTest, ATornOrDamagedJournalIsRemovedUnapplied) {
    // The snapshot is taken at kCloud, so that a damaged journal applied by mistake would show as
    // 40 instead of 3.
    SetProgress(kCloud);
    const Json whole = Json::Object({{"cid", cid},
                                     {"ts", Clock::UnixMs()},
                                     {"sver", 99},
                                     {"snapshot", Sync().BuildSnapshot(Clock::UnixMs()).Encode()}});
    const std::string text = whole.Dump();
    SetProgress(kLocal);
    const std::string journal = CloudSyncManager::kRestoreJournal;
    const struct {
        const char* what;
        std::string file;
        std::string content;
    } cases[] = {
        {"killed while it was written", journal + ".tmp", text.substr(0, text.size() / 2)},
        {"cut short in place", journal, text.substr(0, text.size() / 2)},
        {"not an object", journal, "[1, 2]"},
        {"without a snapshot", journal, Json::Object({{"cid", cid}, {"ts", 1}, {"sver", 99}}).Dump()},
    };
    for (const auto& row : cases) {
        // A plain write puts the damaged bytes directly under the given name, which may be the
        // temporary one.
        ASSERT_TRUE(Files::Write(DataFolder::PathOf(row.file), row.content));
        Restart();
        TakeLoggedErrors();
        EXPECT_THAT(Progress(), Each(kLocal)) << row.what;
        // Checks the row's own file, so that a leftover ".tmp" has to go as well as a bad journal.
        EXPECT_FALSE(Files::Exists(row.file)) << row.what;
    }
}

}  // namespace
}  // namespace vorlane
