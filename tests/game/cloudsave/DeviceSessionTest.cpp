/*
 * Tests what happens to a save when the account is opened on a second device, when uploads stall
 * behind a version in the cloud, and when the ticket file is damaged. A take-over is a changed
 * session node: the running device uploads its last progress, confirms with a flush entry there,
 * freezes the game and shows a notice. Most tests break or delay one step of this and then compare
 * three things: the save in the cloud, the flush, and the mark for unsynced local progress. The
 * next start uses the flush to decide whether a newer save may be taken without asking the player.
 */
#include <fstream>

#include "engine/Time.h"
#include "game/cloudsave/CloudSaveTest.h"
#include "game/foundation/util/Utility.h"
#include "platform/Application.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr const char* kKickNotice = "This account was signed in on another device";
constexpr const char* kConfirm = "OK";

class DeviceSessionTest : public CloudSaveScreenTest {
protected:
    Json Session() const { return Cloud::Client().OperatorGet(CloudSave::SessionPath(cid)); }

    void OtherDeviceClaims(TimeSpan ago = {}) {
        if (ServerContext::IsS2()) {
            // Server 2 takes claims only through its function, and the claim names the epoch it
            // builds on, so that is read from the session just before. The age given by the caller
            // has no effect here.
            const Json claim = Json::Object({{"sid", "other"}, {"baseEpoch", Session()["epoch"]}, {"ver", "999"}});
            Cloud::Functions().Call("claimServerSession", ServerContext::Tag(claim));
        } else {
            const std::int64_t at = (Clock::UtcNow() - ago).ToUnixMs();
            Cloud::Client().OperatorSet(CloudSave::SessionPath(cid),
                                        Json::Object({{"sessionId", "other"}, {"at", at}}));
        }
        // Gives the running device time to notice the claim and, if nothing is in its way, to
        // finish the hand-off.
        RunSeconds(1);
    }

    /// Once its hand-off is confirmed the device holds nothing that the cloud lacks, and its quit, which saves, must
    /// not say otherwise: its next start would put the other device's newer save to the player as a choice against
    /// its own.
    void ExpectAQuitAfterAConfirmedHandOffToLeaveNothingUnsynced(CommitMode mode) {
        Begin(mode);
        EarnGold(50);
        OtherDeviceClaims();
        // Both conditions have to hold before the quit, or the checks after it would say nothing
        // about the quit.
        ASSERT_EQ(CloudGold(), 50);
        ASSERT_FALSE(Sync().HasUnsyncedLocal());

        NetworkManager::Instance()->OnAppQuit();
        EXPECT_FALSE(Sync().HasUnsyncedLocal());
        EXPECT_EQ(Preferences::GetString("Local_Gold"), "50");
    }

    /// Starts again with the other device holding the session.
    void ComeBack(TimeSpan claimedAgo = {}) {
        // The sync manager has to be gone before the claim is made, or it would answer with an
        // upload and a flush.
        Sync().node->Destroy();
        OtherDeviceClaims(claimedAgo);
    }
};

