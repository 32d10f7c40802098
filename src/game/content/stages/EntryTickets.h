#pragma once

#include <memory>

namespace vorlane {

struct TicketData;

/// The tickets that admit the player to dungeons and boss challenges.
class EntryTickets {
public:
    /// 0 when the account has no counter for that dungeon type, which counts from 1.
    static int OfDungeon(int type);
    static int OfBoss();
    /// Null when the account has no such counter.
    static std::shared_ptr<TicketData> BossTicket();
    /// Takes one if there is one. Saves nothing.
    static bool SpendBossTicket();
};

}  // namespace vorlane
