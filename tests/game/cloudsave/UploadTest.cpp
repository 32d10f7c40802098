/*
 * These tests run the cloud save's upload and sign-in download against a simulated cloud that can
 * fail, delay or lose chosen requests. Tests of EveryCommitTest run once for each CommitMode,
 * while those of UploadTest call Begin() themselves where they need a session. A typical test
 * earns gold, uploads, breaks something, and then compares three places: the cloud's save, the
 * files on the device, and the marks that say which cloud version the device last agreed with.
 * KillAndReload() and Preferences::Reload() stand for a killed process, so what is checked after
 * them must have reached the disk. Disk faults come through one injector that stays set until it
 * is replaced or cleared.
 */
#include "base/Format.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSaveTest.h"
#include "game/cloudsave/WriteJournals.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveJson.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/FolderSyncs.h"

namespace vorlane {
namespace {

using ::testing::AnyOf;
using ::testing::StartsWith;

/// What must hold however the save is committed.
class EveryCommitTest : public CloudSaveTest, public ::testing::WithParamInterface<CommitMode> {
protected:
    void SetUp() override { Begin(GetParam()); }

    /// Both devices have played since they last agreed.
    void Diverge() {
        // The cloud's save is at version 1 after this upload and at 2 after the other device's,
        // while this device still builds on 1 and holds 20 gold that the cloud lacks. A failed
        // ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(Upload(), Reason::None);
        OtherDeviceSaves(900, {.nick = "Other", .level = 3});
        EarnGold(20);
    }
};

// The names from EnumName() become part of the test names, so each must be unique and hold only
// characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(, EveryCommitTest,
                         ::testing::Values(CommitMode::TwoSteps, CommitMode::Atomic, CommitMode::Server2),
                         [](const auto& mode) { return EnumName(mode.param); });

TEST_P(EveryCommitTest, RaisesTheVersionAndCoversOnlyWhatItsSnapshotHeld) {
    // The argument is the new total and not an addition: 20 earned after 10 shows up in the cloud
    // as 20.
    EarnGold(10);
    ASSERT_EQ(Upload(), Reason::None);
    EXPECT_THAT(Save()["payload"].AsText(), StartsWith("GZ:"));
    EXPECT_EQ(CloudGold(), 10);
    EXPECT_EQ(SyncMarks::GetLocalTs(), Save()["ts"].AsInt64());
    EXPECT_FALSE(Sync().HasUnsyncedLocal());
    // With the same save on both sides, sign-in answers LocalNewer, which here means that the
    // device's files stay as they are.
    EXPECT_EQ(Download(), CloudSyncResult::LocalNewer);

    // Turning the switch off changes how the next payload is written, from the "GZ:" prefix to
    // plain JSON. The two frames let the new value reach the device before the upload starts.
    Cloud::Client().OperatorSet("save_gz/enabled", false);
    RunFrames(2);
    Sync().UploadToCloud();
    // This gold comes after UploadToCloud() was called and so is not in its snapshot. The commit
    // raises both versions to 2, yet the device must stay marked as unsynced, or the 11 would
    // never be sent.
    EarnGold(11);
    RunFrames(10);
    EXPECT_THAT(Save()["payload"].AsText(), StartsWith("{"));
    EXPECT_EQ(CloudVersion(), 2);
    EXPECT_EQ(Sync().LocalBaseVer(), 2);
    EXPECT_TRUE(Sync().HasUnsyncedLocal());
}

TEST_P(EveryCommitTest, AFullDiskHoldsUploadsUntilItHeals) {
    EarnGold(10);
    ASSERT_EQ(Upload(), Reason::None);

    // Only the temporary files of the JSON saves fail. The preferences are written through
    // "preferences.tmp", which this pattern does not match, so marks can still reach the disk
    // while the save files cannot.
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        return operation == FileOperation::Write && path.ends_with(".json.tmp") ? FileError::DiskFull : FileError::None;
    });
    // Changed in memory while the disk is full. Finding the 7 after KillAndReload() below proves
    // that the file which could not be written was written again later, and was not taken for
    // saved.
    Account().StatList.at(0) = 7;
    EarnGold(20);
    EXPECT_NE(Upload(), Reason::None);
    EXPECT_EQ(CloudGold(), 10);
    TakeLoggedErrors();

    Files::SetFaultInjector({});
    // One second more than the guard's gap, so that writing is tried again.
    RunSeconds(SaveFailGuard::RETRY_GAP + 1);
    EXPECT_EQ(Upload(), Reason::None);
    EXPECT_EQ(CloudGold(), 20);
    KillAndReload();
    EXPECT_EQ(Account().StatList.at(0), 7);
}

