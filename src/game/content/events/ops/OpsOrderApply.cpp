// One operator order, applied so that it counts exactly once.

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/OpsOrderState.h"
#include "game/content/shop/MileageLogger.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

// Applies one operator order to a user's tickets, currencies and debts. ApplyOne works out the
// result in memory, then commits it in a fixed order: journal, tickets, debts, state, currencies.
// The journal bridges the gap between the ticket save and the writes after it: RecoverJournal
// compares it with the live counts to finish or drop an interrupted order. RecoverJournal must run
// before such an order is tried again, because ApplyOne does not look at an old journal.
constexpr int kArenaTicketType = 4;
constexpr int kRefillTicketType = 1;
// Key 3001 maps to index 0 of the refill list, so key 3003 maps to index 2.
constexpr int kRefillTicketBase = 3001;
constexpr std::int64_t kMaxDebt = std::numeric_limits<std::int64_t>::max();

bool IsCurrency(const std::string& kind) {
    return kind == ClawbackDebt::DIA || kind == ClawbackDebt::STONE || kind == ClawbackDebt::MILEAGE;
}

bool HasAmounts(const OpsOrder::LogEntry& entry) {
    return !entry.took.empty() || !entry.owe.empty() || !entry.forgive.empty() || !entry.grant.empty();
}

}  // namespace

// Reads the number after the first character: "t3001" gives 3001. Trailing characters, as in
// "t12x", or a number too large for int give 0. A minus sign does parse, so Supported also rejects
// negative keys.
int OpsOrder::TicketKey(const std::string& kind) {
    if (kind.size() < 2) return 0;
    int key = 0;
    const char* first = kind.data() + 1;
    const char* last = kind.data() + kind.size();
    const auto [end, error] = std::from_chars(first, last, key);
    return error == std::errc() && end == last ? key : 0;
}

// isTicket is reset first, so it is true only together with a true result; a currency returns true
// and leaves it false.
bool OpsOrder::Supported(const std::string& kind, bool& isTicket) {
    isTicket = false;
    if (IsCurrency(kind)) return true;
    if (kind.empty() || kind[0] != 't') return false;
    const int key = TicketKey(kind);
    if (key <= 0) return false;
    const Tables::Ticket* row = Tables::Ticket::Get(key);
    if (!row || row->TicketType == kArenaTicketType) return false;
    isTicket = true;
    return true;
}

std::int64_t OpsOrder::GoodsHave(const std::string& kind) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    if (kind == ClawbackDebt::DIA) return account->Dia;
    if (kind == ClawbackDebt::STONE) return account->PurifiedStone;
    if (kind == ClawbackDebt::MILEAGE) return account->Mileage;
    return 0;
}

// Looks up without creating, so reading a count leaves the ticket list unchanged. A missing record
// and a negative count both read as 0.
std::int64_t OpsOrder::TicketHave(const std::string& kind) {
    const std::shared_ptr<TicketData> record = FindTicket(TicketKey(kind), false);
    return record ? std::max(0, record->TicketCount) : 0;
}

std::shared_ptr<TicketData> OpsOrder::FindTicket(int key, bool create) {
    const Tables::Ticket* row = Tables::Ticket::Get(key);
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !row || row->TicketType == kArenaTicketType) return nullptr;

    RecordList<TicketData>* list = account->TicketDic.Find(row->TicketType);
    if (!list) {
        if (!create) return nullptr;
        list = &account->TicketDic[row->TicketType];
    }
    for (const auto& record : *list) {
        if (record && record->TicketKey == key) return record;
    }
    // Refill tickets are also found by position: a slot whose key is still 0 stands for the key
    // its index implies. Only a creating call writes the key into the slot, and a slot holding
    // another key is left alone.
    if (row->TicketType == kRefillTicketType) {
        const int index = key - kRefillTicketBase;
        if (index >= 0 && static_cast<std::size_t>(index) < list->size()) {
            const auto& slot = (*list)[index];
            if (slot && (slot->TicketKey == 0 || slot->TicketKey == key)) {
                if (create) slot->TicketKey = key;
                return slot;
            }
        }
    }
    if (!create) return nullptr;
    auto record = std::make_shared<TicketData>(TicketData{.TicketKey = key});
    list->push_back(record);
    return record;
}

