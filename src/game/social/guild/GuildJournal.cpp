// The journal of operations whose outcome the device has not seen: kept in the character's preferences until the
// server's verdict confirms or refunds a spending operation, or a boss result has been answered.
#include <algorithm>
#include <charconv>

#include "base/Random.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/social/guild/GuildManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr size_t kReqIdBytes = 10;
constexpr size_t kCancelMax = 10;

// The whole text must be a number that fits: an empty text, "12x" or an overflow gives 0, and
// RefundPending pays nothing for a cost of 0.
std::int64_t ParseCost(std::string_view text) {
    std::int64_t cost = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cost);
    return error == std::errc() && end == text.data() + text.size() ? cost : 0;
}

}  // namespace

std::string GuildManager::NewReqId() {
    return SecureRandom::Hex(kReqIdBytes);
}

// The key depends on the current Cid, so the list in memory belongs to one Cid only.
// ClearForServerSwitch drops it, and the next LoadPending reads under the new key.
std::string GuildManager::PendingKey() const {
    return PENDING_PREFIX + ServerContext::Cid();
}

void GuildManager::LoadPending() {
    if (_pendingLoaded) return;
    _pending.clear();
    // Set before the read, so the preferences are read once and a read that throws is not repeated
    // on every journal call.
    _pendingLoaded = true;
    try {
        for (const std::string& line : Split(Preferences::GetString(PendingKey()), '\n', EmptyParts::Skip)) {
            // A line is reqId, kind, cost and arg: "a1|donate|500|gold" is a gold donation of 500
            // under id a1. A line with fewer than four fields is dropped.
            const std::vector<std::string> fields = Split(line, '|');
            if (fields.size() < 4) continue;
            _pending.push_back({fields[0], fields[1], ParseCost(fields[2]), fields[3]});
        }
    } catch (const std::exception&) {
    }
}

// Rewrites the whole list each time. Callers pass false for flush when a CommitLocal follows and
// does the writing for both.
void GuildManager::SavePending(bool flush) {
    try {
        std::string text;
        for (const PendingOp& op : _pending) {
            text += op.reqId + "|" + op.kind + "|" + std::to_string(op.cost) + "|" + op.arg + "\n";
        }
        Preferences::SetString(PendingKey(), text);
        if (flush) Preferences::Flush();
    } catch (const std::exception&) {
    }
}

void GuildManager::AddPending(const std::string& reqId, const std::string& kind, std::int64_t cost,
                              const std::string& arg, bool flush) {
    LoadPending();
    // An id stands in the journal at most once; a second entry under the same id could be refunded
    // twice.
    std::erase_if(_pending, [&](const PendingOp& op) { return op.reqId == reqId; });
    _pending.push_back({reqId, kind, cost, arg});
    SavePending(flush);
}

void GuildManager::RemovePending(const std::string& reqId, bool flush) {
    LoadPending();
    if (std::erase_if(_pending, [&](const PendingOp& op) { return op.reqId == reqId; }) > 0) SavePending(flush);
}

std::vector<std::string> GuildManager::CancelList() {
    LoadPending();
    // A boss result is never cancelled: it is sent again, and its own answer settles it.
    std::vector<std::string> ids;
    // Operations in flight are left out because their own answer may still settle them. The list
    // takes the oldest first: of twelve idle spends, the first ten are named and two wait for a
    // later list.
    for (const PendingOp& op : _pending) {
        if (ids.size() >= kCancelMax) break;
        if (op.kind != "boss" && !_inFlight.contains(op.reqId)) ids.push_back(op.reqId);
    }
    return ids;
}

