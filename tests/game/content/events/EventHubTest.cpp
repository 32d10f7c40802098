/*
 * Drives the event hub, a popup with four top tabs, among them the special attendance, the
 * play-time steps and the newcomers' days, and with side tabs for operators' events. Tests set the
 * account's counters, open the hub through the popup manager, call the slots' handlers directly
 * and compare the account, the badges and the result popup. Slots pay from shared table rows,
 * which tests rewrite to make an amount certain. Special and newcomers' days share one count on
 * the account, while play time keeps one entry for each step. The remaining tests measure the
 * layout across screen shapes and languages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "base/Format.h"
#include "base/Json.h"
#include "game/app/services/FirebaseManager.h"
#include "game/content/events/AttendanceEvents.h"
#include "game/content/events/EventOpsTab.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Preferences.h"
#include "platform/telemetry/Analytics.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using ::testing::Contains;

// Reward rows hold their keys as plain ints, hence the cast. The logged item texts below show the
// key as 2, as in "2_40".
constexpr int kDia = static_cast<int>(GOODS_TYPE::DIA);

/// A player in battle, the hub not yet opened: two special days claimed and today's open, no play time yet.
class EventHubTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        FirebaseManager::MarkFirebaseReady();
        Account().SpecialAttendanceCount = 2;
        Account().IsSpecialAttendance = false;
        Account().accessTime = 0;
        // Entry n − 1 holds the claims of step n. Ten entries are more than the three shipped
        // steps need.
        Account().accessTimeCount.assign(10, 0);
    }

    void Open() {
        // The manager is not ready while another popup is still opening, so that is waited out
        // first. The half second afterwards lets the hub finish its own opening.
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        UiManager::Instance->OpenPopup(UIEvent::Instance);
        player.Run(0.5);
        ASSERT_TRUE(Hub().IsOpen());
    }

    void CloseResult() {
        UiManager::Instance->ClosePopup(UIItemResultPopup::Instance);
        player.Run(0.5);
    }

    static UIEvent& Hub() { return *UIEvent::Instance; }
    // Days and steps count from one, list places from zero. The list is looked up on every call
    // because a newly applied event rebuilds it, and a reference kept across that would belong to
    // an old slot.
    static SpecialAttendanceSlot& Day(int day) { return *Hub().SpaecialAttendance->SlotList.at(day - 1); }
    static UIAccessTimeEvent& PlayTime() { return *Hub().accessTimeEvent; }
    static AccessTimeEventSlot& Step(int step) { return *PlayTime().slotList.at(step - 1); }
    // A missing node counts as not shown, so a negative check also passes where the node does not
    // exist.
    static bool Shown(const Ref<Node>& node) { return node && node->ActiveSelf(); }

    /// Gives the day's reward row these lines, for the test alone.
    static void SetLines(const Tables::Reward& row, std::vector<int> keys, std::vector<int> counts,
                         std::vector<float> rates) {
        // The tables hand out const rows, and a slot points at the very row that the table
        // returns, so writing through the cast reaches the payout. The three lists run side by
        // side: line i pays ItemQty[i] of ItemKey[i] at a chance of ItemRate[i] percent, so
        // callers keep them equally long.
        auto& editable = const_cast<Tables::Reward&>(row);
        editable.ItemKey = std::move(keys);
        editable.ItemQty = std::move(counts);
        editable.ItemRate = std::move(rates);
    }

    static std::vector<std::string> Logged(std::string_view parameter) {
        std::vector<std::string> values;
        // Recorded events without the parameter are skipped, so the result holds only values that
        // were really logged, in the order of the records.
        for (const Json& logged : Analytics::Recorded("Event")) {
            if (logged.Has(parameter)) values.push_back(logged[parameter].ToText());
        }
        return values;
    }
};

TEST_F(EventHubTest, OpensOnTheSpecialTabAndTheTabsSwitchHeaderAndBanner) {
    Open();
    EXPECT_EQ(Hub().curTab, AttendanceTabType::Special);
    EXPECT_EQ(Hub().Bg->SpriteName(), "event_com_tbg001");
    EXPECT_TRUE(Shown(Hub().tabObjList.at(0)) && !Shown(Hub().tabObjList.at(1)));
    EXPECT_TRUE(UiPlayer::Sees("Special Check-in"));
    // The special page has no how-to text, while the login page fills this same label, so a switch
    // of tabs has to rewrite it.
    EXPECT_EQ(Hub().eventInfoTxt->Text(), "");

    Hub().ClickTopTab(Hub().topTabs->Tab(1)->node);
    EXPECT_EQ(Hub().curTab, AttendanceTabType::Login);
    EXPECT_EQ(Hub().Bg->SpriteName(), "event_com_tbg002");
    EXPECT_TRUE(!Shown(Hub().tabObjList.at(0)) && Shown(Hub().tabObjList.at(1)));
    EXPECT_EQ(Hub().titleTxt->Text(), UiManager::GetText("Ui_Event_Login_Title"));
    EXPECT_EQ(Hub().eventInfoTxt->Text(), UiManager::GetText("Ui_Event_Login_Message"));

    // The hub is closed on its second tab, so opening it again has to reset page, title and banner
    // and not just show what was left.
    UiManager::Instance->ClosePopup(UIEvent::Instance);
    player.Run(0.5);
    Open();
    EXPECT_EQ(Hub().curTab, AttendanceTabType::Special) << "opening again starts on the first tab";
    EXPECT_EQ(Hub().Bg->SpriteName(), "event_com_tbg001");
}

TEST_F(EventHubTest, OnlyTodaysSpecialDayClaimsAndOnlyOnce) {
    Open();
    EXPECT_TRUE(Shown(Day(3).notiImage));
    EXPECT_FALSE(Shown(Day(2).notiImage) || Shown(Day(4).notiImage));
    EXPECT_TRUE(Shown(Day(1).checkMark) && Shown(Day(2).checkMark) && !Shown(Day(3).checkMark));
    EXPECT_TRUE(Shown(Hub().specialNotiImg));
    Shot("event-special");

    Day(4).OnClickSlot();
    Day(1).OnClickSlot();
    EXPECT_EQ(Account().SpecialAttendanceCount, 2) << "a future or a past day claims nothing";

    const std::int64_t dia = Account().Dia;
    // The row is rewritten after the slots were built and before the tap, which works because the
    // claim reads the row when it pays. One certain line of 250 makes the new balance exact.
    SetLines(*Day(3).tbReward, {kDia}, {250}, {100});
    Day(3).OnClickSlot();
    // Both taps fall in the same frame, so the first must mark the day as claimed before it
    // returns.
    Day(3).OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().SpecialAttendanceCount, 3) << "a second tap claims nothing more";
    EXPECT_TRUE(Account().IsSpecialAttendance);
    EXPECT_EQ(Account().Dia, dia + 250);
    for (int day = 1; day <= 3; ++day) EXPECT_TRUE(Shown(Day(day).checkMark)) << day;
    // Day 4 is next once the count is 3, but it must show no badge yet, since today's claim is
    // spent.
    for (const auto& slot : Hub().SpaecialAttendance->SlotList) EXPECT_FALSE(Shown(slot->notiImage));
    EXPECT_FALSE(Shown(Hub().specialNotiImg));
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen());
    Shot("event-special-claimed");

    CloseResult();
    Day(4).OnClickSlot();
    EXPECT_EQ(Account().SpecialAttendanceCount, 3) << "tomorrow's day waits for tomorrow";
}

TEST_F(EventHubTest, ASpecialDayRollsEachLineAndPaysOneKeyOnce) {
    Open();
    // Rates of 100 and 0: the first line always pays, the second never; two paid lines of one key make one grant.
    const std::int64_t dia = Account().Dia;
    // The two certain lines add up to 5 + 7 = 12. The 1000 on the line that never pays would stand
    // out at once in the balance.
    SetLines(*Day(3).tbReward, {kDia, kDia, kDia}, {5, 7, 1000}, {100, 100, 0});
    Day(3).OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().Dia, dia + 12);
    EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, 2) << "the result lists both paid lines";
}

TEST_F(EventHubTest, ASpecialDayThatRollsNothingStillCountsAndShowsAnEmptyResult) {
    Open();
    const std::int64_t dia = Account().Dia;
    SetLines(*Day(3).tbReward, {kDia}, {5}, {0});
    Day(3).OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().SpecialAttendanceCount, 3);
    EXPECT_EQ(Account().Dia, dia);
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen());
    // The index stands at the number of entries filled in, so 0 means that the popup opened with
    // nothing listed.
    EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, 0);
}

TEST_F(EventHubTest, PlayTimeStepsUnlockByTheMinuteAndPayOnceADay) {
    ASSERT_EQ(PlayTime().slotList.size(), 3U);
    // One minute short of the first step's 30, so all three steps start out locked.
    Account().accessTime = 29;
    Open();
    Hub().ClickTopTab(Hub().topTabs->Tab(1)->node);
    for (int step = 1; step <= 3; ++step) EXPECT_TRUE(Shown(Step(step).disable)) << step;
    EXPECT_EQ(Step(1).rewardTime, 30);
    const std::int64_t dia = Account().Dia;
    Step(1).OnClickSlot();
    EXPECT_EQ(Account().accessTimeCount.at(0), 0) << "a locked step pays nothing";

    // The next minute of play, as the popup manager counts it.
    Account().accessTime = 30;
    // The slots take up the account's new minutes through this call, which sets their locks and
    // badges and the hub's own badge.
    PlayTime().UpdateSlotState();
    EXPECT_FALSE(Shown(Step(1).disable));
    EXPECT_TRUE(Shown(Step(1).notiImage) && Shown(Hub().accessNotiImg));
    EXPECT_TRUE(Shown(Step(2).disable));
    EXPECT_NE(PlayTime().accessTimeTxt->Text().find("30"), std::string::npos);
    Shot("event-playtime");

    // The lines of 40 and 2 raise the balance by 42 but are logged apart, as "2_40, 2_2": key,
    // then amount.
    SetLines(*Step(1).tbReward, {kDia, kDia}, {40, 2}, {100, 100});
    Step(1).OnClickSlot();
    Step(1).OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().accessTimeCount.at(0), 1);
    EXPECT_EQ(Account().Dia, dia + 42) << "each paid line is granted, the step once";
    EXPECT_TRUE(Step(1).IsGet() && Shown(Step(1).checkMark) && !Shown(Step(1).notiImage));
    // Step 1 is spent and step 2 is still locked at 30 minutes, so the page's own badge has to go
    // as well.
    EXPECT_FALSE(Shown(PlayTime().notiImage)) << "nothing else is unlocked";
    EXPECT_THAT(Logged("place"), Contains("playtime"));
    EXPECT_THAT(Logged("result"), Contains("30"));
    EXPECT_THAT(Logged("item"), Contains("2_40, 2_2"));
    CloseResult();

    // The daily reset clears play time and claims; the page reads them again.
    Account().accessTime = 0;
    Account().accessTimeCount.assign(10, 0);
    Hub().RefreshAccessTime();
    for (int step = 1; step <= 3; ++step) {
        EXPECT_TRUE(Shown(Step(step).disable) && !Step(step).IsGet() && !Shown(Step(step).checkMark)) << step;
    }
    EXPECT_FALSE(Shown(Hub().accessNotiImg));
}

// An operator's scheduled events: on their days the special attendance and the play-time panel show the rows they
// name with the rewards they give, the days and the claims staying the tracks' own; on other days the shipped rows.
TEST_F(EventHubTest, AScheduledAttendanceAndPlayTimeEventShowTheirRowsAndPayTheirRewardsOnTheirDays) {
    const std::string today = ServerClock::LocalNow().ToString("yyyy-MM-dd");
    const std::string tomorrow = ServerClock::LocalNow().AddDays(1).ToString("yyyy-MM-dd");
    // The given day is both the first and the last of the two events, so one call makes them run
    // today and another moves them off it. Each event gives one of its rows another row's reward
    // and leaves the rest with their own.
    const auto schedule = [](const std::string& first) {
        AttendanceEvents::Apply(Json::Parse(Format(R"({{"attendance": {{"startDay": "{0}", "endDay": "{0}", "rows":
            [11001, 11003, 11004], "rewards": {{"11003": "Attendance_11005"}}}}, "playTime": {{"startDay": "{0}",
            "endDay": "{0}", "rows": [30001, 30003], "rewards": {{"30003": "Attendance_30002"}}}}}})",
                                                   first))
                                    .value());
    };
    Open();
    schedule(today);
    ASSERT_EQ(Hub().SpaecialAttendance->SlotList.size(), 3U) << "the built panels show the event at once";
    // A day is a place in the event's list and not a row number: third in 11001, 11003, 11004 is
    // row 11004, and second is 11003 with the reward of 11005.
    EXPECT_EQ(Day(3).tbReward, Tables::Reward::Get("Attendance_11004"));
    EXPECT_EQ(Day(2).tbReward, Tables::Reward::Get("Attendance_11005")) << "the reward row the event gives it";
    EXPECT_TRUE(Shown(Day(3).notiImage)) << "today is still the third day of the count";
    ASSERT_EQ(PlayTime().slotList.size(), 2U);
    // Row 30003 stands second in the event. Its minutes remain its own even though its reward
    // comes from row 30002.
    EXPECT_EQ(Step(2).rewardTime, 120) << "a step keeps its row's minutes";
    EXPECT_EQ(Step(2).tbReward, Tables::Reward::Get("Attendance_30002"));

    Hub().ClickTopTab(Hub().topTabs->Tab(1)->node);
    Account().accessTime = 120;
    PlayTime().UpdateSlotState();
    EXPECT_TRUE(UiManager::IsAnyAccessTimeEventClaimable());
    Shot("event-playtime-scheduled");
    const std::int64_t dia = Account().Dia;
    SetLines(*Step(2).tbReward, {kDia}, {70}, {100});
    Step(2).OnClickSlot();
    player.Run(0.5);
    // The step is second in today's list, so its claim goes to entry 1; the row's number plays no
    // part.
    EXPECT_EQ(Account().accessTimeCount.at(1), 1) << "the claim is the step's place among today's";
    EXPECT_EQ(Account().Dia, dia + 70);
    CloseResult();

    // On a day the events do not cover, the shipped rows come back.
    schedule(tomorrow);
    EXPECT_EQ(Hub().SpaecialAttendance->SlotList.size(), 10U);
    EXPECT_EQ(PlayTime().slotList.size(), 3U);
    EXPECT_EQ(Day(2).tbReward, Tables::Reward::Get("Attendance_11002"));
    // Asked for tomorrow's date, the schedule still gives the event's two rows, so the event is
    // kept and merely not due today.
    EXPECT_EQ(AttendanceEvents::PlayTimeRows(tomorrow).size(), 2U);

    // What the game's tables lack, which the console refuses where it has them, falls back: a reward row to the row's
    // own, an event of no known row to the shipped rows.
    AttendanceEvents::Apply(Json::Parse(Format(R"({{"attendance": {{"startDay": "{0}", "endDay": "{0}", "rows": [11001,
        11002], "rewards": {{"11001": "Nope"}}}}, "playTime": {{"startDay": "{0}", "endDay": "{0}", "rows": [39999]}}}})",
                                               today))
                                .value());
    // Both attendance rows are known, so the event stands with two days, and only the reward named
    // "Nope" gives way to day 1's own. Row 39999 leaves the play-time event without a single row,
    // so the three shipped steps show.
    ASSERT_EQ(Hub().SpaecialAttendance->SlotList.size(), 2U);
    EXPECT_EQ(Day(1).tbReward, Tables::Reward::Get("Attendance_11001"));
    EXPECT_EQ(PlayTime().slotList.size(), 3U);
    // The schedule is held outside the hub, so it is cleared here and nothing of it stays set at
    // the end.
    AttendanceEvents::Apply(Json());
}

// The page counts the minutes only while it is shown: a step reached while the hub was closed is unlocked and
// badged when it opens, and not a minute later.
TEST_F(EventHubTest, AStepReachedWhileTheHubWasClosedShowsItsBadgeWhenItOpens) {
    // Opening the hub once at zero minutes draws the steps as locked, so the second opening has to
    // read the minutes anew.
    Open();
    UiManager::Instance->ClosePopup(UIEvent::Instance);
    player.Run(0.5);
    ASSERT_FALSE(Shown(Step(1).notiImage));

    Account().accessTime = 30;
    // UpdateSlotState is deliberately not called here, because the opening itself has to bring the
    // steps up to date.
    Open();
    Hub().ClickTopTab(Hub().topTabs->Tab(1)->node);
    EXPECT_FALSE(Shown(Step(1).disable));
    EXPECT_TRUE(Shown(Step(1).notiImage) && Shown(Hub().accessNotiImg));
    EXPECT_TRUE(Shown(Step(2).disable) && !Shown(Step(2).notiImage));
    EXPECT_EQ(PlayTime().AnySlotBadged(), UiManager::IsAnyAccessTimeEventClaimable())
        << "the badges agree with what the HUD's dot says";
}

TEST_F(EventHubTest, ClosingTheHubClearsTheHudBadgeOnlyWhenNothingWaits) {
    Account().IsSpecialAttendance = true;
    // The HUD's badge also answers to rewards outside the special day, so these are marked as
    // taken and cannot keep it lit.
    Account().IsAttendance = true;
    // The clock starts in the midday hot time: its rewards are taken too.
    Account().AMTimeEventReward.assign(3, 1);
    Account().PMTimeEventReward.assign(3, 1);
    Open();
    UiManager::Instance->ClosePopup(UIEvent::Instance);
    player.Run(0.2);
    EXPECT_FALSE(Shown(UiManager::Instance->EventNewObj));

    // Only the special day is opened again, so a badge that returns can have no other cause.
    Account().IsSpecialAttendance = false;
    Open();
    UiManager::Instance->ClosePopup(UIEvent::Instance);
    player.Run(0.2);
    EXPECT_TRUE(Shown(UiManager::Instance->EventNewObj)) << "today's special day still waits";
}

TEST_F(EventHubTest, TheHubReadsInBothTurnsAndInKorean) {
    Open();
    Shot("event-hub");
    UiManager::Instance->ClosePopup(UIEvent::Instance);
    player.Run(0.5);
    Resize(720, 1600);
    SpeakKorean();
    player.Run(0.5);
    Open();
    EXPECT_TRUE(UiPlayer::Sees("스페셜 출석 이벤트"));
    Shot("event-hub-upright-ko");
    Hub().ClickTopTab(Hub().topTabs->Tab(1)->node);
    player.Run(0.2);
    EXPECT_TRUE(UiPlayer::Sees("오늘 접속 시간"));
}

TEST_F(EventHubTest, AClaimWhileTheHubStillFadesInShowsItsResultOnceTheHubHasOpened) {
    player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
    UiManager::Instance->OpenPopup(UIEvent::Instance);
    // This is too short for the hub to finish opening, so the tap falls in the time when the
    // manager is not ready for another popup.
    player.Run(0.05);
    ASSERT_FALSE(UiManager::Instance->isReadyOpenPopup) << "the hub is still opening";
    const std::int64_t dia = Account().Dia;
    SetLines(*Day(3).tbReward, {kDia}, {250}, {100});
    Day(3).OnClickSlot();
    // The reward is paid during the tap, before another frame runs; only the showing of the result
    // has to wait for the hub.
    EXPECT_EQ(Account().Dia, dia + 250);
    player.Run(1);
    EXPECT_TRUE(Hub().IsOpen());
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen()) << "the result is shown, not lost";
}

TEST_F(EventHubTest, UprightTheTabsStartUnderTheBarAndTheContentFollowsThem) {
    // An operator's tab that shows and then hides again must leave no room behind it.
    Hub().sideTabs.front()->SetLocalPosition(Vec2{0, -400});
    Hub().ArrangeSideTabs();
    Resize(720, 1600);
    Open();
    const Ref<Node> tabs = Hub().node->Find("Tabs");
    const Ref<Node> content = Hub().node->Find("Content");
    const Rect first = UiElement::Of(Hub().topTabs->Tab(0)->node)->WorldBox();
    const Rect frame = UiElement::Of(content)->WorldBox();
    // World y grows upwards: a box's y is its bottom edge and Max().y its top. The smallest y
    // among the enabled buttons is therefore the foot of the lowest tab.
    float lowestTab = first.y;
    for (const Ref<Button>& tab : tabs->GetAllInChildren<Button>(Search::ActiveOnly)) {
        if (tab->Enabled()) lowestTab = std::min(lowestTab, UiElement::Of(tab->node)->WorldBox().y);
    }
    // The middle of the screen is y = 0, so half the height is its top edge, and the bar's depth
    // is taken down from there.
    const float barBottom = UiScreen::Size().y / 2 - PortraitStackLayout::FRAME_BAR;
    EXPECT_LT(barBottom - first.Max().y, 48) << "the first tab sits right under the bar";
    // The gap is bounded on both sides: less than three column gaps, so that no empty room is
    // left, and an overlap of less than one unit.
    EXPECT_LT(lowestTab - frame.Max().y, 3 * PortraitStackLayout::COLUMN_GAP) << "the content follows the tabs";
    EXPECT_GT(lowestTab, frame.Max().y - 1) << "and does not lie over them";
}

// Upright on a screen as squat as 3:4, a column of tabs would push the page's foot off the screen: the tabs stand two
// abreast there, and stand in one column again on a taller screen and lying.
TEST_F(EventHubTest, OnAScreenAsSquatAs3To4TheTabsStandTwoAbreastAndEveryPageIsInReach) {
    // The box is measured anew on every call, because each resize moves the tabs.
    const auto tabBox = [](int tab) { return UiElement::Of(Hub().topTabs->Tab(tab)->node)->WorldBox(); };
    Resize(768, 1024);
    Open();
    Shot("event-hub-squat");
    // Tabs 0 and 1 share a row, left and right. Tab 2 lies wholly below them, which makes the
    // arrangement two columns and not one long row.
    EXPECT_NEAR(tabBox(0).Center().y, tabBox(1).Center().y, 0.5f);
    EXPECT_LT(tabBox(0).Max().x, tabBox(1).Min().x);
    EXPECT_LT(tabBox(2).Max().y, tabBox(0).Min().y);
    for (int tab = 0; tab < Hub().topTabs->Count(); ++tab) {
        Hub().ClickTopTab(Hub().topTabs->Tab(tab)->node);
        player.Run(0.3);
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            // The look takes in the whole screen, so whatever does not belong to the hub is passed
            // over.
            if (!sight.node->IsWithin(Hub().node)) continue;
            const std::string where = Format("tab {0} {1} \"{2}\"", tab, sight.node->Path(), sight.text);
            // Beyond the screen's edge; what lies over a button is no matter of the screen's shape.
            EXPECT_FALSE(sight.outOfReach && !sight.coveredBy) << where;
            EXPECT_FALSE(sight.cut) << where;
            // Not every sight carries a font size, so the optional is tested before it is read.
            if (sight.font) EXPECT_GE(*sight.font, kSmallestShownFont) << where;
        }
    }
    // One upright and one lying screen. An equal centre x, with tab 1 wholly below tab 0, means
    // that the tabs are back in a single column.
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        Resize(width, height);
        player.Run(0.5);
        EXPECT_NEAR(tabBox(0).Center().x, tabBox(1).Center().x, 0.5f) << width << "x" << height;
        EXPECT_LT(tabBox(1).Max().y, tabBox(0).Min().y) << width << "x" << height;
    }
}

// The banner's words (its title, how-to and period) keep left of its picture's emblem, whole and at full size, on
// every tab, in every language and both shapes.
TEST_F(EventHubTest, TheBannersWordsKeepClearOfItsEmblemAtFullSizeInEveryLanguage) {
    Open();
    // Top tabs and side tabs open through different calls, so each page is stored as a name for
    // the failure text and a click to run later.
    std::vector<std::pair<std::string, std::function<void()>>> tabs;
    for (int tab = 0; tab < Hub().topTabs->Count(); ++tab) {
        // The index is captured by value, because the loop variable is gone by the time the click
        // runs.
        tabs.emplace_back(Format("top {0}", tab), [tab] { Hub().ClickTopTab(Hub().topTabs->Tab(tab)->node); });
    }
    for (const Ref<Node>& side : Hub().sideTabs) {
        // A side tab is listed by the component it carries; one with neither of the two adds no
        // page.
        if (const Ref<EventOpsTab> ops = side->Get<EventOpsTab>())
            tabs.emplace_back(side->Name(), [ops] { ops->OnClick(); });
        if (const Ref<EventSpendTab> spend = side->Get<EventSpendTab>()) {
            tabs.emplace_back(side->Name(), [spend] { spend->OnClick(); });
        }
    }
    const std::array<Ref<Label>, 3> words{Hub().titleTxt, Hub().eventInfoTxt, Hub().remainingPeriod};
    for (const SystemLanguage language : kGameLanguages) {
        // The language is set before the sizes are run through, so every page is seen in each
        // language in both shapes.
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            for (const auto& [name, click] : tabs) {
                click();
                player.Run(0.1);
                // The emblem lies about the picture's 84 % across, from 198 of its 744 units right of the middle.
                const Rect banner = UiElement::Of(Hub().Bg->node)->WorldBox();
                // The 198 units scale with the banner: at a width of 744 the limit lies 198 right
                // of its centre, at 1488 it lies 396. PixelOf turns the world position into
                // pixels, the measure in which the printed boxes are compared.
                const float emblemLeft = UiPlayer::PixelOf({banner.Center().x + banner.width * 198 / 744, 0}).x;
                for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                    // A sight is matched to one of the three labels by its node. A label that does
                    // not exist yields null here and is never dereferenced.
                    const auto word = std::ranges::find(
                        words, sight.node, [](const Ref<Label>& label) { return label ? label->node : nullptr; });
                    // Empty text is passed over, since a page may leave a label blank, as the
                    // special tab does with its how-to.
                    if (word == words.end() || sight.text.empty()) continue;
                    const std::string where =
                        Format("{0} {1}x{2} {3} \"{4}\"", static_cast<int>(language), width, height, name, sight.text);
                    // This check is fatal because the next line dereferences the optional, which
                    // would be undefined if it were empty.
                    ASSERT_TRUE(sight.printed) << where;
                    EXPECT_LT(sight.printed->Max().x, emblemLeft) << where;
                    EXPECT_FALSE(sight.cut) << where;
                    EXPECT_GE(*sight.font, kSmallestShownFont) << where;
                }
            }
        }
    }
}

/// The newcomers' days sit on the hub's last top tab, built when it is shown, and claim through the special rules, so
/// they share the special count.
TEST_F(EventHubTest, NewbieDaysOpenFromTheirTabAndClaimThroughTheSpecialCount) {
    Open();
    const Ref<UINewbieAttendance> newbie = Hub().newbieAttendance;
    ASSERT_TRUE(newbie);
    EXPECT_FALSE(newbie->node->ActiveInHierarchy()) << "the hub opens on the special tab";
    const Ref<TabStrip> tabs = Hub().topTabs;
    ASSERT_EQ(tabs->Count(), 4);
    // The mark is a child of its tab, so its parent is the node the handler expects. Index 3 is
    // the last of the four tabs.
    Hub().ClickTopTab(tabs->Mark(3)->Parent());
    player.Run(0.2);
    ASSERT_TRUE(newbie->node->ActiveInHierarchy());
    EXPECT_EQ(Hub().titleTxt->Text(), UiManager::GetText("Ui_Event_Newbie_Attendance_Title"));
    EXPECT_EQ(Hub().Bg->SpriteName(), "event_com_tbg004");
    ASSERT_EQ(newbie->m_TB.size(), 7U);
    ASSERT_EQ(newbie->slotGrid->node->ChildCount(), 7);
    // The cells already exist from showing the tab, so a second build must not add seven more. The
    // short run gives the replaced ones time to go before the count.
    newbie->CreateSlot();
    player.Run(0.1);
    EXPECT_EQ(newbie->slotGrid->node->ChildCount(), 7) << "building again replaces the cells";

    // Children count from zero, so child 2 is day 3, the open one at the fixture's count of 2.
    // Child 3, tapped first below, is tomorrow's day and has to be refused.
    auto& third = *newbie->slotGrid->node->Child(2)->Get<SpecialAttendanceSlot>();
    EXPECT_EQ(third.dayTxt->Text(), "3");
    EXPECT_TRUE(Shown(third.notiImage)) << "the third day is today's, as on the special tab";
    newbie->slotGrid->node->Child(3)->Get<SpecialAttendanceSlot>()->OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().SpecialAttendanceCount, 2) << "only today's day claims";
    third.OnClickSlot();
    player.Run(0.5);
    // This is the same count and flag that the special tab reads, so a claim made here also spends
    // the day there.
    EXPECT_EQ(Account().SpecialAttendanceCount, 3);
    EXPECT_TRUE(Account().IsSpecialAttendance);
}

}  // namespace
}  // namespace vorlane