TEST_P(EveryCommitTest, AFailingDiskAtAnyStepOfAnUploadLosesNothing) {
    const std::string folder = DataFolder::Path();
    std::int64_t gold = 0;
    // The first pass fails a single file operation and lets the later ones through; the second
    // fails that operation and all that follow it in the same upload.
    for (const bool staysBroken : {false, true}) {
        int failing = 0;
        for (;; ++failing) {
            // Each round has its own total (10, 20, 30 and so on), so a save left over from an
            // earlier round cannot pass for this one.
            EarnGold(static_cast<std::uint64_t>(gold += 10));
            int operations = 0;
            Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                // Files outside the data folder and the logs are neither failed nor counted.
                // Counting them would shift the index, and a round could then spend its fault on
                // an operation that has nothing to do with the save.
                if (!path.starts_with(folder) || path.find("/logs/") != std::string::npos) return FileError::None;
                const int index = operations++;
                return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
            });
            // The result is not checked, since an upload may fail or succeed depending on which
            // operation broke. What counts is what the restart finds.
            Upload();
            // Cleared before the reload so that the restart reads a working disk, and before the
            // counter that the injector refers to goes out of scope.
            Files::SetFaultInjector({});
            TakeLoggedErrors();
            KillAndReload();
            // As the next start: the cloud save's manager begins again and takes the session, and the sign-in has
            // not decided yet.
            Sync().node->Destroy();
            NetworkManager::Instance()->offlineLoginCompleted = false;
            RunFrames(2);
            ASSERT_TRUE(Claim());
            // The fault was never reached, so every operation has had its turn. If an upload makes
            // 5 operations, indexes 0 to 4 are hit, and the round with index 5 counts 5 and ends
            // the loop.
            if (operations <= failing) break;

            // The next start signs in and uploads again: neither save may lose the gold. Only a commit whose marks a
            // disk that stays broken could not keep puts the choice to the player, who finds the same gold in both.
            const std::string at = Concat(staysBroken ? "broken from " : "failing ", failing);
            ASSERT_EQ(StoredGold(), gold) << at;
            const CloudSyncResult signIn = Download();
            NetworkManager::Instance()->offlineLoginCompleted = true;
            EXPECT_THAT(signIn, AnyOf(CloudSyncResult::LocalNewer, CloudSyncResult::NoData, CloudSyncResult::Conflict))
                << at;
            if (!staysBroken) EXPECT_NE(signIn, CloudSyncResult::Conflict) << at << ": asked where both hold one save";
            if (signIn == CloudSyncResult::Conflict) {
                Sync().ResolveConflictKeepLocal({});
            }
            RunSeconds(SaveFailGuard::RETRY_GAP + 1);
            EXPECT_EQ(Upload(), Reason::None) << at;
            EXPECT_EQ(CloudGold(), gold) << at;
            EXPECT_EQ(StoredGold(), gold) << at;
            TakeLoggedErrors();
        }
        // Guards against a loop that tests nothing: if the injector matched no file at all, the
        // first round would already break with failing at 0.
        EXPECT_GT(failing, 2);
    }
}

TEST_P(EveryCommitTest, AClockMovedBackOrForwardLosesNoSave) {
    std::uint64_t gold = 0;
    EarnGold(gold += 10);
    ASSERT_EQ(Upload(), Reason::None);
    for (const TimeSpan moved : {TimeSpan::FromDays(-2), TimeSpan::FromDays(3), TimeSpan::FromMinutes(-30),
                                 TimeSpan::FromDays(-400), TimeSpan::FromDays(400)}) {
        const std::string at = Concat("moved by ", moved.TotalMinutes(), " minutes");
        // The moves add up, because each starts from the clock as the last one left it. Apart from
        // the time that passes in between, the device stands at -2 days, +1 day, 30 minutes less
        // than that, about -399 days, and about +1 day again.
        clock.SetUtcNow(Clock::UtcNow() + moved);
        RunFrames(3);
        EarnGold(gold += 10);
        EXPECT_EQ(Upload(), Reason::None) << at;
        EXPECT_EQ(CloudGold(), static_cast<std::int64_t>(gold)) << at;

        // This gold is only on the device when it restarts. Sign-in must still prefer it, even
        // where the clock now stands far before the time at which the cloud's save was made.
        EarnGold(gold += 10);
        KillAndReload();
        EXPECT_EQ(Account().Gold, gold) << at;
        EXPECT_EQ(Download(), CloudSyncResult::LocalNewer) << at;
        RunSeconds(6);
        EXPECT_EQ(Upload(), Reason::None) << at;
        EXPECT_EQ(CloudGold(), static_cast<std::int64_t>(gold)) << at;
        TakeLoggedErrors();
    }
}

TEST_P(EveryCommitTest, ANewerCloudSaveIsRestoredOntoACleanDevice) {
    ASSERT_EQ(Upload(), Reason::None);
    OtherDeviceSaves(900);
    // The device has nothing unsynced and the cloud is one version ahead, so the save is taken
    // without asking. The upload that follows in the same run is refused by the restore guard.
    EXPECT_EQ(Download(), CloudSyncResult::Restored);
    EXPECT_EQ(StoredGold(), 900);
    EXPECT_EQ(Upload(), Reason::RestoreGuard);
}