void OpsOrder::SetTicketCount(const std::shared_ptr<TicketData>& record, int target) {
    if (target < record->TicketCount) {
        // The operator's removal is not the player's spending.
        const UsageCounter::Suppressed suppressed;
        AccountManager::ConsumeTicketCount(record, record->TicketCount - target);
    } else {
        record->TicketCount = target;
    }
}

// Takes changes, not final balances, so it adds to whatever the account holds at that moment, also
// when RecoverJournal calls it later. A result below zero becomes 0.
void OpsOrder::ApplyGoods(const Amounts& delta, int q, const std::string* inc) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    for (const auto& [kind, change] : delta) {
        const std::int64_t before = GoodsHave(kind);
        const std::int64_t after = std::max<std::int64_t>(0, SaturatingAdd(before, change));
        // Set directly: an operator's change neither repays a debt nor counts as spending.
        if (kind == ClawbackDebt::DIA) {
            account->Dia = after;
        } else if (kind == ClawbackDebt::STONE) {
            account->PurifiedStone = after;
        } else if (kind == ClawbackDebt::MILEAGE) {
            account->Mileage = after;
            // Logs the change that really happened: with 50 held and a change of -80, the amount
            // is -50. Order 7 of incident abc gives the reason "ops_abc_q7"; recovery passes no
            // incident and gives "ops__q7". The balance is already set, so a logging exception
            // does not stop the order.
            try {
                MileageLogger::NextReason = Concat("ops_", inc ? *inc : std::string(), "_q", q);
                MileageLogger::Log(after - before, before, after);
            } catch (const std::exception&) {
            }
        }
    }
}

// Orders with the same incident id share one entry; an order without an id gets one from its
// number, such as "q7". The entry keeps the time of the order that created it, while later
// non-empty texts replace earlier ones.
OpsOrder::Incident& OpsOrder::FindOrAddIncident(State& state, const Order& order, int q, std::int64_t at) {
    const std::string id = order.inc.empty() ? Concat('q', q) : order.inc;
    auto found = std::ranges::find(state.inc, id, &Incident::id);
    if (found == state.inc.end()) {
        state.inc.push_back({.id = id, .at = at});
        found = state.inc.end() - 1;
    }
    if (!order.ko.empty()) found->ko = order.ko;
    if (!order.en.empty()) found->en = order.en;
    return *found;
}

void OpsOrder::Merge(Amounts& to, const Amounts& add) {
    for (const auto& [kind, amount] : add) {
        std::int64_t& sum = to[kind];
        sum = SaturatingAdd(sum, amount);
    }
}

