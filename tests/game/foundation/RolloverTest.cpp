/*
 * Moves a fake clock over day, week and month borders and checks what the account resets, what it
 * keeps and what it reports. Most tests set up progress, let time pass through PlayFor, which also
 * runs the renewal that notices a new day, and then look at the account. Some reload in between,
 * so that the reset must have reached the save files. The clock starts on Wednesday 15 January
 * 2025 at 21:00 local time, which is 12:00 UTC, and the expected dates and spans count from there.
 */
#include "SmallWorld.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/Utility.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class RolloverTest : public SmallWorldTest {
protected:
    RolloverTest() {
        // The nine hours set local midnight apart from UTC midnight, so a reset that follows the
        // wrong one shows.
        clock.SetUtcOffset(TimeSpan::FromHours(9));
        LoadAccount();
        // Resets wait for this scene; a test that wants them held back changes it.
        Utility::nowScene = SCENE::INGAME;
    }

    /// Progress in the daily, the weekly and the permanent mission, and one purchase under each limit.
    static void Play() {
        for (const auto& mission : Account().QuestDic.at(QUEST_TYPE::KILL_MONSTER)) mission->clearCount = 1;
        for (const int product : {kDailyProduct, kWeeklyProduct}) {
            Account().BoughtProductDic[product] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
        }
        // Saved at once, because a later reload would otherwise lose the progress that the reset
        // is meant to clear or keep.
        Store().SaveAll();
    }

    // The counts come in the order daily, weekly, permanent, so 0, 1, 1 means that just the day
    // was reset.
    static std::vector<int> Clears() {
        std::vector<int> clears;
        for (const auto& mission : Account().QuestDic.at(QUEST_TYPE::KILL_MONSTER))
            clears.push_back(mission->clearCount);
        return clears;
    }

    static int Bought(int product) { return Account().BoughtProductDic.at(product)->BuyCount; }

    void PlayFor(TimeSpan span) {
        PassTime(span);
        Store().RenewalGoods();
    }
};

TEST_F(RolloverTest, LocalMidnightResetsTheDayAndKeepsBoughtTickets) {
    Play();
    Account().AddTicket(Tables::Ticket::Get(3001), 4);
    AccountManager::ConsumeTicketCount(Account().TicketDic.at(1).at(0), 2);
    Account().AddTicket(Tables::Ticket::Get(3201), 7);
    Account().ConsumeArenaTicket();
    Account().FastBattleCount = 0;
    Ticket(TICKET_TYPE::DUNGEON, 1).TicketCount = 1;

    // Stops at 23:59:59 local time; the next second brings the new day.
    PlayFor(TimeSpan(2, 59, 59));
    EXPECT_THAT(Clears(), ElementsAre(1, 1, 1));

    PlayFor(TimeSpan(0, 0, 1));
    KillAndReload();
    EXPECT_THAT(Clears(), ElementsAre(0, 1, 1));
    EXPECT_EQ(Bought(kDailyProduct), 0);
    EXPECT_EQ(Bought(kWeeklyProduct), 1);
    // The four added tickets plus three free ones. The two that were spent came out of the free
    // ones, which the new day refills.
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON).TicketCount, 7);
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON, 1).TicketCount, 1) << "a placeholder is not refilled";
    EXPECT_EQ(Account().ArenaTicket, 12);
    EXPECT_EQ(Account().FastBattleCount, 3);
    EXPECT_EQ(Preferences::GetInt("PLAY_DAY"), 2);
    EXPECT_THAT(CrashReporter::Reports(), IsEmpty());
}

TEST_F(RolloverTest, TheWeekTurnsOnSundayAndOnlyInGame) {
    Play();
    Utility::nowScene = SCENE::LOADING;
    // Four days lead to Sunday the 19th, but in the loading scene nothing may reset.
    PlayFor(TimeSpan::FromDays(4));
    EXPECT_THAT(Clears(), ElementsAre(1, 1, 1));

    Utility::nowScene = SCENE::INGAME;
    // The border passed while loading is not lost: the check catches up on day and week together,
    // and the next weekly reset is set to the following Sunday, the 26th.
    Store().CheckDateRollover();
    KillAndReload();
    EXPECT_THAT(Clears(), ElementsAre(0, 0, 1));
    EXPECT_EQ(Bought(kWeeklyProduct), 0);
    EXPECT_EQ(Account().EveryWeekResetTime, DateTime(2025, 1, 26));
}