TEST_P(EveryCommitTest, TakingTheCloudSaveSurvivesTheNextUpload) {
    Diverge();
    // The cloud is at 2 and the device builds on 1, so an upload would overwrite the other
    // device's progress. SaveStaleFast() is checked after two such refusals in a row.
    EXPECT_EQ(Upload(), Reason::StaleSkipped);
    EXPECT_EQ(Upload(), Reason::StaleSkipped);
    EXPECT_TRUE(Sync().SaveStaleFast());

    ASSERT_EQ(Download(), CloudSyncResult::Conflict);
    EXPECT_EQ(Sync().PendingCloudSummary->nick, "Other");
    Sync().ResolveConflictUseCloud({});
    // The restart makes the device play on from the files that the choice wrote. Its next upload
    // then carries the 900 back as version 3, where the old 20 in memory would have undone the
    // choice.
    KillAndReload();
    EXPECT_EQ(Upload(), Reason::None);
    EXPECT_EQ(CloudGold(), 900);
    EXPECT_EQ(CloudVersion(), 3);
}

TEST_P(EveryCommitTest, KeepingTheDeviceSurvivesTheNextUpload) {
    Diverge();
    ASSERT_EQ(Download(), CloudSyncResult::Conflict);
    Await<bool>([](auto answer) { Sync().ResolveConflictKeepLocal([answer] { answer(true); }); });
    EXPECT_EQ(Upload(), Reason::None);
    EXPECT_EQ(CloudGold(), 20);
    // Versions 1 and 2 come from Diverge(), keeping the device takes 3, and the upload after it
    // takes 4.
    EXPECT_EQ(CloudVersion(), 4);

    const Json archive = Cloud::Client().OperatorGet("saves_prev/" + cid + "/takeover");
    // Server2 keeps a copy of the replaced save, which had version 2. In the other two modes no
    // version is found at this path and the field reads as 0.
    EXPECT_EQ(archive["sver"].AsInt(), GetParam() == CommitMode::Server2 ? 2 : 0);
}

TEST_P(EveryCommitTest, AForcedSaveGoesOverTheSaveThatWasShown) {
    Diverge();
    // Answers the version of the save that the player was shown. ForceSaveThisDevice() is measured
    // against that peek, so the order of show() and force() matters below.
    const auto show = [] {
        return Await<std::int64_t>([](auto answer) {
            Sync().PeekCloudSummary([answer](auto, std::int64_t, std::int64_t sver) { answer(sver); });
        });
    };
    const auto force = [] { return Await<bool>([](auto answer) { Sync().ForceSaveThisDevice(answer); }); };

    EXPECT_EQ(show(), 2);
    // The cloud moves from 2 to 3 after the player saw 2, so the force must be refused until 3 has
    // been shown as well. The two-step commit is left out, as this refusal is not expected of it.
    if (GetParam() != CommitMode::TwoSteps) {
        OtherDeviceSaves(901);
        EXPECT_EQ(force(), false);
        EXPECT_EQ(show(), 3);
    }
    EXPECT_EQ(force(), true);
    EXPECT_EQ(CloudGold(), 20);

    if (GetParam() == CommitMode::Atomic) {
        // With the node gone the peek answers -1, and the force may then create a save where there
        // was none.
        Cloud::Client().OperatorSet(CloudSave::Path(cid), nullptr);
        EXPECT_EQ(show(), -1);
        EXPECT_EQ(force(), true) << "the player was shown that the cloud holds nothing";
    }
}

TEST_P(EveryCommitTest, AFreshDeviceAsksBeforeItReplacesBetterProgress) {
    OtherDeviceSaves(900, {.level = 40});
    EXPECT_EQ(Upload(), Reason::Suppressed) << "nobody can be asked";

    bool overwrite = false;
    // The gate hands over the user's id, both summaries and a function that takes the answer.
    // Until this handler is set, the upload above is suppressed without a question.
    CloudSyncManager::OnOverwriteGateBlocked = [&](const std::string& id, auto cloud, auto local, auto allowed) {
        EXPECT_EQ(std::pair(cloud->level, local->level), std::pair(40, 1));
        // The consent is stored for this user before allowed() runs, so it is already in place
        // when the upload goes on.
        if (overwrite) CloudSyncManager::OverwriteConfirmedUid = id;
        allowed(overwrite);
    };
    EXPECT_EQ(Upload(), Reason::Suppressed);
    EXPECT_EQ(CloudGold(), 900);

    overwrite = true;
    EarnGold(20);
    EXPECT_EQ(Upload(), Reason::None);
    EXPECT_EQ(CloudGold(), 20);
}

