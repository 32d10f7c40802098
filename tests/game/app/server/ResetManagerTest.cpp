/*
 * Checks the one-time wipe that follows when the operators raise the reset epoch. Each test starts
 * with a save on the device and in the cloud and an epoch of 3 that the device has not applied.
 * Check runs the reset, and the tests then compare three things: the local save, the cloud save
 * and the epoch recorded for the character. A recorded epoch means the matter is closed, while 0
 * means the next check tries again.
 */
#include "game/app/server/ResetManager.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

/// A player from before the launch, with a save on the device and in the cloud, and a reset that is due.
class ResetManagerTest : public GameTest {
protected:
    ResetManagerTest() {
        // uid is a member initialiser, so the guest is already signed in when this body runs. The
        // upload gets a second to finish before the epoch is set, so the cloud save belongs to the
        // time before the reset.
        Preferences::SetString(LoginKeys::kGuid, uid);
        Store().SetNickname("Aldric");
        Store().SaveAll();
        CloudSyncManager::Instance()->UploadToCloud();
        RunSeconds(1);
        Cloud::Client().OperatorSet("reset_epoch", "3");
    }

    static void Check() {
        int completions = 0;
        ResetManager::CheckAndApplyReset([&] { ++completions; });
        // Running past the read timeout lets a check with a lost or late answer end as well. It
        // must then have called back exactly once and left uploads allowed.
        RunSeconds(ResetManager::READ_TIMEOUT_SEC + 3);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(CloudSyncManager::Instance()->SuppressUpload);
    }

    // The key contains the character's id, so another account or server has its own record, and
    // reads 0 until one is written.
    static int AppliedEpoch() { return Preferences::GetInt("Local_ResetEpoch_" + ServerContext::Cid()); }
    static bool HasLocalSave() { return !Files::List("", "*.json").empty(); }
    bool HasCloudSave() const { return !Cloud::Client().OperatorGet("saves/" + uid + "/sver").IsNull(); }

    std::string uid = SignInAsGuest();
};

TEST_F(ResetManagerTest, WipesOnceAndKeepsTheSignIn) {
    ASSERT_TRUE(HasCloudSave());
    Check();
    EXPECT_FALSE(HasCloudSave());
    EXPECT_FALSE(HasLocalSave());
    EXPECT_EQ(AppliedEpoch(), 3);
    EXPECT_EQ(Preferences::GetString(LoginKeys::kGuid), uid);

    // A file made after the wipe shows that the second check does nothing: 3 is already recorded.
    ASSERT_TRUE(Files::Write("new_character.json", "{}"));
    Check();
    EXPECT_TRUE(HasLocalSave());
}

TEST_F(ResetManagerTest, WhatFailsWipesNothingAndIsTriedAgain) {
    // One fault for each step in turn: reading the epoch, reading the save's own epoch (11 seconds
    // late, which counts as failed), archiving the save, and deleting it. The local save may go
    // only after all of them succeed.
    const CloudFault faults[] = {
        {.operation = "db.", .target = "reset_epoch"},
        {.operation = "db.", .target = "resetEpoch", .effect = CloudFault::Effect::Delay, .seconds = 11},
        {.operation = "db.", .target = "archive"},
        {.operation = "db.set", .target = "saves/" + uid},
    };
    // The rounds share one account. Each must leave both saves and a record of 0, or the next
    // would have nothing left to try.
    for (const CloudFault& fault : faults) {
        SCOPED_TRACE(fault.target);
        Cloud::Faults().Add(fault);
        Check();
        ASSERT_TRUE(HasCloudSave());
        EXPECT_TRUE(HasLocalSave());
        EXPECT_EQ(AppliedEpoch(), 0);
    }
}

