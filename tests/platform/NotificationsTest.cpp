/*
 * Checks that local notifications show once they are due, on a registered channel and with
 * permission, and that pushed messages reach their handlers through subscribed topics. The fixture
 * gives the clock its offset and registers one channel; the tests then advance the clock or run
 * frames, and look at what was shown or heard.
 */
#include "base/ScopeGuard.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/PushMessaging.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

class NotificationsTest : public EngineTest {
protected:
    NotificationsTest() {
        // With an offset of nine hours, mixing up local time and UTC would move the firing far
        // outside the hours that the tests wait.
        clock.SetUtcOffset(TimeSpan(9, 0, 0));
        LocalNotifications::RegisterChannel({.id = "reminder"});
    }

    static bool ScheduleIn(double hours, const std::string& title, const std::string& channel = "reminder") {
        return LocalNotifications::Schedule(
            {.channelId = channel, .title = title, .fireTime = Clock::Now().AddHours(hours)});
    }

    static std::string ShownTitles() {
        std::string titles;
        for (const Notification& notification : LocalNotifications::Shown()) titles += notification.title + " ";
        return titles;
    }
};

TEST_F(NotificationsTest, FireByLocalTimeWhileThePlayerIsAway) {
    // Scheduled out of order, so that the titles shown prove the order of firing.
    ScheduleIn(2, "second");
    ScheduleIn(1, "first");
    ScheduleIn(4, "cancelled");
    EXPECT_FALSE(ScheduleIn(1, "no channel", "unknown"));

    clock.Advance(TimeSpan(3, 0, 0));
    // Three hours in, the notifications due after one and two hours have fired. Only the one due
    // after four is left to cancel, so the clock's move on to six hours adds no title.
    LocalNotifications::CancelAll();
    clock.Advance(TimeSpan(3, 0, 0));
    EXPECT_EQ(ShownTitles(), "first second ");
}

TEST_F(NotificationsTest, NothingShowsWithoutPermission) {
    LocalNotifications::SetPermission(false);
    ScheduleIn(0, "dropped");
    LocalNotifications::RequestPermission();
    RunFrames();
    ScheduleIn(0, "shown");
    EXPECT_EQ(ShownTitles(), "shown ");
}

TEST_F(NotificationsTest, PushesReachOnlyTheTopicsOfTheCurrentToken) {
    std::vector<std::string> tokens;
    int messages = 0;
    // The handlers capture locals by reference, so they must be off the lists before those locals
    // go.
    const HandlerId onToken =
        PushMessaging::TokenReceived().Add([&](const std::string& token) { tokens.push_back(token); });
    const HandlerId onMessage = PushMessaging::MessageReceived().Add([&](const PushMessage&) { ++messages; });
    // The lists live only as long as this test.
    const ScopeGuard stopListening([onToken, onMessage] {
        PushMessaging::TokenReceived().Remove(onToken);
        PushMessaging::MessageReceived().Remove(onMessage);
    });
    PushMessaging::SetTokenRegistration(true);
    PushMessaging::Subscribe("all");
    RunFrames();

    PushMessaging::Scripted().failTopicChanges = true;
    PushMessaging::Subscribe("srv_2", [](bool succeeded) { EXPECT_FALSE(succeeded); });
    RunFrames();
    for (const char* topic : {"all", "srv_2"}) PushMessaging::Deliver(topic, {});
    PushMessaging::DeleteToken();
    PushMessaging::Deliver("all", {});
    RunFrames();

    // The refused subscription leaves srv_2 without a listener, and the delivery after the token's
    // deletion reaches none either: of three deliveries, one counts.
    EXPECT_EQ(messages, 1);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_NE(tokens[0], tokens[1]);
}

}  // namespace
}  // namespace vorlane