TEST_P(EveryCommitTest, AnOutageIsRetriedUntilItEnds) {
    ASSERT_EQ(Upload(), Reason::None);
    EarnGold(30);
    Cloud::Client().SetOffline(true);
    EXPECT_TRUE(CloudSyncManager::IsRetryable(Upload()));
    // Short enough that retries are still left, unlike the 200 seconds further down, which use
    // them all up. In both cases the return of the connection has to start the upload by itself
    // within three seconds.
    PassSeconds(30);
    Cloud::Client().SetOffline(false);
    PassSeconds(3);
    EXPECT_EQ(CloudGold(), 30) << "the connection's return, long before the next retry";

    EarnGold(40);
    Cloud::Client().SetOffline(true);
    EXPECT_TRUE(CloudSyncManager::IsRetryable(Upload()));
    PassSeconds(200);
    EXPECT_TRUE(Sync().HasFailedUpload());
    EXPECT_EQ(CloudVersion(), 2);

    Cloud::Client().SetOffline(false);
    PassSeconds(3);
    EXPECT_EQ(CloudGold(), 40) << "the connection's return, although the four retries are spent";
    EXPECT_FALSE(Sync().HasFailedUpload());
}

TEST_P(EveryCommitTest, ALostReplyCausesNoConflict) {
    ASSERT_EQ(Upload(), Reason::None);
    EarnGold(30);
    // The write is carried out but its answer is lost. The cloud is then ahead of the version that
    // the device knows, which looks just like a save from another device unless the device
    // recognises its own attempt.
    BreakWrite(Effect::LoseReply);
    Sync().UploadToCloud();
    // Checked each second and not only at the end, because a stale refusal in between could be
    // covered up by a later retry that succeeds.
    for (int second = 0; second < 60; ++second) {
        PassSeconds(1);
        ASSERT_NE(Sync().LastFailReason, Reason::StaleSkipped) << second;
    }
    EXPECT_FALSE(Sync().HasUnsyncedLocal());
    EXPECT_EQ(Sync().LocalBaseVer(), CloudVersion());
    EXPECT_EQ(CloudGold(), 30);
}

TEST_P(EveryCommitTest, AWriteThatEndsUnderAnotherUserLeavesThatUserAlone) {
    ASSERT_EQ(Upload(), Reason::None);
    // One write is delayed by two seconds. Ten frames bring it on its way, then the user changes,
    // and the three seconds at the end let its answer arrive while the other user is signed in.
    BreakWrite(Effect::Delay, 1, 2);
    Sync().UploadToCloud();
    RunFrames(10);
    Cloud::Auth().SignOut();
    const std::string other = SignInAsGuest();
    EarnGold(1);
    PassSeconds(3);

    // The late answer belongs to the first user. Had it been booked on the current one, that user
    // would have a base version without ever having uploaded, and the gold just earned would count
    // as synced.
    EXPECT_EQ(Sync().LocalBaseVer(), 0);
    EXPECT_TRUE(Sync().HasUnsyncedLocal());
    EXPECT_NE(Preferences::GetString(SyncMarks::kLastUploadCid), other);
    EXPECT_TRUE(Cloud::Client().OperatorGet("saves_prev/" + other).IsNull());
}

using UploadTest = CloudSaveTest;

// Begin() is not called here, so there is no character key. Both peeks must still answer, or a
// caller would wait forever.
TEST_F(UploadTest, WithoutACharacterEveryPeekFailsAtOnce) {
    ASSERT_TRUE(SyncMarks::CharKey().empty());
    const auto peek =
        Await<CloudPeek>([](auto answer) { Sync().PeekCloud([answer](CloudPeek peek, auto) { answer(peek); }); });
    EXPECT_EQ(peek, CloudPeek::Failed);
    // The -2 stands for a summary or a time that should not be there, so the single check for -1
    // covers all three values.
    const auto sver = Await<std::int64_t>([](auto answer) {
        Sync().PeekCloudSummary(
            [answer](auto summary, std::int64_t ts, std::int64_t sver) { answer(summary || ts != 0 ? -2 : sver); });
    });
    EXPECT_EQ(sver, -1);
}

TEST_F(UploadTest, CriticalUploadsKeepACooldownAndBackupsAWindow) {
    Begin(CommitMode::Atomic);
    // The first upload goes out at once. The second, asked for 2 seconds later, is still held back
    // at 4 seconds and has gone out by 5.5; a forced one does not wait at all.
    Sync().UploadCritical("first");
    RunSeconds(2);
    Sync().UploadCritical("deferred");
    RunSeconds(2);
    EXPECT_EQ(CloudVersion(), 1);
    RunSeconds(1.5);
    EXPECT_EQ(CloudVersion(), 2);
    Sync().UploadCritical("forced", true);
    RunFrames(5);
    EXPECT_EQ(CloudVersion(), 3);
    // Three uploads have left one backup, since they fall into the same window. The upload four
    // hours later adds the second.
    EXPECT_EQ(Cloud::Client().OperatorGet("saves_prev/" + cid).Size(), 1U);

    clock.Advance(TimeSpan::FromHours(4));
    RunSeconds(1);
    EXPECT_EQ(CloudVersion(), 4) << "the periodic upload";
    const Json backups = Cloud::Client().OperatorGet("saves_prev/" + cid);
    EXPECT_TRUE(backups.Has("s9") && backups.Has("s10"));
}

