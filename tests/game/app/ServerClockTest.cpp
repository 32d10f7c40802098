/*
 * Checks what time the game believes in when the device's clock may be wrong. The tests drive a
 * scripted clock: they let time pass with AdvanceSeconds or shift the wall clock alone with
 * MoveDeviceClock, then compare ServerClock's answer to the millisecond. They begin with a device
 * that has just a stored trusted time, go on to anchors, probes and the pause and resume of the
 * app, and end with the rest mark and the reading kept by the main thread, both of which depend on
 * whether the clock is trusted.
 */
#include <future>

#include "base/ScopeGuard.h"
#include "engine/app/App.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/clock/ClockProber.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::Optional;

constexpr std::int64_t kHourMs = 3'600'000;

class ServerClockTest : public BareGameTest {
protected:
    /// Boots against the embedded backend and waits for the first anchor.
    static void BootOnline() {
        // A failed ASSERT_TRUE returns from this helper alone, so the calling test still runs on
        // after it.
        Cloud::Open();
        ServerClock::Boot();
        ASSERT_TRUE(RunUntil(ServerClock::Trusted, 1));
    }

    // The shift is added to the present reading, so calls accumulate: 30 hours forward and then 60
    // back leave the device 30 hours behind.
    void MoveDeviceClock(std::int64_t milliseconds) {
        clock.SetUtcNow(DateTime::FromUnixMs(Clock::UnixMs() + milliseconds));
    }

    // Read when the fixture is built, before a test moves the clock, so expected values can be
    // written as offsets from it.
    const std::int64_t start = Clock::UnixMs();
};

