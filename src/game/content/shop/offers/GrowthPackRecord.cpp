/*
 * Reports bought growth packs to a cloud function and keeps each report in the preferences until
 * it is settled. OnGranted stores the purchase before it sends, so a report that fails is still
 * there for a later SendPending. SendPending goes through the stored list, skips what is already
 * on its way, and removes an entry once the server has accepted it or refused it as invalid.
 */
#include "game/content/shop/GrowthPackRecord.h"

#include <charconv>
#include <set>
#include <vector>

#include "base/Json.h"
#include "base/RunState.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/shop/TimedOffers.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

struct Entry {
    int bmKey = 0;
    std::string transaction;
};

/// The reports on their way, so that a second attempt does not send one twice at once.
std::set<std::string>& InFlight() {
    static std::set<std::string> sending;
    static const bool kept = RunState::OnNewRun([] { sending.clear(); });
    (void)kept;
    return sending;
}

// Reads the form that Store writes, such as "12:abc|15:def", which gives key 12 with abc and key
// 15 with def.
std::vector<Entry> Pending() {
    std::vector<Entry> entries;
    const std::string stored = Preferences::GetString(GrowthPackRecord::PENDING_KEY);
    std::size_t from = 0;
    while (from < stored.size()) {
        // Without a further bar the part runs to the end; the start then moves past the size and
        // the loop stops.
        const std::size_t bar = std::min(stored.find('|', from), stored.size());
        const std::string part = stored.substr(from, bar - from);
        const std::size_t colon = part.find(':');
        int key = 0;
        // A part counts only with a number before its first colon and some text after it; other
        // parts are skipped.
        if (colon != std::string::npos && std::from_chars(part.data(), part.data() + colon, key).ec == std::errc() &&
            colon + 1 < part.size())
            entries.push_back({key, part.substr(colon + 1)});
        from = bar + 1;
    }
    return entries;
}

void Store(const std::vector<Entry>& entries) {
    std::string joined;
    for (const Entry& entry : entries) {
        if (!joined.empty()) joined += '|';
        joined += std::to_string(entry.bmKey) + ":" + entry.transaction;
    }
    Preferences::SetString(GrowthPackRecord::PENDING_KEY, joined);
    Preferences::Flush();
}

// Reads the list again instead of using an earlier copy, because entries may have been added while
// the call was under way.
void Forget(const std::string& transaction) {
    std::vector<Entry> entries = Pending();
    std::erase_if(entries, [&](const Entry& entry) { return entry.transaction == transaction; });
    Store(entries);
}

}  // namespace

void GrowthPackRecord::OnGranted(int bmKey, const std::string& receipt) {
    const TimedOffers::Offer* offer = TimedOffers::OfferOf(bmKey);
    if (!offer || !offer->IsGrowthPack()) return;
    const std::optional<Json> parsed = Json::Parse(receipt);
    const std::string transaction = parsed ? (*parsed)["transactionId"].AsText() : std::string();
    if (transaction.empty()) return;
    // A transaction already on the list is not stored twice, but the repeated grant still sets off
    // a send.
    std::vector<Entry> entries = Pending();
    for (const Entry& entry : entries)
        if (entry.transaction == transaction) return SendPending();
    entries.push_back({bmKey, transaction});
    Store(entries);
    SendPending();
}

bool GrowthPackRecord::HasPending() {
    return !Pending().empty();
}

void GrowthPackRecord::SendPending() {
    if (!AuthHelper::IsLoggedIn()) return;
    for (const Entry& entry : Pending()) {
        if (!InFlight().insert(entry.transaction).second) continue;
        // The entry is captured by value, since the answers may come after this loop and its list
        // are gone.
        Cloud::Auth().GetIdToken([entry](const CloudResult& token) {
            Json request = Json::Object({{"bmKey", entry.bmKey},
                                         {"transactionId", entry.transaction},
                                         {"idToken", token.Ok() ? token.value.ToText() : ""}});
            Cloud::Functions().Call(FUNCTION, std::move(request), [entry](const CloudResult& answer) {
                // The mark goes first, on every answer, so an entry that stays on the list can be
                // sent again.
                InFlight().erase(entry.transaction);
                // A refusal will not change with another try; a failure to reach the server will.
                if (!answer.Ok() && answer.code != CloudErrorCode::InvalidArgument) return;
                Forget(entry.transaction);
                GrowthBoost::OnPurchased(entry.bmKey);
            });
        });
    }
}

}  // namespace vorlane