TEST_F(UploadTest, ASaveThatLacksAFileOrIsHalfLoadedStaysOnTheDevice) {
    Begin(CommitMode::Atomic);
    // One more file for the snapshot to pick up. If its read fails, the whole upload must fail: a
    // save without the file would look complete to any device that restores it.
    Files::Write("extra.json", "{}");
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        return operation == FileOperation::Read && path.ends_with("extra.json") ? FileError::Io : FileError::None;
    });
    EXPECT_EQ(Upload(), Reason::WriteFailed);
    // A folder that cannot be listed hides every file from the snapshot.
    Files::SetFaultInjector([](FileOperation operation, const std::string&) {
        return operation == FileOperation::List ? FileError::Io : FileError::None;
    });
    EXPECT_EQ(Upload(), Reason::WriteFailed);
    // The disk works again from here on, so the next refusal comes from the content alone: a large
    // sum of gold beside an empty item list and a missing file, while the game data is not ready.
    Files::SetFaultInjector({});
    EXPECT_TRUE(Save().IsNull());

    NetworkManager::Instance()->gameDataReady = false;
    EarnGold(1'000'000);
    Files::Write("items.json", "[]");
    Files::Delete("equips.json");
    EXPECT_EQ(Upload(), Reason::HybridSuspicious);
    EXPECT_TRUE(Save().IsNull());
}

TEST_F(UploadTest, AGateWhoseReadFailsOrHangsGivesWayToALaterUpload) {
    Begin(CommitMode::Atomic);
    Cloud::Faults().Add({.operation = "db.read", .target = "saves/"});
    EXPECT_EQ(Upload(), Reason::WriteFailed);

    Cloud::Faults().Add({.operation = "db.read", .target = "saves/", .effect = Effect::LoseRequest});
    // Empty until the callback runs, which tells an upload that is still waiting from one that was
    // answered with false.
    std::optional<bool> parked;
    Sync().UploadToCloud([&](bool ok) { parked = ok; });
    EXPECT_EQ(Upload(), Reason::Busy);

    // Long enough for the hung read to be given up. The first caller is told false, the gate
    // opens, and a later upload writes version 1.
    PassSeconds(22);
    EXPECT_EQ(parked, false);
    EXPECT_EQ(CloudVersion(), 1);
}

TEST_F(UploadTest, AttemptsThatNeverArrivedMakeRoom) {
    Begin(CommitMode::Atomic);
    BreakWrite(Effect::Fail, 7);
    // Each failed write leaves its attempt in the journal, which must stop at its limit. A full
    // journal must not block the next upload either.
    for (int attempt = 0; attempt < 7; ++attempt) ASSERT_EQ(Upload(), Reason::WriteFailed);
    EXPECT_EQ(S1Journal::S1LoadAttempts(cid).size(), S1Journal::S1_ATTEMPT_MAX);
    EXPECT_EQ(Upload(), Reason::None);
}

TEST_F(UploadTest, SignInRecognisesACommitWhoseAnswerNeverCame) {
    Begin(CommitMode::Atomic);
    BreakWrite(Effect::LoseReply);
    Sync().UploadToCloud();
    RunFrames(10);
    // Ends the manager before it can retry, so only the journalled attempt can tell sign-in that
    // version 1 in the cloud came from this device.
    Sync().node->Destroy();

    EarnGold(40);
    EXPECT_EQ(Download(), CloudSyncResult::LocalNewer);
    EXPECT_EQ(Sync().LocalBaseVer(), 1);
}

TEST_F(UploadTest, AFailedSecondStepGivesItsVersionBack) {
    Begin(CommitMode::TwoSteps);
    BreakWrite(Effect::Fail);
    EXPECT_EQ(Upload(), Reason::WriteFailed);
    // The first step took version 1 and the second failed, so the version was put back to 0. The
    // node remains, holding nothing but that number.
    EXPECT_EQ(Save(), Json::Object({{"sver", 0}}));
    EXPECT_FALSE(SyncMarks::TryGetOrphan());
    EXPECT_EQ(Upload(), Reason::None) << "a node with a version alone does not close the gate";
}