// Today is the 15th. A stored day up to the 17th is waited for, while the 18th is too far ahead
// and resets at once, as do a past day, an empty text and one that is no date. IsAttendance
// turning false is the sign that the reset ran.
TEST_F(RolloverTest, AStoredDayIsWaitedForOnlyWhileItIsPlausible) {
    const std::pair<const char*, bool> cases[] = {{"20250115", false}, {"20250117", false}, {"20250118", true},
                                                  {"garbage", true},   {"20250110", true},  {"", true}};
    for (const auto& [lastReset, resets] : cases) {
        Preferences::SetString("Local_LastDailyResetDate", lastReset);
        Account().IsAttendance = true;
        Store().EverydayReset();
        EXPECT_EQ(!Account().IsAttendance, resets) << lastReset;
    }
}

TEST_F(RolloverTest, MoreFreeTicketsThanTicketsIsReported) {
    // Brings the total below the free tickets it should contain. The reset still ends at three,
    // but leaves a report.
    Ticket(TICKET_TYPE::DUNGEON).TicketCount = 1;
    PlayFor(TimeSpan::FromDays(1));
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON).TicketCount, 3);
    EXPECT_THAT(CrashReporter::Reports(), SizeIs(1));
}

TEST_F(RolloverTest, AttendanceRestartsWhenCompleteOrAMonthOld) {
    AccountManager& account = Account();
    account.SeasonPassData = {28};
    account.AttendanceCount = 28;
    account.SpecialAttendanceCount = 4;
    PlayFor(TimeSpan::FromDays(1));
    EXPECT_EQ(account.AttendanceCount, 0);
    // Completing the 28 days restarts the ordinary count alone; the special one is cleared later,
    // when a month has gone by.
    EXPECT_EQ(account.SpecialAttendanceCount, 4);
    EXPECT_EQ(Preferences::GetInt("Local_AttendancePassBase"), -28);

    account.SeasonPassData = {33};
    account.AttendanceCount = 5;
    // Thirty days after the restart the count still stands, and the 31st day clears it.
    PlayFor(TimeSpan::FromDays(30));
    EXPECT_EQ(account.AttendanceCount, 5);
    PlayFor(TimeSpan::FromDays(1));
    EXPECT_EQ(account.AttendanceCount, 0);
    EXPECT_EQ(account.SpecialAttendanceCount, 0);
    EXPECT_EQ(Preferences::GetInt("Local_AttendancePassBase"), -33);
}

// Four hours on it is 01:00 local time but still 16:00 UTC on the same day, so the laps stay.
// Eight more hours reach UTC midnight.
TEST_F(RolloverTest, DiceLapsGoByTheUtcDay) {
    Account().diceGameLapCount = 4;
    PlayFor(TimeSpan::FromHours(4));
    EXPECT_EQ(Account().diceGameLapCount, 4);
    PassTime(TimeSpan::FromHours(8));
    Store().CheckDiceLapReset();
    EXPECT_EQ(Account().diceGameLapCount, 0);
}

TEST_F(RolloverTest, TheMonthlyPaymentMailsThirtyDaysAndWaitsForTheGameScene) {
    // Two keys but one quantity: the mail gets one item, as a key without its quantity is left
    // out.
    SetTable("Reward", R"({"Pay": {"ItemKey": [2, 3], "ItemQty": [100]}})");
    Store().ActivateMonthlyPayment("Pay");
    EXPECT_THAT(Account().MailList, IsEmpty());

    GameManager::Instance = Spawn<GameManager>();
    // The second call on the same day must add nothing; the mail's id carries the day.
    Store().GrantMonthlyPaymentIfDue();
    Store().GrantMonthlyPaymentIfDue();
    ASSERT_THAT(Account().MailList, SizeIs(1));
    EXPECT_EQ(Account().MailList[0]->_id, "monthlypay_20250115");
    EXPECT_THAT(Account().MailList[0]->items.list, SizeIs(1));

    // Together with the first day this makes 33 days, yet the mails stop at 30 and the stored
    // reward key is emptied.
    for (int day = 0; day < 32; ++day) PlayFor(TimeSpan::FromDays(1));
    EXPECT_THAT(Account().MailList, SizeIs(30));
    EXPECT_EQ(Preferences::GetString("Local_MonthlyPay_RewardKey"), "");
}

}  // namespace
}  // namespace vorlane