TEST_F(ResetManagerTest, ADeleteThatFailsKeepsUploadsRefusedIfTheyWere) {
    // As after a ticket file that could not be read at the start, whose zeros must not reach the cloud.
    CloudSyncManager::Instance()->SuppressUpload = true;
    Cloud::Faults().Add({.operation = "db.set", .target = "saves/" + uid});
    // Check cannot be used here, as it expects uploads to be allowed afterwards. The reset must
    // put back the value it found, not simply false. The empty callback is accepted.
    ResetManager::CheckAndApplyReset({});
    RunSeconds(ResetManager::READ_TIMEOUT_SEC + 3);
    EXPECT_TRUE(CloudSyncManager::Instance()->SuppressUpload);
    EXPECT_TRUE(HasCloudSave());
    EXPECT_EQ(AppliedEpoch(), 0);
}

TEST_F(ResetManagerTest, AnAccountOfUnknownAgeIsLeftAloneAndAskedAgain) {
    // As after a sign-in whose answer did not tell when the account was made.
    const_cast<CloudUser&>(*AuthHelper::SafeCurrentUser()).createdAtMs = 0;
    // Recording the epoch here would close the matter for an account that may still need the wipe,
    // so the record stays at 0.
    Check();
    EXPECT_TRUE(HasCloudSave());
    EXPECT_TRUE(HasLocalSave());
    EXPECT_EQ(AppliedEpoch(), 0);
}

TEST_F(ResetManagerTest, ASaveOfTheNewEpochIsKept) {
    // The save already carries epoch 3, so it was made after the reset: it is kept and the epoch
    // recorded.
    Cloud::Client().OperatorSet("saves/" + uid + "/resetEpoch", 3);
    Check();
    EXPECT_TRUE(HasCloudSave());
    EXPECT_EQ(AppliedEpoch(), 3);
}

TEST_F(ResetManagerTest, ACharacterRestoredFromTheNewEpochKeepsItWhenTheCheckCouldNotRun) {
    // Another device went through the reset and saved; this one cannot read the epoch at its sign-in.
    Cloud::Client().OperatorSet("saves/" + uid + "/resetEpoch", 3);
    Cloud::Faults().Add({.operation = "db.", .target = "reset_epoch"});
    Check();
    ASSERT_EQ(AppliedEpoch(), 0);

    CloudSyncManager& cloud = *CloudSyncManager::Instance();
    // Forces the cloud save onto the device, which brings the save's epoch of 3 along although the
    // check has recorded nothing.
    cloud.MarkForceRestoreNextLogin();
    std::optional<CloudSyncResult> restored;
    cloud.DownloadAndRestore([&restored](CloudSyncResult result) { restored = result; });
    RunUntil([&restored] { return restored.has_value(); }, 30);
    ASSERT_EQ(restored, CloudSyncResult::Restored);

    Store().SetNickname("Brenna");
    cloud.MarkMeaningfulProgress();
    cloud.UploadToCloud();
    RunSeconds(2);
    // The upload must carry the 3 on. Without it the next check would take the new save for one
    // from before the reset and wipe Brenna's progress.
    EXPECT_EQ(Cloud::Client().OperatorGet("saves/" + uid + "/resetEpoch").AsInt64(), 3);

    Check();
    EXPECT_TRUE(HasCloudSave());
    EXPECT_TRUE(HasLocalSave());
    EXPECT_EQ(Account().NickName, "Brenna");
    EXPECT_EQ(AppliedEpoch(), 3);
}

TEST_F(ResetManagerTest, Server2AndYoungerAccountsOnlyRecordTheEpoch) {
    ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    Check();
    EXPECT_EQ(AppliedEpoch(), 3);

    // Moves the clock to the launch, so the second guest's account is not older than it. That
    // account has a record of its own, which starts at 0 and is set to 3 without a wipe.
    clock.Advance(DateTime::FromUnixMs(ResetManager::LAUNCH_MS) - Clock::UtcNow());
    Cloud::Auth().SignOut();
    SignInAsGuest();
    Check();
    EXPECT_EQ(AppliedEpoch(), 3);
    EXPECT_TRUE(HasLocalSave());
}

}  // namespace
}  // namespace vorlane