TEST_F(UploadTest, AnOrphanedVersionIsAConflictAndNoRestore) {
    Begin(CommitMode::TwoSteps);
    ASSERT_EQ(Upload(), Reason::None);
    BreakWrite(Effect::Fail);
    // Skips the swap that takes version 2 and fails the one that would give it back. The cloud
    // then claims version 2 while its payload is still that of version 1.
    Cloud::Faults().Add({.operation = "db.swap", .skip = 1});
    EXPECT_EQ(Upload(), Reason::WriteFailed);

    // Without unsynced progress a higher cloud version would normally be restored. Here that would
    // bring back an older payload under a newer number, so the player has to be asked.
    CloudSyncManager::ClearLocalDirty();
    EXPECT_EQ(Download(), CloudSyncResult::Conflict);
}

TEST_F(UploadTest, SignInDoubtsAnOlderCloudSaveAndObeysAForcedRestore) {
    Begin(CommitMode::Atomic);
    EXPECT_EQ(Download(), CloudSyncResult::NoData);
    OtherDeviceSaves(900);
    // The device claims to have seen version 7, more than the cloud holds. Sign-in distrusts such
    // an answer twice and keeps the device's save the third time.
    SyncMarks::SetBaseVer(7);
    EarnGold(1);
    for (const auto expected : {CloudSyncResult::Failed, CloudSyncResult::Failed, CloudSyncResult::LocalNewer}) {
        EXPECT_EQ(Download(), expected);
    }

    Sync().MarkForceRestoreNextLogin();
    // The answer takes 11 seconds and sign-in gives up before that. The two seconds afterwards let
    // it arrive, to show that it changes nothing. The forced restore outlives the failure and is
    // obeyed next time, despite the unsynced gold.
    Cloud::Faults().Add({.operation = "db.read", .target = "saves/", .effect = Effect::Delay, .seconds = 11});
    EXPECT_EQ(Download(), CloudSyncResult::Failed);
    PassSeconds(2);
    EXPECT_EQ(StoredGold(), 1) << "a late answer is dropped";
    EXPECT_EQ(Download(), CloudSyncResult::Restored);
    EXPECT_EQ(StoredGold(), 900);
}

TEST_F(UploadTest, TheWatchedVersionSettlesOnlyASignInWithNothingAtStake) {
    Begin(CommitMode::Atomic);
    ASSERT_EQ(Upload(), Reason::None);
    // From here on the save itself cannot be read: only the watched version can answer.
    Cloud::Faults().Add({.operation = "db.read", .target = CloudSave::Path(cid), .times = CloudFault::kAlways});
    EXPECT_EQ(Download(), CloudSyncResult::LocalNewer);

    EarnGold(5);
    EXPECT_EQ(Download(), CloudSyncResult::Failed) << "unsynced progress is weighed against the save itself";
    ASSERT_EQ(Upload(), Reason::None);
    Sync().MarkForceRestoreNextLogin();
    EXPECT_EQ(Download(), CloudSyncResult::Failed) << "a forced restore needs the save itself";
    // With the mark gone and the gold uploaded, the watched version is enough again, which shows
    // that the mark alone caused the failure above.
    Preferences::DeleteKey(SyncMarks::kForceRestore);
    EXPECT_EQ(Download(), CloudSyncResult::LocalNewer);

    OtherDeviceSaves(900);
    EXPECT_EQ(Download(), CloudSyncResult::Failed) << "a newer version needs the save itself";
    Cloud::Faults().Clear();
    EXPECT_EQ(Download(), CloudSyncResult::Restored);
    EXPECT_EQ(StoredGold(), 900);
}