// The limit moves with the time that really passes: 10 seconds of running time plus a jump of 100
// hours give start + 12 h + 10,000 ms. The jump is cut to 12 hours, the 10 seconds are counted in
// full, and the answer still does not count as trusted.
TEST_F(ServerClockTest, WithoutAnAnchorTheDeviceIsHeldToTwelveHoursPastTheLastTrustedTime) {
    Preferences::SetString(ServerClock::PREF_LAST_TRUSTED, std::to_string(start));
    EXPECT_EQ(ServerClock::UtcNowMs(), start);

    clock.AdvanceSeconds(10);
    MoveDeviceClock(100 * kHourMs);
    EXPECT_EQ(ServerClock::UtcNowMs(), start + 12 * kHourMs + 10'000);
    EXPECT_FALSE(ServerClock::Trusted());
}

TEST_F(ServerClockTest, OnceAnchoredTheDeviceClockIsIgnored) {
    // The anchor lies 5,000 ms after start and one second passes, so the answer stays at start +
    // 6,000 whether the device is 30 hours ahead or 30 behind.
    ServerClock::Anchor(start + 5000, "test");
    clock.AdvanceSeconds(1);
    for (const std::int64_t shift : {30 * kHourMs, -60 * kHourMs}) {
        MoveDeviceClock(shift);
        EXPECT_EQ(ServerClock::UtcNowMs(), start + 6000);
    }
}

TEST_F(ServerClockTest, OnlyAFreshDatedAnswerGivesATime) {
    const auto answer = [](int status, std::map<std::string, std::string> headers) {
        // emplace does not replace an existing key, so the case that passes its own "date" of
        // "soon" keeps it.
        headers.emplace("date", "Wed, 15 Jan 2025 12:00:00 GMT");
        return HttpResponse{.status = status, .headers = headers};
    };
    // The header names the same instant as start but has whole seconds, so 500 ms are added for
    // the middle of that second, and half of the 300 ms passed as second argument: 500 + 150 =
    // 650. A 404 serves as well as a 200, because the date is all that is used.
    EXPECT_THAT(ClockProber::TimeOfAnswer(answer(404, {{"age", "0"}}), 300, 0), Optional(start + 650));
    // The third argument is a time the answer may not lag too far behind. The answer gives start +
    // 500, so start + 2,500 is exactly 2,000 ms later and still accepted, while one millisecond
    // more rejects it.
    EXPECT_THAT(ClockProber::TimeOfAnswer(answer(200, {}), 0, start + 2500), Optional(start + 500));
    EXPECT_EQ(ClockProber::TimeOfAnswer(answer(200, {}), 0, start + 2501), std::nullopt);
    // An age of 30 marks a cached answer whose date is old; the age of 0 above passed. An
    // unreadable date and a status of 0 give no time either.
    EXPECT_EQ(ClockProber::TimeOfAnswer(answer(200, {{"age", "30"}}), 0, 0), std::nullopt);
    EXPECT_EQ(ClockProber::TimeOfAnswer(answer(200, {{"date", "soon"}}), 0, 0), std::nullopt);
    EXPECT_EQ(ClockProber::TimeOfAnswer(answer(0, {}), 0, 0), std::nullopt);
}

TEST_F(ServerClockTest, TheFirstAnchorSyncsAndLaterOnesOnlyProbe) {
    int synced = 0;
    int probed = 0;
    const HandlerId onSync = ServerClock::Synced().Add([&synced] { ++synced; });
    const HandlerId onProbe = ServerClock::Probed().Add([&probed] { ++probed; });
    // The counts live only as long as this test.
    const ScopeGuard stopCounting([onSync, onProbe] {
        // Locals are destroyed in reverse order, so the guard removes both handlers before the
        // counters they refer to are gone.
        ServerClock::Synced().Remove(onSync);
        ServerClock::Probed().Remove(onProbe);
    });
    // One address fails, yet BootOnline still expects an anchor within a second, so a single
    // failing source must not hold the clock back.
    Cloud::Faults().Add({.operation = "http", .target = "/.json"});
    BootOnline();
    RunFrames();
    EXPECT_EQ(synced, 1);
    EXPECT_TRUE(Preferences::HasKey(ServerClock::PREF_LAST_TRUSTED));

    // Two requests in a row make one probe, and that one waits for the 20 second gap since the
    // last: the count is still 1 after 19 seconds and becomes 2 in the next 30. Synced stays at 1,
    // since the clock was already anchored.
    ServerClock::RequestProbe();
    ServerClock::RequestProbe();
    RunSeconds(19);
    EXPECT_EQ(probed, 1);
    RunSeconds(30);
    EXPECT_EQ(probed, 2);
    EXPECT_EQ(synced, 1);
}

TEST_F(ServerClockTest, ADeviceThatSleptOfflineIsBelievedUpToTwelveHoursAndNeverStored) {
    BootOnline();
    Cloud::Client().SetOffline(true);
    const std::int64_t before = ServerClock::UtcNowMs();
    App::SetPaused(true);
    // The shift falls between pause and resume, where the device's clock is the one witness of how
    // long the game slept. It is taken as 3 hours of sleep, but the clock loses its trust, so the
    // rest mark may not be moved back.
    MoveDeviceClock(3 * kHourMs);
    App::SetPaused(false);
    EXPECT_EQ(ServerClock::UtcNowMs(), before + 3 * kHourMs);
    EXPECT_FALSE(ServerClock::ResetRestSettled(ServerClock::LocalNow()));

    // The shifts now add up to 23 hours, of which 12 are believed. Persist must leave the stored
    // time at the reading from before the pause; otherwise each offline sleep could push the
    // stored time further ahead.
    MoveDeviceClock(20 * kHourMs);
    EXPECT_EQ(ServerClock::UtcNowMs(), before + 12 * kHourMs);
    ServerClock::Persist(false);
    EXPECT_EQ(Preferences::GetString(ServerClock::PREF_LAST_TRUSTED), std::to_string(before));
}

TEST_F(ServerClockTest, AFailedProbeIsRetriedAfterAMinute) {
    Cloud::Open();
    // The four faults use up the probe at the start and the one at about 20 seconds. The retry is
    // due a minute after the second failure, at about 80 seconds: not yet at 79, but within the 3
    // seconds that follow.
    Cloud::Faults().Add({.operation = "http", .times = 4});
    ServerClock::Boot();
    // The connection asks for a second probe, after the 20 second gap.
    EXPECT_FALSE(RunUntil(ServerClock::Trusted, 79));
    EXPECT_TRUE(RunUntil(ServerClock::Trusted, 3));
}

TEST_F(ServerClockTest, RestWaitsForTheResumeSyncAndSurvivesAGoodsRenewalMeanwhile) {
    LoadAccount();
    BootOnline();
    Utility::nowScene = SCENE::INGAME;
    const Ref<UIRestReward> popup = UIRestReward::Instance = Spawn<UIRestReward>();
    App::SetPaused(true);
    PassTime(TimeSpan(1, 0, 0));
    // The replies are lost rather than refused, so the resume sync has to wait for its time to run
    // out, which happens between 7 and 8.5 seconds after the resume.
    Cloud::Faults().Add({.operation = "http", .effect = CloudFault::Effect::LoseReply, .times = 2});
    App::SetPaused(false);

    RunSeconds(7);
    // The goods renewal falls inside that wait. It must not settle the rest, or the hour away
    // would be lost; once the wait ends the popup counts all 60 minutes.
    Store().RenewalGoods();
    EXPECT_EQ(popup->totalMin, 0);
    RunSeconds(1.5);
    EXPECT_EQ(popup->totalMin, 60);
}

TEST_F(ServerClockTest, TheRestMarkOnlyMovesBackOnceTrusted) {
    const DateTime now = ServerClock::LocalNow();
    const DateTime earlier = now.AddHours(-1);
    // While the clock is untrusted the mark can move forward but not back: marking an earlier time
    // changes nothing, and RestStart gives the later of its argument and the mark, here now.
    ServerClock::MarkRestSettled(now);
    ServerClock::MarkRestSettled(earlier);
    EXPECT_FALSE(ServerClock::ResetRestSettled(earlier));
    EXPECT_EQ(ServerClock::RestStart(earlier), now);

    ServerClock::Anchor(start, "test");
    // With an anchor the reset is allowed and puts the mark an hour back. Asked about two hours
    // ago, RestStart then answers with the mark, one hour ago.
    EXPECT_TRUE(ServerClock::ResetRestSettled(earlier));
    EXPECT_EQ(ServerClock::RestStart(now.AddHours(-2)), earlier);
}

/// The main thread keeps its reading until what it rests on moves; another thread reads afresh each time.
TEST_F(ServerClockTest, AKeptReadingFollowsEveryChangeOfWhatItRestsOn) {
    // std::launch::async forces a new thread; a deferred call would run on the main thread inside
    // get() and compare the kept reading with itself.
    const auto fresh = [] {
        return std::async(std::launch::async,
                          [] {
                              bool trusted = false;
                              const std::int64_t now = ServerClock::Snapshot(trusted);
                              return std::pair(now, trusted);
                          })
            .get();
    };
    const auto kept = [] {
        bool trusted = false;
        const std::int64_t now = ServerClock::Snapshot(trusted);
        return std::pair(now, trusted);
    };
    // The stored time is written before Boot, so the rows below start from an unanchored clock
    // that has a last trusted time.
    Preferences::SetString(ServerClock::PREF_LAST_TRUSTED, std::to_string(start));
    ServerClock::Boot();
    // Each change, and whether it moves the answer.
    const struct {
        // The rows build on one another and must stay in this order: "ahead, unanchored" needs the
        // state before the first anchor, and "far ahead after the background" needs the pause just
        // before it. The same kind of shift moves nothing while the anchor holds.
        const char* change;
        std::function<void()> make;
        bool moves;
    } changes[] = {
        {"nothing", [] {}, false},
        {"the device's clock ahead, unanchored", [this] { MoveDeviceClock(100 * kHourMs); }, true},
        {"time passes", [this] { clock.AdvanceSeconds(1.5); }, true},
        {"a frame", [] { RunFrames(1); }, true},
        {"an anchor", [this] { ServerClock::Anchor(start + kHourMs, "test"); }, true},
        {"the device's clock behind the anchor", [this] { MoveDeviceClock(-5 * kHourMs); }, false},
        {"time passes, anchored", [this] { clock.AdvanceSeconds(0.25); }, true},
        {"the background and back",
         [] {
             // No time passes between the two calls, so neither the time nor the trusted flag may
             // change.
             App::SetPaused(true);
             App::SetPaused(false);
         },
         false},
        {"the device's clock far ahead after the background", [this] { MoveDeviceClock(30 * kHourMs); }, true},
        {"a new anchor", [this] { ServerClock::Anchor(start + 2 * kHourMs, "test"); }, true},
        {"the clock forgotten and booted again",
         [] {
             ServerClock::Forget();
             ServerClock::Boot();
         },
         true},
        {"the device's clock set back", [this] { clock.SetUtcNow(DateTime::FromUnixMs(start - kHourMs)); }, true},
    };
    std::pair<std::int64_t, bool> last = kept();
    for (const auto& [change, make, moves] : changes) {
        make();
        // The main thread reads first, so an outdated kept value would show against the fresh one.
        // The second kept() checks that the other thread's reading has not disturbed it.
        const auto now = kept();
        EXPECT_EQ(now, fresh()) << change;
        EXPECT_EQ(kept(), now) << change;
        EXPECT_EQ(now != last, moves) << change;
        last = now;
    }
}

}  // namespace
}  // namespace vorlane
