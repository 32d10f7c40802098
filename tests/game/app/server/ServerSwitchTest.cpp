/*
 * Checks the move of a device from one server to the other: create the character, save to the
 * cloud, wipe the local files, activate the new server and restart. A journal in the preferences
 * records how far the move has come, so a start after an interruption knows whether to finish the
 * wipe or drop the move. The tests go through the picker or call ServerSwitch directly, make
 * single steps fail with cloud or file faults, and compare what is left on the device.
 */
#include <fstream>
#include <iterator>

#include "base/Format.h"
#include "base/Strings.h"
#include "game/app/server/ServerSwitch.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/PrologueVideoPlayer.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/TitleTest.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;

class ServerSwitchTest : public TitleTest {
protected:
    ServerSwitchTest() {
        Store().SetNickname("Aldric");
        Store().SaveAll();
    }

    /// Gives the failure's message, if there is one.
    static std::string Begin(int target, const std::function<void()>& meanwhile = {}) {
        // Shared with the callback, which could still be called after this helper has stopped
        // waiting at 40 seconds.
        const auto failure = std::make_shared<std::string>();
        ServerSwitch::Begin(target, false, true, [failure](const std::string& message) { *failure = message; });
        RunSeconds(1);
        // Runs one second into the move, while it still waits for the cloud if a fault delays it.
        if (meanwhile) meanwhile();
        RunUntil([] { return !ServerSwitch::Running; }, 40);
        return *failure;
    }

    // The state before a move: server 1 active, local saves present, no journal and no restart
    // asked for. A journal left behind would be acted on at the next start.
    static void ExpectNothingChanged() {
        EXPECT_EQ(ServerContext::ServerId(), ServerContext::S1);
        EXPECT_FALSE(Files::List("", "*.json").empty());
        EXPECT_FALSE(Preferences::HasKey(ServerSwitch::JOURNAL));
        EXPECT_FALSE(ServerSwitch::Running);
        EXPECT_FALSE(Application::RestartRequested());
    }

    std::string uid = OpenTitleAsGuest();
};

TEST_F(ServerSwitchTest, ThePickerMovesToANewCharacterAndKeepsTheDevicesSettings) {
    Preferences::SetInt(LoginKeys::kTermsAgreed, 1);
    Preferences::SetInt(PrologueVideoPlayer::KEY_PLAYED, 1);
    player.Tap("Server 1 · Select Server");
    player.Until("No character", 2);
    Shot("server_select");
    player.Tap("Row1/EnterBtn");
    player.Tap("Window/LeftBtn");
    ASSERT_TRUE(RunUntil(Application::RestartRequested));

    EXPECT_EQ(ServerContext::ServerId(), ServerContext::S2);
    EXPECT_TRUE(Files::List("", "*.json").empty());
    // The local files are gone by now, so the old character must already be in the cloud.
    EXPECT_TRUE(Cloud::Client().OperatorGet("saves/" + uid).IsObject());
    EXPECT_EQ(Preferences::GetString(LoginKeys::kGuid), uid);
    // The sign-in and the agreed terms belong to the device and survive the wipe; the mark of the
    // watched prologue belongs to the character, so the new one sees it again.
    EXPECT_EQ(Preferences::GetInt(LoginKeys::kTermsAgreed), 1);
    EXPECT_FALSE(Preferences::HasKey(PrologueVideoPlayer::KEY_PLAYED));
}

TEST_F(ServerSwitchTest, AClosedServerIsOfferedOnlyToTesters) {
    Cloud::Client().OperatorSet("config/servers/s2/open", false);
    // The title is opened anew after each change so that it decides again whether to offer the
    // choice of server. The qa entry lets this uid in although the server stays closed.
    OpenTitle();
    EXPECT_FALSE(UiPlayer::Sees("Select Server"));

    Cloud::Client().OperatorSet("config/servers/s2/qa/" + uid, true);
    OpenTitle();
    player.Tap("ServerBtn");
    player.Until("Testing", 2);
    player.Back();
    player.Run(0.5);
    EXPECT_FALSE(UiPlayer::Sees("Testing")) << "the back key closes the list";
    EXPECT_FALSE(UiPlayer::Sees("Quit Game")) << "and does nothing more";
}

TEST_F(ServerSwitchTest, TheListSummarisesEachCharacterAndSaysWhyAServerCannotBeEntered) {
    Application::SetVersionForTest("1.9.5");
    // The text "TRUE" counts as open, as a boolean true would.
    Cloud::Client().OperatorSet("config/servers/s2/open", "TRUE");
    // Versions compare number by number: 1.9.5 is older than 1.10 because 9 < 10, though as text
    // it would sort after it.
    Cloud::Client().OperatorSet("config/servers/s2/minVersion", "1.10");
    OpenTitle();
    const std::int64_t savedAt = DateTime(2026, 3, 4, 9, 30).ToUnixMs();
    Cloud::Client().OperatorSet("saves/" + uid + "/summary", R"({"nick":"Aldric","level":1234,"power":1500})");
    Cloud::Client().OperatorSet("saves/" + uid + "/ts", savedAt);

    player.Tap("ServerBtn");
    player.Until("Update needed", 2);
    // The time is stored in UTC and shown in the device's local time. The level 1234 appears as
    // 1,234 and the power 1500 as 1K 500.
    const std::string moment = DateTime::FromUnixMs(savedAt).ToLocalTime().ToString("MM-dd HH:mm");
    EXPECT_TRUE(UiPlayer::Sees("Aldric · Lv.1,234 · Power 1K 500 · Last saved " + moment));
    player.Tap("Update needed");
    player.Run(0.5);
    EXPECT_FALSE(UiPlayer::Sees("Start a new character")) << "the reason stands on a button that does nothing";

    // A version that the server lets in, and a character on server 2 that the operators have suspended.
    Cloud::Client().OperatorSet("config/servers/s2/minVersion", "1.9.5");
    Cloud::Client().OperatorSet("characters/" + uid + "_s2/state", "banned");
    player.Tap("Close");
    player.Tap("ServerBtn");
    player.Until("Suspended", 2);
}