TEST_F(UploadTest, Server2NamesWhyItRefused) {
    Begin(CommitMode::Server2);
    const std::tuple<std::string, Json, Reason> cases[] = {
        {"characters/" + cid + "/frozen", true, Reason::S2Frozen},
        {"characters/" + cid + "/state", "deleted", Reason::S2Unavailable},
        {"sessions/" + cid + "/currentSid", "another", Reason::S2SessionLost}};
    for (const auto& [path, value, reason] : cases) {
        // Each case puts the old value back, so the next one is refused for its own reason only.
        const Json before = Cloud::Client().OperatorGet(path);
        Cloud::Client().OperatorSet(path, value);
        EXPECT_EQ(Upload(), reason) << path;
        Cloud::Client().OperatorSet(path, before);
    }
    BreakWrite(Effect::Fail);
    EXPECT_EQ(Upload(), Reason::S2Rejected);
    // A refusal that was answered leaves no attempt behind, since it is certain that nothing was
    // written.
    EXPECT_TRUE(S2Journal::S2LoadAttempts(cid).empty());

    // The server takes only the previous holder's writes until it has said that it is done.
    Json handingOff = Cloud::Client().OperatorGet(CloudSave::SessionPath(cid));
    handingOff.Set("previousSid", "another").Set("handoffUntil", Clock::UnixMs() + 60'000);
    Cloud::Client().OperatorSet(CloudSave::SessionPath(cid), handingOff);
    EXPECT_EQ(Upload(), Reason::S2HandoffWait);
}

TEST_F(UploadTest, Server2ReplacesOnlyTheSaveThatWasShownAndKeepsACopyOfItFirst) {
    Begin(CommitMode::Server2);
    ASSERT_EQ(Upload(), Reason::None);
    EarnGold(20);
    const auto show = [] {
        Await<bool>([](auto answer) { Sync().PeekCloudSummary([answer](auto, auto, auto) { answer(true); }); });
    };
    const auto force = [] { return Await<bool>([](auto answer) { Sync().ForceSaveThisDevice(answer); }); };
    const auto archive = [this] { return Cloud::Client().OperatorGet("saves_prev/" + cid + "/takeover"); };

    OtherDeviceSaves(900);
    show();
    // The player saw the 900 of version 2, but the cloud now holds the 901 of version 3. A force
    // that went by the old view would destroy a save nobody had looked at.
    OtherDeviceSaves(901);
    EXPECT_EQ(force(), false);
    EXPECT_EQ(Sync().LastFailReason, Reason::StaleSkipped);
    EXPECT_TRUE(archive().IsNull()) << "nothing is kept of a save that the player never saw";

    show();
    const Json shown = Save();
    // Fails the copy and not the commit. Since the copy comes first, the 901 must still be in the
    // cloud afterwards.
    Cloud::Faults().Add({.operation = "db.update", .target = "/takeover"});
    EXPECT_EQ(force(), false);
    EXPECT_EQ(Sync().LastFailReason, Reason::WriteFailed);
    EXPECT_EQ(CloudGold(), 901) << "no save is replaced before its copy is kept";

    EXPECT_EQ(Upload(), Reason::None) << "the retry carries the player's choice";
    EXPECT_EQ(CloudGold(), 20);
    EXPECT_EQ(CloudVersion(), 4);
    EXPECT_EQ(archive()["payload"], shown["payload"]);
    EXPECT_EQ(archive()["sver"].AsInt64(), 3);
}

TEST_F(UploadTest, Server2KeepsACommitThatAnsweredAfterItsTimeWithoutAnsweringTwice) {
    Begin(CommitMode::Server2);
    EarnGold(30);
    // The commit's answer takes 24 seconds, and the failed peek keeps the device from finding out
    // earlier. At 23 seconds the caller has been told false; at 25 the answer has come and settles
    // the marks, but the callback must not run again.
    BreakWrite(Effect::Delay, 1, 24);
    Cloud::Faults().Add({.operation = "call", .target = "peekCharacter"});
    std::vector<bool> answers;
    Sync().UploadToCloud([&](bool ok) { answers.push_back(ok); });
    PassSeconds(23);
    EXPECT_EQ(answers, std::vector{false});
    EXPECT_EQ(Sync().LastFailReason, Reason::S2CommitUnknown);
    EXPECT_TRUE(Sync().HasUnsyncedLocal());

    PassSeconds(2);
    EXPECT_EQ(answers.size(), 1U);
    EXPECT_FALSE(Sync().HasUnsyncedLocal());
    EXPECT_EQ(Sync().LocalBaseVer(), 1);
    EXPECT_TRUE(S2Journal::S2LoadAttempts(cid).empty());

    PassSeconds(10);
    EXPECT_EQ(CloudVersion(), 1) << "the retry finds nothing left to save";
    EXPECT_FALSE(Sync().HasFailedUpload());
}

TEST_F(UploadTest, AKillBeforeTheNextFlushLeavesTheSavedFileAtStake) {
    Begin(CommitMode::TwoSteps);
    EarnGold(10);
    ASSERT_EQ(Upload(), Reason::None);
    ASSERT_FALSE(Sync().HasUnsyncedLocal());

    // Writes a file after the device was marked as synced. The reload drops whatever was only in
    // memory, so the sign that something is unsynced must come from what is already on the disk.
    LocalDataManager::SaveJson(DataFolder::PathOf("extra.json"), std::vector<int>{1});
    Preferences::Reload();  // killed: what was not flushed is gone
    EXPECT_TRUE(Sync().HasUnsyncedLocal());
    OtherDeviceSaves(20);
    EXPECT_EQ(Download(), CloudSyncResult::Conflict) << "the file is not replaced unasked";
}

TEST_F(UploadTest, AKillBeforeTheCommitsTimeLeavesTheCommitThisDevicesOwn) {
    // The commit's marks wait in memory for its time, to be written with it; a kill before that loses them, but not the
    // attempt, which was on the disk before the write went out.
    Begin(CommitMode::Atomic);
    EarnGold(10);
    ASSERT_EQ(Upload(), Reason::None);
    EarnGold(15);
    // Holds back the read of the commit's time for ten minutes, which keeps the marks unflushed
    // for the rest of the test.
    Cloud::Faults().Add({.operation = "db.read", .target = "/ts", .effect = Effect::Delay, .seconds = 600});
    ASSERT_EQ(Upload(), Reason::None);
    ASSERT_EQ(CloudVersion(), 2);
    EXPECT_TRUE(Preferences::HasUnflushedChanges()) << "the marks wait for the commit's time";

    Preferences::Reload();  // killed: what was not flushed is gone
    ASSERT_EQ(S1Journal::S1LoadAttempts(AuthHelper::CurrentUserId()).size(), 1U);
    EXPECT_EQ(Download(), CloudSyncResult::LocalNewer) << "the cloud holds this device's own commit";
    EarnGold(20);
    EXPECT_EQ(Upload(), Reason::None) << "the next upload follows it";
    EXPECT_EQ(CloudVersion(), 3);
    EXPECT_EQ(CloudGold(), 20);
}

TEST_F(UploadTest, TheCommitsMarksLandWithItsTime) {
    Begin(CommitMode::Atomic);
    EarnGold(10);
    ASSERT_EQ(Upload(), Reason::None);
    // A few frames suffice for the time to arrive when nothing delays it. The marks are then on
    // the disk, and the attempt is no longer needed.
    RunFrames(4);
    EXPECT_FALSE(Preferences::HasUnflushedChanges());
    Preferences::Reload();
    EXPECT_EQ(Sync().LocalBaseVer(), 1);
    EXPECT_FALSE(Sync().HasUnsyncedLocal());
    EXPECT_TRUE(S1Journal::S1LoadAttempts(AuthHelper::CurrentUserId()).empty());
}

TEST_F(UploadTest, AWholeSaveLandsWithTheAttemptInOneWriteBeforeTheCommitGoesOut) {
    // On server 1's commit in one step the whole save's preferences and names wait for the attempt that follows at
    // once: one write of the preferences where there were two, and both on the disk before the write goes out.
    Begin(CommitMode::Atomic);
    EarnGold(10);
    ASSERT_EQ(Upload(), Reason::None);
    RunFrames(4);

    std::vector<std::string> steps;
    // Only records the order of the steps and never fails one. "synced" is added once the folder
    // sync that follows the preferences has finished.
    Files::SetFaultInjector([&steps](FileOperation operation, const std::string& path) {
        const std::string name = Files::NameOf(path);
        if (operation == FileOperation::Write && name == "preferences.tmp") {
            steps.push_back("preferences");
            FolderSyncs::AfterSync([&steps] { steps.push_back("synced"); });
        }
        if (operation == FileOperation::Move && name == "statlist.json") steps.push_back(name);
        return FileError::None;
    });
    EarnGold(20);  // marked as not in the cloud yet
    // EarnGold() has written preferences of its own; dropping those steps leaves only what the
    // upload does.
    steps.clear();
    Account().Gold = 25;              // left to the whole save
    BreakWrite(Effect::Delay, 1, 5);  // carried out; its answer comes 5 s later
    Sync().UploadToCloud();
    EXPECT_EQ(steps, (std::vector<std::string>{"preferences", "synced"})) << "one write, given its name at once";
    EXPECT_EQ(CloudGold(), 25);
    Preferences::Reload();  // killed while the answer is out
    EXPECT_EQ(StoredGold(), 25);
    EXPECT_EQ(S1Journal::S1LoadAttempts(AuthHelper::CurrentUserId()).size(), 1U) << "by which a start knows the commit";
    PassSeconds(6);

    // A save marked as in the cloud takes its mark to the disk before the first file that it changes.
    ASSERT_EQ(Upload(), Reason::None);
    RunFrames(4);
    ASSERT_FALSE(Sync().HasUnsyncedLocal());
    steps.clear();
    Account().StatList.at(0) = 7;
    ASSERT_EQ(Upload(), Reason::None);
    // Without a write of this file the check of the order below would prove nothing.
    ASSERT_THAT(steps, ::testing::Contains("statlist.json"));
    EXPECT_EQ(steps.front(), "preferences");
    // The injector refers to the local list of steps and must not outlive it.
    Files::SetFaultInjector({});
}

TEST_F(UploadTest, AResetArchivesTheSaveAsItIsAndThenDeletesIt) {
    Begin(CommitMode::Atomic);
    const auto archive = [] { return Await<bool>([](auto answer) { Sync().ArchiveCloudToGen(2, answer); }); };
    // Archiving counts as done when the cloud holds no save, so a reset does not get stuck on a
    // character that never uploaded.
    EXPECT_EQ(archive(), true);
    ASSERT_EQ(Upload(), Reason::None);
    EXPECT_EQ(archive(), true);
    EXPECT_EQ(Cloud::Client().OperatorGet("saves_archive/gen2/" + cid), Save());

    EXPECT_EQ(Await<bool>([](auto answer) { Sync().DeleteCloud(answer); }), true);
    EXPECT_TRUE(Save().IsNull());
    // After the deletion the device still remembers an earlier version. A missing save must not be
    // taken for a stale one.
    EXPECT_EQ(Upload(), Reason::None);
}

}  // namespace
}  // namespace vorlane