TEST_F(DeviceSessionTest, Server1SavesConfirmsAndQuitsWhenAnotherDeviceComes) {
    Begin(CommitMode::Atomic);
    // Kept before the take-over replaces it, because the flush must carry the id of the device
    // that leaves.
    const Json mine = Session()["sessionId"];
    EarnGold(50);
    OtherDeviceClaims();

    EXPECT_EQ(CloudGold(), 50);
    EXPECT_EQ(Session()["flush"], mine);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_EQ(Upload(), Reason::Suppressed);
    // The back key must not close the notice: the frozen game can be left only through its button.
    player.Back();
    player.Until(kKickNotice, 1);
    player.Tap(kConfirm);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(DeviceSessionTest, Server1QuitAfterAConfirmedHandOffLeavesNothingUnsynced) {
    ExpectAQuitAfterAConfirmedHandOffToLeaveNothingUnsynced(CommitMode::Atomic);
}

TEST_F(DeviceSessionTest, Server2QuitAfterAConfirmedHandOffLeavesNothingUnsynced) {
    ExpectAQuitAfterAConfirmedHandOffToLeaveNothingUnsynced(CommitMode::Server2);
}

TEST_F(DeviceSessionTest, Server1SavesEverythingBeforeItConfirmsWhateverIsUnderWay) {
    Begin(CommitMode::Atomic);
    const Json mine = Session()["sessionId"];
    EarnGold(40);
    // Slows two writes by 1.5 seconds: the upload already under way and the one that follows it.
    // The claim and the new gold both arrive while data is still travelling.
    BreakWrite(Effect::Delay, 2, 1.5);
    Sync().UploadToCloud();
    RunFrames(3);
    OtherDeviceClaims();
    EarnGold(70);  // while the last snapshot travels
    PassSeconds(5);

    // A flush promises that nothing is missing, so it may be there only together with the 70,
    // which the first snapshot did not contain.
    EXPECT_EQ(Session()["flush"], mine);
    EXPECT_EQ(CloudGold(), 70);
    EXPECT_FALSE(Sync().HasUnsyncedLocal());
    player.Until(kKickNotice, 1);
    EXPECT_FALSE(player.Sees("progress that was not saved"));
}

TEST_F(DeviceSessionTest, Server1ConfirmsOnlyWhenItsLatestSaveReachedTheCloud) {
    Begin(CommitMode::Atomic);
    const Json mine = Session()["sessionId"];
    EarnGold(40);
    // The first upload lands late; every one after it fails.
    BreakWrite(Effect::Delay, 1, 1.5);
    // Faults apply in the order they were added, so this one starts with the second write and
    // never ends.
    BreakWrite(Effect::Fail, CloudFault::kAlways);
    OtherDeviceClaims();
    EarnGold(70);  // while the first snapshot travels
    // Long enough for the device to give up on its last upload; the timeout test below sees that
    // happen after 30.
    PassSeconds(35);

    // An earlier upload that landed is not enough: 40 is in the cloud, 70 is only on the device,
    // and the mark must still say so.
    EXPECT_EQ(CloudGold(), 40);
    EXPECT_TRUE(Sync().HasUnsyncedLocal());
    EXPECT_NE(Session()["flush"], mine) << "the hand-off was confirmed without the last seconds of play";
    player.Until("progress that was not saved", 1);
    player.Run(1);
    Shot("cloud_kick_unsaved");
}

TEST_F(DeviceSessionTest, Server1RetriesALastUploadThatFailedAfterAnEarlierOneLanded) {
    Begin(CommitMode::Atomic);
    const Json mine = Session()["sessionId"];
    EarnGold(40);
    BreakWrite(Effect::Delay, 1, 1.5);
    // Only one failure, unlike in the test above, so a further try within the same hand-off can
    // bring the 70 across.
    BreakWrite(Effect::Fail, 1);
    OtherDeviceClaims();
    EarnGold(70);
    PassSeconds(10);

    EXPECT_EQ(CloudGold(), 70);
    EXPECT_EQ(Session()["flush"], mine);
    player.Until(kKickNotice, 1);
    EXPECT_FALSE(player.Sees("progress that was not saved"));
}

TEST_F(DeviceSessionTest, Server1StopsADeviceWhoseLastUploadNeverReports) {
    Begin(CommitMode::Atomic);
    OtherDeviceSaves(900, {.level = 40});
    // With a handler that does nothing, the question about overwriting the newer save is never
    // answered, and the last upload neither succeeds nor fails. Only the time limit can end the
    // hand-off.
    CloudSyncManager::OnOverwriteGateBlocked = [](auto...) {};
    OtherDeviceClaims();
    PassSeconds(25);
    EXPECT_FALSE(Sync().SuppressUpload);

    PassSeconds(5);
    EXPECT_TRUE(Sync().SuppressUpload);
    // Without a flush the next device knows that progress may be missing.
    EXPECT_FALSE(Session().Has("flush"));
    // The notice names the progress on this device, level 1, and not the level 40 in the cloud.
    player.Until("Unsaved progress: Lv.1 / Stage 1-1", 1);
    player.Run(1);
    Shot("cloud_kick");
}

TEST_F(DeviceSessionTest, Server1TakesANewerSaveUnaskedOnlyAfterAConfirmedHandOff) {
    Begin(CommitMode::Atomic);
    enum Flush { Never, DuringTheWait, BeforeTheClaim };
    const auto signInAfter = [&](TimeSpan claimedAgo, Flush flush) {
        OtherDeviceSaves(900);
        // Leaves nothing unsynced on the device, so the outcome depends only on the age of the
        // claim and the flush.
        CloudSyncManager::ClearLocalDirty();
        ComeBack(claimedAgo);
        // As a device that quit cleanly leaves it.
        if (flush == BeforeTheClaim) Cloud::Client().OperatorSet(CloudSave::SessionPath(cid) + "/flush", "other");
        bool ready = false;
        Sync().ClaimSessionAndWaitHandoff([&] { ready = true; });
        RunSeconds(1);
        if (flush == BeforeTheClaim) EXPECT_TRUE(ready) << "waited for a device that had already confirmed";
        if (flush == DuringTheWait) Cloud::Client().OperatorSet(CloudSave::SessionPath(cid) + "/flush", "other");
        EXPECT_TRUE(RunUntil([&] { return ready; }));
        return Download();
    };
    // A claim 29 minutes old still counts as a device in play, whose flush is needed. At 31
    // minutes the device is taken to be gone and the newer save is restored without one. The limit
    // lies between the two.
    EXPECT_EQ(signInAfter(TimeSpan::FromMinutes(29), DuringTheWait), CloudSyncResult::Restored);
    EXPECT_EQ(signInAfter(TimeSpan::FromMinutes(29), BeforeTheClaim), CloudSyncResult::Restored);
    EXPECT_EQ(signInAfter(TimeSpan::FromMinutes(31), Never), CloudSyncResult::Restored);
    // The same age without a flush: the other device may still hold progress, so the player is
    // asked.
    EXPECT_EQ(signInAfter(TimeSpan::FromMinutes(29), Never), CloudSyncResult::Conflict);
}

TEST_F(DeviceSessionTest, ANewDeviceTakesTheCloudSaveUnaskedAfterAnUnconfirmedHandOff) {
    Begin(CommitMode::Atomic);
    OtherDeviceSaves(900);
    // As a device that has never held a save of this character.
    Sync().ClearLocalTimestamp();
    CloudSyncManager::ClearLocalDirty();
    ComeBack(TimeSpan::FromMinutes(1));
    ASSERT_TRUE(Claim());

    EXPECT_EQ(Download(), CloudSyncResult::Restored);
    EXPECT_EQ(StoredGold(), 900);

    // What it played since is at stake again.
    OtherDeviceSaves(1200);
    // Now there is local progress that the cloud lacks, and the same unconfirmed hand-off ends in
    // a conflict.
    EarnGold(30);
    ComeBack(TimeSpan::FromMinutes(1));
    ASSERT_TRUE(Claim());
    EXPECT_EQ(Download(), CloudSyncResult::Conflict);
}

TEST_F(DeviceSessionTest, ADeviceThatMissedTheTakeOverRestartsOnResumeWithoutSaving) {
    // Breaks the claim itself. Begin still succeeds, so on server 1 a failed claim does not keep
    // the player out, but it leaves the device unaware of later claims.
    Cloud::Faults().Add({.operation = "db.set", .target = "sessions/", .times = 3});
    Begin(CommitMode::Atomic);
    OtherDeviceClaims();
    EXPECT_FALSE(Sync().SessionKicked) << "a failed claim watches nothing";

    // The check on resume makes up for this by looking at the session itself.
    Sync().CheckSessionOnResume();
    player.Until("so the game will start again", 1);
    player.Run(1);
    player.Tap(kConfirm);
    EXPECT_TRUE(Application::RestartRequested());
    // Nothing may be uploaded on the way out, as another device owns the session by now.
    EXPECT_TRUE(Save().IsNull());
}

TEST_F(DeviceSessionTest, Server2NamesItsLastCommitInTheFlush) {
    Begin(CommitMode::Server2);
    EarnGold(50);
    OtherDeviceClaims();

    const Json flush = Session()["flush"];
    EXPECT_EQ(CloudGold(), 50);
    EXPECT_EQ(flush["status"].AsText(), "saved");
    // The three values tie the flush to one exact commit, so a flush left from an older save would
    // not match.
    for (const char* child : {"sver", "wid", "hash"}) EXPECT_EQ(flush[child], Save()[child]) << child;
    player.Until(kKickNotice, 1);
}

TEST_F(DeviceSessionTest, Server2SavesWhatCameWhileItsLastSnapshotTravelled) {
    Begin(CommitMode::Server2);
    EarnGold(40);
    BreakWrite(Effect::Delay, 1, 1.5);
    OtherDeviceClaims();
    EarnGold(70);
    PassSeconds(5);

    const Json flush = Session()["flush"];
    EXPECT_EQ(flush["status"].AsText(), "saved");
    // The flush must name the second commit, the one with 70, and not the one that was travelling
    // when the claim came.
    EXPECT_EQ(flush["sver"], Save()["sver"]);
    EXPECT_EQ(CloudGold(), 70);
    EXPECT_FALSE(Sync().HasUnsyncedLocal());
    player.Until(kKickNotice, 1);
    EXPECT_FALSE(player.Sees("progress that was not saved"));
}

TEST_F(DeviceSessionTest, Server2ReportsAFailedHandOffWhenItsLastUploadFailedAfterAnEarlierOneLanded) {
    Begin(CommitMode::Server2);
    EarnGold(40);
    BreakWrite(Effect::Delay, 1, 1.5);
    BreakWrite(Effect::Fail, CloudFault::kAlways);
    OtherDeviceClaims();
    EarnGold(70);
    PassSeconds(35);

    EXPECT_EQ(CloudGold(), 40);
    EXPECT_TRUE(Sync().HasUnsyncedLocal());
    // On server 2 a failed hand-off must not read as saved, even though an earlier upload did
    // land.
    EXPECT_NE(Session()["flush"]["status"].AsText(), "saved");
    player.Until("progress that was not saved", 1);
}

TEST_F(DeviceSessionTest, Server2WaitsOutTheHandOffOfASilentDevice) {
    Begin(CommitMode::Server2);
    ComeBack();
    ASSERT_TRUE(Claim());
    // Until the hand-off is settled an upload is refused, because the silent device might still
    // write its last save.
    EXPECT_EQ(Upload(), Reason::S2HandoffWait);
    PassSeconds(70);
    // The test asks for no second upload: once the wait is over the device saves by itself, and
    // this is the first version.
    EXPECT_EQ(CloudVersion(), 1);
}

TEST_F(DeviceSessionTest, Server2RefusalsStopEntry) {
    Begin(CommitMode::Server2);
    Application::SetVersionForTest("1.9.5");
    const std::tuple<std::string, Json, S2EntryResult> cases[] = {
        {"config/servers/s2/minVersion", "1.10", S2EntryResult::OldVersion},
        {"config/servers/s2/minVersion", "1.9.6", S2EntryResult::OldVersion},
        {"characters/" + cid + "/state", "deleted", S2EntryResult::CharacterUnavailable},
        {"characters/" + cid, nullptr, S2EntryResult::NoCharacter}};
    for (const auto& [path, value, result] : cases) {
        // The old value is put back after each case, so that one refusal cannot cause the next.
        const Json before = Cloud::Client().OperatorGet(path);
        Cloud::Client().OperatorSet(path, value);
        EXPECT_FALSE(Claim());
        EXPECT_EQ(Sync().LastS2Entry, result) << path;
        Cloud::Client().OperatorSet(path, before);
    }

    // An entry that the version gate lets through, at its own version.
    Cloud::Client().OperatorSet("config/servers/s2/minVersion", "1.9.5");
    // Two failed calls in a row are survived, and a third one below ends the claim.
    Cloud::Faults().Add({.operation = "call", .times = 2});
    EXPECT_TRUE(Claim());
    Cloud::Faults().Add({.operation = "call", .times = 3});
    EXPECT_FALSE(Claim());
    player.Until("Could not connect to the server", 1);
    EXPECT_TRUE(Sync().SuppressUpload);
}

class StallGuardTest : public CloudSaveScreenTest {
protected:
    void SetUp() override {
        Begin(CommitMode::TwoSteps);
        Cloud::Client().OperatorSet("config/cloud/stallStopMin", "2.5");
        PassSeconds(6);
        // Gives each test a save of this device in the cloud to start from.
        ASSERT_EQ(Upload(), Reason::None);
    }
};

TEST_F(StallGuardTest, AdoptsAVersionThatThisDeviceLeftBehind) {
    EarnGold(30);
    BreakWrite(Effect::Fail);
    // Lets the first swap pass and breaks the second. Together with the failed write this moves
    // the version in the cloud on without its data, and the device then finds a version ahead of
    // its own.
    Cloud::Faults().Add({.operation = "db.swap", .skip = 1});
    EXPECT_EQ(Upload(), Reason::WriteFailed);
    PassSeconds(50);
    EXPECT_EQ(Sync().LastFailReason, Reason::StaleSkipped);

    PassSeconds(30);
    // SetUp made version 1, the failed upload left 2 behind, and the save that brings the 30 gold
    // is 3.
    EXPECT_EQ(CloudVersion(), 3);
    EXPECT_EQ(CloudGold(), 30);
}

TEST_F(StallGuardTest, StopsTheGameWhenAnotherDevicesSaveStaysAhead) {
    OtherDeviceSaves(900);
    EXPECT_EQ(Upload(), Reason::StaleSkipped);
    // Well past the time after which the device adopted its own version in the test above. The
    // save of another device must be left alone.
    PassSeconds(110);
    EXPECT_EQ(CloudGold(), 900) << "no version of another device is adopted";
    EXPECT_FALSE(Sync().StallStopped());

    EXPECT_EQ(Upload(), Reason::StaleSkipped);
    PassSeconds(15);
    ASSERT_TRUE(Sync().StallStopped());
    EXPECT_EQ(Time::Scale(), 0);
    player.Run(1);
    Shot("cloud_stall");
    player.Tap(kConfirm);
    EXPECT_TRUE(Application::RestartRequested());
}

TEST_F(StallGuardTest, ANumberBeyondRangeSwitchesTheStopOff) {
    // The first text is too large for a double and the second spells infinity. Neither may be read
    // as a short limit, which would stop the game at once.
    for (const char* minutes : {"1e999", "Infinity"}) {
        Cloud::Client().OperatorSet("config/cloud/stallStopMin", minutes);
        OtherDeviceSaves(900);
        EXPECT_EQ(Upload(), Reason::StaleSkipped);
        PassSeconds(400);
        EXPECT_EQ(Upload(), Reason::StaleSkipped);
        // Together with the 400 before, 630 seconds, far more than the 2.5 minutes set in SetUp.
        PassSeconds(230);
        EXPECT_FALSE(Sync().StallStopped()) << minutes;
    }
}

using TicketAlertTest = CloudSaveScreenTest;

TEST_F(TicketAlertTest, ADamagedFileAtUploadCanBeLeftOnlyByRestoring) {
    Begin(CommitMode::Atomic);
    // Writes the ticket file, so that there is one on the disk to damage.
    Store().SaveAll();
    // Damaged on the disk after the upload's own save, which would mend a file damaged before it, as it is read.
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        if (operation == FileOperation::Read && Files::NameOf(path) == "ticketdic.json") {
            // Cuts the file down to half a JSON object just before it is read. The injector then
            // reports no error, so the read succeeds and returns the broken text.
            std::ofstream(path, std::ios::trunc) << "{\"1\":[";
        }
        return FileError::None;
    });
    EXPECT_EQ(Upload(), Reason::TicketCollapse);
    // Taken out at once, or it would damage the file again on later reads.
    Files::SetFaultInjector({});
    EXPECT_TRUE(Save().IsNull());

    player.Run(1);
    Shot("cloud_tickets");
    player.Tap("Open Discord");
    player.Run(1);
    // Neither the link button nor the back key may close the alert; restoring is the way out.
    player.Back();
    player.Run(1);
    Resize(720, 1600);
    Shot("cloud_tickets_portrait");
    player.Tap("Restore from Server");
    EXPECT_TRUE(Application::RestartRequested());
    // The mark is in the preferences because it has to survive the restart.
    EXPECT_EQ(Preferences::GetInt(SyncMarks::kForceRestore), 1);
}

TEST_F(TicketAlertTest, IsKeptForTheTitleWhenItCannotBeShown) {
    Utility::nowScene = SCENE::LOADING;
    CloudSyncManager::RaiseTicketAlert(CloudSyncManager::kTicketsDamagedAtLoad);
    // An alert raised during loading has no screen to appear on, so it is stored and not lost.
    EXPECT_EQ(Preferences::GetInt(CloudSyncManager::kParkedAlertKey), 2);

    Utility::nowScene = SCENE::INGAME;
    SpeakKorean();
    // Without this the alert would count as already shown in this run, and the second one could be
    // dropped.
    CloudSyncManager::ResetTicketAlertShown();
    CloudSyncManager::RaiseTicketAlert(CloudSyncManager::kTicketsDamagedAtLoad);
    player.Run(1);
    Shot("cloud_tickets_korean");
    EXPECT_TRUE(UiPlayer::Sees("저장 파일 손상이 감지되어"));
}

}  // namespace
}  // namespace vorlane
