// Materials, tickets and worn equipment.

#include <algorithm>

#include "game/foundation/account/AccountHooks.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

namespace {

/// Dungeon tickets are positional: this key belongs at index 0.
constexpr int kFirstDungeonTicketKey = 3001;

// Looks for the key first, then lets a dungeon ticket claim the blank entry at its own position,
// and appends a new entry only when both fail.
std::shared_ptr<TicketData> TicketEntry(RecordList<TicketData>& tickets, const Tables::Ticket& row) {
    if (auto known = FindRecord(tickets, &TicketData::TicketKey, row.key)) return known;

    if (row.TicketType == ToInt(TICKET_TYPE::DUNGEON)) {
        // Key 3003 looks at index 2, the position by which GetTicketCount reads it.
        const auto placeholder = ValueAt(tickets, row.key - kFirstDungeonTicketKey);
        // Only an entry with key 0 is free to claim; one that already belongs to another ticket is
        // left alone.
        if (placeholder && placeholder->TicketKey == 0) {
            placeholder->TicketKey = row.key;
            return placeholder;
        }
    }
    return AppendRecord(tickets, &TicketData::TicketKey, row.key);
}

// Matches by key, not by object. Key 0 stands for no item, and without that test it would match a
// 0 in EquipList.
bool Wears(const CompanionInfo* companion, const std::shared_ptr<InvenItem>& item) {
    return companion && item && item->ItemKey != 0 && std::ranges::count(companion->EquipList, item->ItemKey) > 0;
}

}  // namespace

void AccountManager::AddMaterial(const Tables::Material* row, int count) {
    if (!row) return;
    AddToStack(MaterialList, &InvenMaterial::MaterialKey, row->key, count, MaterialCount);
    LocalDataManager::Instance()->SaveMaterials();
    for (const AccountHooks::MaterialAdded listener : AccountHooks::MaterialAddedListeners()) listener(row->key, count);
}

float AccountManager::GetRelicEnhanceCount(int relicKey) const {
    const auto relic = FindRecord(RelicList, &InvenRelic::RelicKey, relicKey);
    return relic ? static_cast<float>(relic->EnhancementCount) : 0;
}

// ---- Tickets ----

void AccountManager::AddTicket(const Tables::Ticket* row, int count) {
    if (!row) return;

    if (row->TicketType == ToInt(TICKET_TYPE::ARENA)) {
        // The arena count is a single number kept outside TicketDic. It is loaded before the
        // addition, since the save that follows would otherwise overwrite the stored count with
        // one that never included it.
        EnsureArenaTicketLoaded();
        ArenaTicket = SaturatingAdd(ArenaTicket, count);
        SaveArenaTicketState();
        return;
    }

    const auto ticket = TicketEntry(TicketDic[row->TicketType], *row);
    // Only gains go through the filters; a negative count is added unchanged.
    if (count > 0) {
        for (const AccountHooks::TicketFilter filter : AccountHooks::TicketGainFilters())
            count = filter(row->key, count);
    }
    ticket->TicketCount = SaturatingAdd(ticket->TicketCount, count);
    AccountViews::TicketChanged(*ticket);
    LocalDataManager::Instance()->SaveTickets();
}

void AccountManager::ConsumeTicketCount(const std::shared_ptr<TicketData>& ticket, int n) {
    if (!ticket || n <= 0) return;

    const int before = ticket->TicketCount;
    ticket->TicketCount = std::max(0, before - n);
    // Free tickets are used up first: with 5 tickets, 2 of them free, spending 3 leaves 2 tickets
    // and 0 free. TicketCount must be updated before this line, as it is the upper bound that
    // keeps the free ones from outnumbering the total.
    ticket->FreeCount = std::clamp(ticket->FreeCount - n, 0, ticket->TicketCount);
    for (const AccountHooks::TicketSpent listener : AccountHooks::TicketSpentListeners()) {
        // Listeners hear what really left the stack: spending 5 out of 3 reports 3.
        listener(ticket->TicketKey, before - ticket->TicketCount);
    }
}

// Takes a position in the list, not a ticket key. An unknown kind or an empty position counts as
// 0.
int AccountManager::GetTicketCount(int ticketKind, int index) const {
    const RecordList<TicketData>* tickets = TicketDic.Find(ticketKind);
    const auto ticket = tickets ? ValueAt(*tickets, index) : nullptr;
    return ticket ? ticket->TicketCount : 0;
}

// ---- Worn equipment ----

bool AccountManager::IsEquippedAnywhere(const std::shared_ptr<InvenItem>& item) const {
    // Searches every companion in both lists, while IsMerEquipItem and IsPetEquipItem ask only the
    // current one.
    const auto wearsIt = [&item](const auto& companion) { return Wears(companion.get(), item); };
    return IsCharEquipItem(item) || std::ranges::any_of(MercenaryList, wearsIt) ||
           std::ranges::any_of(PetList, wearsIt);
}

bool AccountManager::IsCharEquipItem(const std::shared_ptr<InvenItem>& item) const {
    return item && item->ItemKey != 0 && FindRecord(EquipList, &InvenItem::ItemKey, item->ItemKey);
}

bool AccountManager::IsMerEquipItem(const std::shared_ptr<InvenItem>& item) const {
    return Wears(Mercenary.get(), item);
}

bool AccountManager::IsPetEquipItem(const std::shared_ptr<InvenItem>& item) const {
    return Wears(Pet.get(), item);
}

}  // namespace vorlane
