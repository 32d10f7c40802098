/*
 * Reads the account's ticket counters for dungeons and the boss, and takes a boss ticket when one
 * is left.
 */
#include "game/content/stages/EntryTickets.h"

#include "game/foundation/account/AccountManager.h"

namespace vorlane {

int EntryTickets::OfDungeon(int type) {
    // Types count from 1 and the account's counters from 0, so type 1 reads counter 0.
    return AccountManager::Instance()->GetTicketCount(ToInt(TICKET_TYPE::DUNGEON), type - 1);
}

int EntryTickets::OfBoss() {
    return AccountManager::Instance()->GetTicketCount(ToInt(TICKET_TYPE::BOSS), 0);
}

std::shared_ptr<TicketData> EntryTickets::BossTicket() {
    const RecordList<TicketData>* tickets = AccountManager::Instance()->TicketDic.Find(ToInt(TICKET_TYPE::BOSS));
    return tickets && !tickets->empty() ? tickets->front() : nullptr;
}

bool EntryTickets::SpendBossTicket() {
    if (OfBoss() < 1) return false;
    AccountManager::ConsumeTicketCount(BossTicket(), 1);
    return true;
}

}  // namespace vorlane
