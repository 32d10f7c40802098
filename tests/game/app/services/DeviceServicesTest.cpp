/*
 * Checks how the game deals with the device around it: reminders scheduled on leaving, the small
 * window, the memory watchdog and the limits on collector settings. The tests play the platform's
 * part by pausing the app, changing the window or the reported memory, and delivering remote
 * settings, then look at the state that the platform layer recorded. Much of that state is static,
 * so the order of steps matters, above all what happens before a service is started and what
 * after. Waits are given in frames where a reaction must be prompt and in seconds where a periodic
 * check is allowed.
 */
#include "base/RunState.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/GcTuning.h"
#include "game/app/services/LocalPushManager.h"
#include "game/app/services/MemoryGuard.h"
#include "game/app/services/PipBridge.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UiManager.h"
#include "platform/Files.h"
#include "platform/MemoryUsage.h"
#include "platform/SmallWindow.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/telemetry/CrashReporter.h"
#include "support/BattleTest.h"
#include "widgets/Panel.h"

namespace vorlane {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class RemindersTest : public GameTest {
protected:
    /// What is scheduled on leaving at that local time, as "day time title".
    std::vector<std::string> LeaveAt(DateTime local, int zoneHours) {
        clock.SetUtcOffset(TimeSpan::FromHours(zoneHours));
        clock.SetUtcNow(local.AddHours(-zoneHours).WithKind(DateTimeKind::Utc));
        LocalPushManager::Instance()->Init();
        App::SetPaused(true);

        std::vector<std::string> lines;
        for (const Notification& reminder : LocalNotifications::Scheduled()) {
            lines.push_back(reminder.fireTime.ToString("dd HH:mm ") + reminder.title);
        }
        return lines;
    }
};

TEST_F(RemindersTest, LeavingSchedulesOneForEachDateAndReturningCancelsThem) {
    // Thirty minutes of talent on top of the eight hours: full at 03:50, not at 03:20.
    std::int64_t spent = 0;
    ASSERT_EQ(GrowthPointSave::Invest(GrowthPointDefs::FindNode("rest_time"), 30, 1200, spent),
              GrowthPointSave::InvestResult::Ok);
    ASSERT_EQ(GrowthPointEffects::RestCapMinutes(), 510);
    // These 100 minutes are already used up when the player leaves. From 21:00 the remaining 510 -
    // 100 = 410 minutes end at 03:50; with the plain eight hours it would be 380 minutes and
    // 03:20.
    Account().pauseTime = 100;
    const DateTime saturdayNight(2025, 1, 18, 21);
    // The 19th and the 20th already have an Arena reminder at 20:00, so the daily one starts on
    // the 21st. The rest reminder has its own time and does not take a date away.
    EXPECT_THAT(LeaveAt(saturdayNight, 9),
                ElementsAre("19 20:00 Final day of the Arena season", "20 20:00 New Arena season has begun",
                            "19 03:50 Rest rewards are full!", "21 20:00 Your daily rewards await",
                            "22 20:00 Your daily rewards await", "23 20:00 Your daily rewards await",
                            "24 20:00 Your daily rewards await"));

    App::SetPaused(false);
    EXPECT_THAT(LocalNotifications::Scheduled(), IsEmpty());
}

TEST_F(RemindersTest, TheRaidTakesItsDateUnlessItOpensAtNight) {
    CrystalManager::CrystalEnabled = CrystalManager::OpenPushEnabled = true;
    const auto inSeoul = LeaveAt(DateTime(2025, 1, 15, 15), 9);
    EXPECT_THAT(inSeoul, Contains("15 20:00 The World Rift raid is open!"));
    // The raid reminder replaces the daily one at that hour; two at 20:00 would be one too many.
    EXPECT_THAT(inSeoul, Contains(StartsWith("15 20:00")).Times(1));

    // Returning clears the first schedule and lets the next call pause a running app again.
    App::SetPaused(false);
    EXPECT_THAT(LeaveAt(DateTime(2025, 1, 15, 15), -5), Contains(::testing::HasSubstr("raid")).Times(0));
}

class SmallWindowTest : public BattleTest {
protected:
    SmallWindowTest() {
        // Game data has to count as ready and the remote settings have to enable the window before
        // a test can ask for it.
        NetworkManager::Instance()->gameDataReady = true;
        FinishSetUp();
        PipBridge::OnChanged(Json::Object({{"enabled", true}, {"renderInterval", 3}}));
    }
};

/// The last run ended behind a loading screen, which blocks the small window.
struct LoadingLeftByTheLastRun {
    LoadingLeftByTheLastRun() {
        PipBridge::SetBlocked("loading", true);
        RunState::StartNewRun();
    }
};

// Bases are constructed in the order they are listed, so the block is set and the new run begun
// before the fixture sets up its battle. With the two swapped, the new run would start after that
// set-up and wipe it.
class SmallWindowAfterALoadingTest : private LoadingLeftByTheLastRun, public SmallWindowTest {};

TEST_F(SmallWindowAfterALoadingTest, ANewRunIsNotBlockedByWhatTheLastOneLeft) {
    ServerClock::Anchor(Clock::UnixMs(), "test");
    EXPECT_TRUE(PipBridge::RequestEnter());
}

TEST_F(SmallWindowTest, ShowsTheBattleAloneAndDoesNotCountAsRest) {
    ServerClock::Anchor(Clock::UnixMs(), "test");
    ASSERT_TRUE(PipBridge::RequestEnter());
    RunSeconds(0.6);
    // The settings ask for an interval of 3, yet the window draws at 2.
    EXPECT_EQ(App::DrawInterval(), 2);
    EXPECT_TRUE(Audio::IsPaused());
    EXPECT_THAT(UiRoot::All(), IsEmpty());

    // Half an hour goes by inside the window. Afterwards the rest period must start less than 2
    // seconds ago, so none of those 30 minutes is paid as rest.
    PassTime(TimeSpan::FromMinutes(30));
    RunSeconds(0.6);
    SmallWindow::Leave();
    RunSeconds(0.6);
    EXPECT_EQ(App::DrawInterval(), 1);
    EXPECT_FALSE(Audio::IsPaused());
    EXPECT_TRUE(InGameUi::Root->Get<UiRoot>()->Enabled());
    EXPECT_LT((ServerClock::LocalNow() - ServerClock::RestStart(DateTime(2025, 1, 1))).TotalSeconds(), 2);
}

TEST_F(SmallWindowTest, GoingHomeEntersItOnlyWhileNothingForbidsThat) {
    PipBridge::SetUserAuto(true);
    RunFrames();
    EXPECT_TRUE(SmallWindow::AutoEnter());
    PipBridge::SetBlocked("loading", true);
    // Blocking takes effect within the call, with no frame in between, whereas arming above was
    // given frames to happen.
    EXPECT_FALSE(SmallWindow::AutoEnter());
    EXPECT_FALSE(PipBridge::RequestEnter());

    // The call that arms the window fails while the block is lifted. Later frames must send it
    // again although nothing has changed on the game's side since.
    SmallWindow::Scripted().failCalls = true;
    PipBridge::SetBlocked("loading", false);
    RunFrames();
    SmallWindow::Scripted().failCalls = false;
    RunFrames();
    EXPECT_TRUE(SmallWindow::AutoEnter()) << "sent again after a failure";

    // Empty settings switch the feature off, button included, even though the player's own choice
    // is still on.
    PipBridge::OnChanged(Json());
    RunFrames();
    EXPECT_FALSE(SmallWindow::AutoEnter() || PipBridge::ButtonVisible());
}

TEST_F(SmallWindowTest, OpeningTheArcadeDisarmsGoingHomeAtOnce) {
    UIMiniGameHub::Instance = UIPopup::Create<UIMiniGameHub>(InGameUi::PopupLayer);
    RunSeconds(1);
    PipBridge::SetUserAuto(true);
    RunFrames();
    ASSERT_TRUE(SmallWindow::AutoEnter());

    UiManager::Instance->OpenPopup(UIMiniGameHub::Instance);
    // Two frames are far less than the second after which the regular check would notice the
    // popup, so opening it must itself trigger the update.
    RunFrames(2);
    EXPECT_FALSE(SmallWindow::AutoEnter()) << "well before the next second's check";
    UIMiniGameHub::Instance = nullptr;
}

using WatchdogTest = BareGameTest;

TEST_F(WatchdogTest, ReportsARunThatWasKilledInTheForeground) {
    // Stands for the file of the previous run and must exist before the watchdog starts, which
    // reads it. A state of "run" means that the run ended without pausing or quitting.
    Files::Write(MemoryGuard::SNAP_FILE, "state=run ver=1");
    FirebaseManager::MarkFirebaseReady();
    MemoryGuard::Bootstrap();
    RunFrames(2);
    ASSERT_EQ(CrashReporter::Reports().size(), 1);
    EXPECT_THAT(CrashReporter::Reports().front()["message"].AsText(), ::testing::EndsWith("state=run ver=1"));

    App::SetPaused(true);
    // Leaving the foreground rewrites the state, so a kill in the background is not taken for one
    // in the foreground.
    EXPECT_THAT(Files::Read(MemoryGuard::SNAP_FILE).value(), StartsWith("state=bg ver="));
    App::SetPaused(false);
    App::ShutdownForRestart();
    EXPECT_THAT(Files::Read(MemoryGuard::SNAP_FILE).value(), StartsWith("state=quit")) << "a restart is no kill";
}

TEST_F(WatchdogTest, UnloadsOnGrowthAtMostOnceAMinuteAndOnLowMemoryAtOnce) {
    MemoryGuard::Bootstrap();
    // The shift by 20 turns megabytes into the bytes that the override expects.
    const auto useFor = [](std::int64_t megabytes, double seconds) {
        MemoryUsage::residentOverride = megabytes << 20;
        RunSeconds(seconds);
    };
    useFor(400, 40);
    useFor(560, 10);
    // Memory grows by 160 MB twice, but both steps lie within 40 seconds, so the second falls
    // inside the minute in which no further unload for growth is allowed.
    useFor(720, 30);
    EXPECT_EQ(MemoryGuard::UnloadCount, 1);

    App::NotifyLowMemory();
    // Two warnings in a row are both counted but share one unload, which does not wait for the
    // minute to pass.
    App::NotifyLowMemory();
    RunFrames(2);
    EXPECT_EQ(MemoryGuard::UnloadCount, 2);
    EXPECT_EQ(MemoryGuard::LowMemoryCount, 2);
}

TEST(GcTuningTest, KeepsItsSettingsWithoutACollector) {
    // A slice of 50 ends up as 8, and so does the -3 below. The manual value arrives as text and
    // ends up as 12, while -5 is raised to 0.
    GcTuning::OnChanged(Json::Object({{"sliceMs", 50}, {"manualMs", "20"}}));
    EXPECT_EQ(GcTuning::SliceMs, 8);
    EXPECT_EQ(GcTuning::ManualMs, 12);
    GcTuning::OnChanged(Json::Object({{"sliceMs", -3}, {"manualMs", -5}}));
    EXPECT_EQ(GcTuning::SliceMs, 8);
    EXPECT_EQ(GcTuning::ManualMs, 0);
}

TEST(GcTuningTest, OnlyAFrameNearItsBudgetIsBusy) {
    // At 30 frames a second the budget is 33.3 ms: 31 ms is 93% of it and busy, 20 ms is 60% and
    // not. Without a target the budget is 16.7 ms, where 14 ms (84%) is busy and 13 ms (78%) is
    // not, so the threshold lies between those two.
    EXPECT_TRUE(GcTuning::FrameIsBusy(0.031, 30));
    EXPECT_FALSE(GcTuning::FrameIsBusy(0.020, 30));
    EXPECT_TRUE(GcTuning::FrameIsBusy(0.014, 0)) << "a sixtieth of a second without a target";
    EXPECT_FALSE(GcTuning::FrameIsBusy(0.013, -1));
}

}  // namespace

}  // namespace vorlane
