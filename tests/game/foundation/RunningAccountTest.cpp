// The account's clock in the running game, on the shipped tables.

#include "game/foundation/tables/Tables.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

using RunningAccountTest = BattleTest;

// Calls no rollover method: the running game must notice the new day by itself.
TEST_F(RunningAccountTest, MidnightReachesAPlayerWhoTouchesNothing) {
    constexpr int kDungeon = ToInt(TICKET_TYPE::DUNGEON);
    const std::shared_ptr<TicketData> ticket = Account().TicketDic.at(kDungeon).front();
    Account().AddTicket(Tables::Ticket::Get(ticket->TicketKey), 4);
    // These three come out of the free tickets, so after the refill the count is 3 free plus 4
    // added, 7 in all.
    AccountManager::ConsumeTicketCount(ticket, 3);
    Account().FastBattleCount = 0;

    PassTime(TimeSpan::FromHours(12));
    ASSERT_TRUE(RunUntil([] { return Account().FastBattleCount > 0; }, 310));
    // The count below is read after a reload, so the game runs on a little before it is killed.
    RunSeconds(1);

    KillAndReload();
    EXPECT_EQ(Account().GetTicketCount(kDungeon, 0), 7);
}

}  // namespace
}  // namespace vorlane
