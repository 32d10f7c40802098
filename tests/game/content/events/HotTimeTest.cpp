#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/Time.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/events/HotTimeEventSlot.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

/// A player in battle past the new player's quiet minutes, the daily windows at 12:00 to 14:00 and 20:00 to 22:00.
class HotTimeTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        NewbieQuiet::Enabled = false;
        HotTimeAutoGrant::Enabled = true;
        HotTimeExtra::Apply(Json());
    }

    /// Moves the clock on to the next time of day at hour:minute, and takes the day's claim lists afresh.
    void At(int hour, int minute) {
        const DateTime now = ServerClock::LocalNow();
        DateTime target = now.Date() + TimeSpan::FromMinutes(hour * 60 + minute);
        if (target <= now) target = target.AddDays(1);
        PassTime(target - now);
        player.Run(0.5);
        // What a new day opens by itself, such as the first days' gift, is not the test's business.
        UiManager::Instance->CloseAllPopup();
        player.Run(0.5);
        Account().AMTimeEventReward.assign(3, 0);
        Account().PMTimeEventReward.assign(3, 0);
    }

    /// Posts the node as an operator and lets the game read it.
    void Configure(const std::string& json) {
        Cloud::Client().OperatorSet(HotTimeExtra::FB_PATH, Json::Parse(json).value());
        HotTimeExtra::Refresh();
        Cloud::Client().Settle();
        player.Run(0.1);
    }

    void OpenHub() {
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        UiManager::Instance->OpenPopup(UIEvent::Instance);
        player.Run(0.5);
        UIEvent::Instance->ShowTopTab(AttendanceTabType::HotTime);
    }

    static HotTimeEventSlot& Row(int index) { return *UIEvent::Instance->hotTimeSlotList.at(index); }
    static HotTimeRewardItemSlot& Cell(int row, int slot) { return *Row(row).RewardItem.at(slot); }
    static bool Shown(const Ref<Node>& node) { return node && node->ActiveSelf(); }
};

TEST_F(HotTimeTest, TheEndMinuteStillOpensTheRowButNotTheAutomaticGrant) {
    At(14, 0);
    OpenHub();
    EXPECT_TRUE(Row(0).isHotTime) << "14:00 is the row's last minute";
    EXPECT_FALSE(Shown(Row(0).slotLockObj));
    EXPECT_TRUE(Shown(Row(1).slotLockObj));
    EXPECT_EQ(HotTimeAutoGrant::CurrentTimeType(), -1);
    EXPECT_FALSE(HotTimeAutoGrant::RewardClaimable());
    // Each reward is numbered apart from its word, as the player reads it.
    EXPECT_EQ(Cell(1, 2).slotTitle->PlainText(), "Reward 3");
    Shot("event-hottime");
}

TEST_F(HotTimeTest, ARowLeftOpenFollowsTheClockAndATapAfterTheEndPaysNothing) {
    At(13, 59);
    OpenHub();
    ASSERT_TRUE(Row(0).isHotTime);
    // Left open over the end: the lock comes back within a second, and a tap is refused by the clock at the tap.
    PassTime(TimeSpan::FromMinutes(2));
    const std::int64_t dia = Account().Dia;
    Cell(0, 0).OnClickSlot();
    EXPECT_EQ(Account().Dia, dia);
    EXPECT_EQ(Account().AMTimeEventReward.at(0), 0);
    player.Run(1.2);
    EXPECT_TRUE(Shown(Row(0).slotLockObj));

    // And a window that starts while the hub is open unlocks without reopening it.
    PassTime(TimeSpan::FromMinutes(5 * 60 + 59));
    player.Run(1.2);
    EXPECT_TRUE(Row(1).isHotTime);
    EXPECT_FALSE(Shown(Row(1).slotLockObj));
    Cell(1, 2).OnClickSlot();
    player.Run(0.2);
    EXPECT_EQ(Account().PMTimeEventReward.at(2), 1);
    EXPECT_GT(Account().Dia, dia) << "the evening's third reward pays its diamonds";
    EXPECT_TRUE(Shown(Cell(1, 2).checkMark));
    EXPECT_TRUE(Shown(UIEvent::Instance->hotTimeNotiImg)) << "two rewards are left";
    UiManager::Instance->ClosePopup(UIItemResultPopup::Instance);
    player.Run(0.3);
    Cell(1, 2).OnClickSlot();
    EXPECT_EQ(Account().PMTimeEventReward.at(2), 1) << "a taken reward pays once";
}