void GuildManager::ReconcilePending(const Json& ops) {
    LoadPending();
    if (_pending.empty()) return;
    // A copy, because RemovePending erases from _pending inside the loop and would invalidate its
    // iterators.
    const std::vector<PendingOp> entries = _pending;
    for (const PendingOp& op : entries) {
        if (_inFlight.contains(op.reqId)) continue;
        const bool hasVerdict = ops.IsObject() && ops.Has(op.reqId);
        const std::string verdict = hasVerdict ? ops[op.reqId].ToText() : std::string();
        // A boss entry's arg is the token, a comma, then the damage or the word "cancel":
        // "T1,cancel" sends the cancel for T1 again under the same reqId. A verdict, or an arg
        // without both parts, ends the entry instead.
        if (op.kind == "boss") {
            const std::vector<std::string> parts = Split(op.arg, ',');
            if (!hasVerdict && parts.size() >= 2) {
                if (parts[1] == "cancel") {
                    SubmitBossCancel(parts[0], op.reqId, true);
                } else {
                    SubmitBossHit(parts[0], ToDouble(Json(parts[1]), 0), op.reqId, true);
                }
            } else {
                RemovePending(op.reqId, true);
            }
            continue;
        }
        // Without a verdict the outcome is still unknown, so a spend is neither confirmed nor
        // refunded and stays for the next answer.
        if (!hasVerdict) continue;
        // Held over the goods, the removal and the commit, which belong together: goods given back
        // while the entry stayed in the journal would be given back again.
        const auto whole = SaveTransaction::Scope();
        if (verdict == "ok") {
            // Donated gold counts towards the quest here only once the server has accepted it, so
            // a refunded donation adds nothing.
            if (op.kind == "donate" && op.arg == "gold") QuestUseGold(op.cost);
            RemovePending(op.reqId, false);
            CommitLocal("guild_confirm_" + op.kind);
            if (op.kind == "create") RefreshInfo();
        } else {
            RefundPending(op);
            RemovePending(op.reqId, false);
            CommitLocal("guild_refund_" + op.kind);
        }
    }
    Changed();
}

// Creation is always paid back in diamonds. For the other kinds arg picks gold or purified stone,
// and whatever else it holds, as for a diamond donation, means diamonds.
void GuildManager::RefundPending(const PendingOp& op) {
    AccountManager* account = AccountManager::Existing().Get();
    if (!account || op.cost <= 0) return;
    GOODS_TYPE goods = GOODS_TYPE::DIA;
    if (op.kind != "create" && op.arg == "gold") goods = GOODS_TYPE::GOLD;
    if (op.kind != "create" && op.arg == "stone") goods = GOODS_TYPE::PURIFIED_STONE;
    account->AddGoods(goods, op.cost);
}

// A spend that the disk could not keep is taken back before the server hears of it: a kill would otherwise give the
// goods back and leave the server with what they paid for.
bool GuildManager::TakeBackUnkept(const std::string& reqId) {
    if (SaveTransaction::IsAllOnDisk()) return false;
    LoadPending();
    const auto found = std::ranges::find(_pending, reqId, &PendingOp::reqId);
    if (found == _pending.end()) return false;
    // Copied because RemovePending erases the element that found points to, and the kind is still
    // needed for the commit's reason.
    const PendingOp spent = *found;
    const auto whole = SaveTransaction::Scope();
    RefundPending(spent);
    RemovePending(reqId, false);
    CommitLocal("guild_unsaved_" + spent.kind);
    return true;
}

void GuildManager::CommitLocal(const std::string& reason) {
    try {
        const Ref<LocalDataManager> store = LocalDataManager::Existing();
        const Ref<NetworkManager> actions = NetworkManager::Existing();
        // The full save runs only after the offline login is complete and while the data is
        // neither deleted nor barred from saving. Otherwise only the preferences are flushed, and
        // these hold the journal.
        if (store && actions && actions->offlineLoginCompleted && !store->isDataDeleted && !store->suspendAutoSave) {
            store->SaveAll();
        } else {
            Preferences::Flush();
        }
    } catch (const std::exception&) {
    }
    // The cloud copy follows what it copies onto the disk.
    SaveTransaction::AfterLanding([reason] { SaveCritical(reason); });
}

void GuildManager::SaveCritical(const std::string& reason) {
    try {
        if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) sync->UploadCritical(reason, false);
    } catch (const std::exception&) {
    }
}

void GuildManager::QuestUseGold(std::int64_t delta) {
    if (delta == 0 || !GameManager::Instance) return;
    try {
        GameManager::AddQuestCount(QUEST_TYPE::USE_GOLD, delta);
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