// A failed flush counts as failure, because ApplyOne changes tickets on the strength of a true
// result and recovery then depends on the stored journal.
bool OpsOrder::WriteJournal(const Journal& journal) {
    try {
        Preferences::SetString(JOURNAL_KEY, ToJsonText(journal));
        if (const FileStatus flushed = Preferences::Flush(); !flushed) {
            Debug::LogError("[OpsOrder] 저널 저장 실패: " + flushed.message);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[OpsOrder] 저널 저장 실패: ") + error.what());
        return false;
    }
}

void OpsOrder::ClearJournal() {
    try {
        Preferences::DeleteKey(JOURNAL_KEY);
        Preferences::Flush();
    } catch (const std::exception&) {
    }
}

// True means q is used up, even if the order was missing (null), cancelled or of an unknown type
// and changed nothing. False means it did not complete; if the journal was kept, the tickets may
// already be saved. Pass state.s + 1 as q, since RecoverJournal accepts no other step.
bool OpsOrder::ApplyOne(const std::string& uid, const State& state, int q, const Order* order) {
    LogEntry entry{.q = q, .t = order ? order->t : "missing", .inc = order ? order->inc : "", .at = NowMs()};

    bool acts = false;
    if (!order) {
        entry.skip.push_back("missing");
    } else if (ToLower(order->st) == "cancelled") {
        entry.skip.push_back("cancelled");
    } else if (const std::string type = ToLower(order->t); type != "deduct" && type != "forgive" && type != "grant") {
        entry.skip.push_back("type:" + order->t);
    } else {
        acts = true;
    }

    OrderedMap<std::string, int> ticketsBefore, ticketsAfter;
    Amounts goodsDelta;
    ClawbackDebt::Table debt = ClawbackDebt::All();
    const ClawbackDebt::Table debtBefore = debt;

    if (acts) {
        const std::string type = ToLower(order->t);
        for (const auto& [kind, amount] : order->items) {
            bool isTicket = false;
            const bool supported = Supported(kind, isTicket);
            // A rejected item is logged and skipped by itself; the order's other items still
            // apply.
            if (!supported || amount <= 0 || amount > (isTicket ? MAX_TICKET : MAX_GOODS)) {
                entry.skip.push_back(kind);
                continue;
            }
            const std::int64_t have = isTicket ? TicketHave(kind) : GoodsHave(kind);
            const std::int64_t owed = debt.ValueOr(kind);
            std::int64_t debtChange = 0;
            std::int64_t amountChange = 0;
            if (type == "deduct") {
                // With 30 held and 100 to deduct, 30 are taken and 70 become debt. A negative
                // balance counts as nothing to take.
                const std::int64_t take = std::min(std::max<std::int64_t>(0, have), amount);
                const std::int64_t owe = amount - take;
                if (take > 0) entry.took[kind] = take;
                if (owe > 0) entry.owe[kind] = owe;
                debtChange = owe;
                amountChange = -take;
            } else if (type == "forgive") {
                // Forgiving touches debt only: 80 against a debt of 50 cancels 50, and the other
                // 30 are dropped.
                const std::int64_t forgiven = std::min(owed, amount);
                if (forgiven > 0) entry.forgive[kind] = forgiven;
                debtChange = -forgiven;
            } else {
                // A grant pays off debt first: 100 against a debt of 70 clears it and adds 30 to
                // the balance. The entry still records 100.
                const std::int64_t repaid = std::min(owed, amount);
                entry.grant[kind] = amount;
                debtChange = -repaid;
                amountChange = amount - repaid;
            }
            if (amountChange != 0) {
                if (isTicket) {
                    // Tickets are kept as absolute counts, because RecoverJournal compares the
                    // earlier count with the live one. Currencies are kept as changes.
                    ticketsBefore[kind] = static_cast<int>(have);
                    ticketsAfter[kind] = static_cast<int>(
                        std::clamp<std::int64_t>(have + amountChange, 0, std::numeric_limits<int>::max()));
                } else {
                    goodsDelta[kind] = amountChange;
                }
            }
            // Testing against kMaxDebt - debtChange keeps the sum from overflowing; a larger debt
            // stops at the maximum. A cleared kind is erased, not stored as 0, because StatusMail
            // reads an empty table as nothing owed.
            const std::int64_t newDebt = debtChange > 0 && owed > kMaxDebt - debtChange ? kMaxDebt : owed + debtChange;
            if (newDebt < 1) {
                debt.erase(kind);
            } else {
                debt.insert_or_assign(kind, newDebt);
            }
        }
    }

    // The changes go into a copy, and s advances for a skipped order too, so that order uses up
    // its number.
    State next = Clone(state);
    next.u = uid;
    next.s = q;
    next.lastAt = entry.at;
    if (acts) {
        Incident& incident = FindOrAddIncident(next, *order, q, entry.at);
        Merge(incident.took, entry.took);
        Merge(incident.owe, entry.owe);
        Merge(incident.forgive, entry.forgive);
        Merge(incident.grant, entry.grant);
    }
    // This check must come before entry is moved into the log.
    if (HasAmounts(entry)) next.toast = q;
    next.log.push_back(std::move(entry));
    const std::string nextText = SerializeState(std::move(next));

    if (!ticketsAfter.empty()) {
        // b and q let recovery check that the state is still the one this order started from.
        // debtAfter and stateAfter are finished results, so nothing has to be worked out again.
        const Journal journal{.u = uid,
                              .b = state.s,
                              .q = q,
                              .tBefore = ticketsBefore,
                              .tAfter = ticketsAfter,
                              .gDelta = goodsDelta,
                              .debtAfter = debt,
                              .stateAfter = nextText};
        if (!WriteJournal(journal)) return false;

        OrderedMap<std::string, int> freeBefore;
        for (const auto& [kind, target] : ticketsAfter) {
            if (const auto record = FindTicket(TicketKey(kind), true)) {
                freeBefore[kind] = record->FreeCount;
                SetTicketCount(record, target);
            }
        }
        LocalDataManager::Instance()->SaveTickets();
        // A sealed guard is treated as a failed ticket save: the counts in memory go back to their
        // old values and the journal is dropped, so a retry starts afresh.
        if (SaveFailGuard::Sealed()) {
            for (const auto& [kind, before] : ticketsBefore) {
                if (const auto record = FindTicket(TicketKey(kind), false)) {
                    record->TicketCount = before;
                    if (const int* free = freeBefore.Find(kind)) {
                        record->FreeCount = std::clamp(*free, 0, record->TicketCount);
                    }
                }
            }
            ClearJournal();
            return false;
        }
    }

    // From here on a failure keeps the journal, if one was written, so that RecoverJournal can
    // complete an order whose tickets are already saved.
    if (!ClawbackDebt::SetAll(debt)) return false;
    if (!WriteStateRaw(nextText)) {
        ClawbackDebt::SetAll(debtBefore);
        return false;
    }
    // Currencies move only after the debts and the state are written, so a failure above leaves
    // them untouched.
    ApplyGoods(goodsDelta, q, order ? &order->inc : nullptr);
    // If the delete fails, the journal's b no longer matches the stored s, and RecoverJournal
    // discards it instead of replaying it.
    try {
        Preferences::DeleteKey(JOURNAL_KEY);
    } catch (const std::exception&) {
    }
    LocalDataManager::Instance()->SaveAll();
    return true;
}

// False means the rest of the order could not be written and the journal stays for another try.
// True leaves the way free for the next order.
bool OpsOrder::RecoverJournal(const std::string& uid) {
    std::string text;
    try {
        text = Preferences::GetString(JOURNAL_KEY);
    } catch (const std::exception&) {
    }
    if (text.empty()) return true;

    const std::optional<Journal> journal = FromJsonText<Journal>(text);
    const std::shared_ptr<const State> state = LoadState(uid);
    // With b = 6 and q = 7, a stored s of 7 means the order was completed and the journal is only
    // a leftover.
    if (journal && journal->u == uid && state->s == journal->b && journal->q == state->s + 1 && journal->tAfter &&
        journal->tBefore) {
        for (const auto& [kind, before] : *journal->tBefore) {
            // One differing count is enough, because one save covers the order's tickets: 5 noted
            // and 2 held now means the change went through.
            if (TicketHave(kind) == before) continue;
            // The tickets were changed and saved: finish the rest of the order.
            if (!ClawbackDebt::SetAll(journal->debtAfter) || !WriteStateRaw(journal->stateAfter)) {
                Debug::LogError("[OpsOrder] 저널 마무리 실패 — 다음에 다시");
                return false;
            }
            // The state still stood at b, so ApplyOne had not reached its own ApplyGoods and the
            // changes are still due.
            ApplyGoods(journal->gDelta, journal->q, nullptr);
            try {
                Preferences::DeleteKey(JOURNAL_KEY);
            } catch (const std::exception&) {
            }
            LocalDataManager::Instance()->SaveAll();
            return true;
        }
    }
    // The tickets never changed, or the journal belongs elsewhere: the order is applied afresh.
    ClearJournal();
    return true;
}

}  // namespace vorlane