TEST_F(HotTimeTest, ATapOnARewardsIconClaimsItsCard) {
    HotTimeAutoGrant::Enabled = false;
    At(12, 30);
    OpenHub();
    player.Run(0.5);
    ASSERT_TRUE(Row(0).isHotTime);
    // The centre of the card is its reward's icon: the tap that lands there is the card's, as on the attendance's.
    const Ref<Node> card = Cell(0, 1).node;
    EXPECT_FALSE(UiPlayer::IsTargetCovered(card->Path()));
    player.TapAt(UiPlayer::PixelOf(card->Position().XY()));
    player.Run(0.3);
    EXPECT_EQ(Account().AMTimeEventReward.at(1), 1);
    EXPECT_TRUE(Shown(Cell(0, 1).checkMark));
}

TEST_F(HotTimeTest, TheAutomaticGrantPaysWhatIsLeftInOneResultOnceTheScreenIsFree) {
    At(12, 30);
    OpenHub();
    Cell(0, 0).OnClickSlot();
    Cell(0, 1).OnClickSlot();
    player.Run(0.2);
    UiManager::Instance->ClosePopup(UIItemResultPopup::Instance);
    player.Run(0.2);
    HotTimeAutoGrant::Tick();
    EXPECT_EQ(Account().AMTimeEventReward.at(2), 0) << "nothing is granted while a full-screen popup is open";

    Account().IsAttendance = true;
    UIAttendance::Instance->isInitOpenPopup = false;
    UiManager::Instance->ClosePopup(UIEvent::Instance);
    // Not before five seconds in the scene, and then within a second of the screen coming free.
    player.RunUntil([] { return Time::SinceSceneLoad() >= HotTimeAutoGrant::MIN_SINCE_LOAD_SEC; }, 10);
    player.Run(1.5);
    EXPECT_EQ(Account().AMTimeEventReward.at(2), 1);
    ASSERT_TRUE(UIItemResultPopup::Instance->IsOpen());
    const Tables::Reward* third = Tables::Reward::Get("Hot_Time_Event_AM_3");
    ASSERT_TRUE(third);
    EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, static_cast<int>(third->ItemKey.size()))
        << "only the third reward is listed";
    EXPECT_FALSE(HotTimeAutoGrant::RewardClaimable());
}

TEST_F(HotTimeTest, DuringTheQuietMinutesTheRewardsComeWithoutAResult) {
    NewbieQuiet::Enabled = true;
    At(20, 10);
    if (!NewbieQuiet::Active()) GTEST_SKIP() << "the quiet minutes are over";
    player.RunUntil([] { return Time::SinceSceneLoad() >= HotTimeAutoGrant::MIN_SINCE_LOAD_SEC; }, 10);
    player.Run(1.5);
    EXPECT_EQ(Account().PMTimeEventReward, (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(UIItemResultPopup::Instance->IsOpen());
}

TEST_F(HotTimeTest, ExtraDaysChainTheirWindowsAndRejectWhatIsMalformed) {
    At(10, 30);
    const std::string today = ServerClock::LocalNow().ToString("yyyy-MM-dd");
    Configure(R"({"startDay": ")" + today + R"(", "endDay": ")" + today +
              R"(", "windows": [[600, 660], [660, 720], [720, 600], [0, 1500], ["x", 5]], "titleKey": "NoSuchText"})");
    const DateTime now = ServerClock::LocalNow();
    EXPECT_TRUE(HotTimeExtra::IsActive(now));
    // From 10:30 to 12:00 through the two touching windows, and on through the midday window to 14:00.
    const DateTime at = ServerClock::LocalNow();
    EXPECT_EQ(HotTimeExtra::RemainSecNow(), (14 * 60 - (at.Hour() * 60 + at.Minute())) * 60 - at.Second());
    EXPECT_EQ(at.Hour(), 10);
    EXPECT_EQ(HotTimeExtra::WindowsText(), "10:00 ~ 11:00 · 11:00 ~ 12:00");
    EXPECT_EQ(HotTimeExtra::TitleKeyNow(), "txt_OpenEvent_HotTime") << "a title key without a text";
    EXPECT_EQ(HotTimeExtra::End() - HotTimeExtra::Start(), TimeSpan::FromDays(1)) << "the last day is whole";

    struct Case {
        const char* json;
        bool active;
    };
    for (const Case& c : {Case{R"("windows": [[720, 600], [0, 1500]])", false}, Case{R"("allDay": "true")", false},
                          Case{R"("allDay": true)", true}, Case{R"("allDay": true, "startDay": "soon")", false}}) {
        Configure(R"({"startDay": ")" + today + R"(", "endDay": ")" + today + R"(", )" + c.json + "}");
        EXPECT_EQ(HotTimeExtra::IsActive(now), c.active) << c.json;
    }
}

}  // namespace
}  // namespace vorlane