TEST_F(ServerSwitchTest, EveryFailureLeavesTheDeviceAsItWas) {
    EXPECT_EQ(Begin(3), "bad target");
    EXPECT_THAT(Begin(1), HasSubstr("already on this server"));

    Cloud::Faults().Add({.operation = "call", .effect = CloudFault::Effect::LoseRequest});
    EXPECT_THAT(Begin(2), HasSubstr("Could not create"));
    ExpectNothingChanged();

    // kAlways makes the retries fail too. The save comes before the wipe, so a move that cannot
    // save ends with the device untouched.
    Cloud::Faults().Add({.operation = "db.", .target = "saves", .times = CloudFault::kAlways});
    Cloud::Faults().Add({.operation = "db.update", .times = CloudFault::kAlways});
    EXPECT_THAT(Begin(2), HasSubstr("Could not save"));
    ExpectNothingChanged();
}

TEST_F(ServerSwitchTest, AChangeOfSessionDuringTheCreationStopsTheMove) {
    // The creation takes 5 seconds and the generation changes after 1, so the answer arrives for a
    // session that no longer holds and must be dropped.
    Cloud::Faults().Add({.operation = "call", .effect = CloudFault::Effect::Delay, .seconds = 5});
    EXPECT_THAT(Begin(2, ServerContext::BumpGeneration), HasSubstr("Account state changed"));
    ExpectNothingChanged();
}

TEST_F(ServerSwitchTest, OnlyAnInterruptedWipeIsCompleted) {
    // The fields after the uid are the old server, the new server and the phase. Phases 1 and 2
    // come before the wipe and 9 is unknown; the last two have a server that is no number and too
    // few fields. Each is dropped along with its journal, and nothing else changes.
    for (const char* journal : {"|1|2|1|0|1", "|1|2|2|0|1", "|1|2|9|0|1", "|x|2|3|0|1", "|1"}) {
        Preferences::SetString(ServerSwitch::JOURNAL, uid + journal);
        ServerSwitch::ResumeIfNeeded();
        ExpectNothingChanged();
    }

    // Phase 3 means the wipe had begun, so the local files may be incomplete and the move is
    // finished. The two trailing fields may be absent. No restart is needed, as this happens while
    // the game starts.
    Preferences::SetString(ServerSwitch::JOURNAL, uid + "|1|2|3");
    ServerSwitch::ResumeIfNeeded();
    EXPECT_EQ(ServerContext::ServerId(), ServerContext::S2);
    EXPECT_TRUE(Files::List("", "*.json").empty());
    EXPECT_FALSE(Preferences::HasKey(ServerSwitch::JOURNAL));
    EXPECT_FALSE(Application::RestartRequested());
}

TEST_F(ServerSwitchTest, AMoveStoppedAnywhereInTheWipeStartsSignedIn) {
    // What the device would start with, were the game killed at any file operation of the move.
    std::vector<std::string> signedOutAt;
    Files::SetFaultInjector([&](FileOperation, const std::string& path) {
        // Read with ifstream, not through Files, so that the check does not set off the injector
        // again. It sees what is on the disk at that moment, as a start after a kill would. An
        // empty result is skipped, and None lets the operation go ahead.
        std::ifstream file(DataFolder::Path() + "/preferences.dat");
        const std::string stored{std::istreambuf_iterator<char>(file), {}};
        if (!stored.empty() && !Contains(stored, Format("\"{0}\"", LoginKeys::kGuid))) signedOutAt.push_back(path);
        return FileError::None;
    });
    EXPECT_EQ(Begin(2), "");
    // The injector refers to signedOutAt, so it must be removed before that list goes out of
    // scope.
    Files::SetFaultInjector({});
    EXPECT_EQ(ServerContext::ServerId(), ServerContext::S2);
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(signedOutAt.empty()) << "signed out before " << signedOutAt.front();
}

TEST_F(ServerSwitchTest, FilesThatCannotBeDeletedHoldTheActivationBack) {
    Files::SetFaultInjector([](FileOperation operation, const std::string&) {
        return operation == FileOperation::Delete ? FileError::AccessDenied : FileError::None;
    });
    Begin(2);
    EXPECT_EQ(ServerContext::ServerId(), ServerContext::S1);
    // Field 3 is the phase. It stays at 3 with server 1 still active, so the restart finds an
    // unfinished wipe and tries again, instead of starting the new character among the old one's
    // files.
    EXPECT_EQ(Split(Preferences::GetString(ServerSwitch::JOURNAL), '|').at(3), "3");
    EXPECT_TRUE(Application::RestartRequested());
}

}  // namespace
}  // namespace vorlane
