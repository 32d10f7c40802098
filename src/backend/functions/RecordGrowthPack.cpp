// A growth pack that the player bought lengthens their double growth: the server writes the extension into the
// caller's own growth record, once for each purchase, with its own clock and its own number of days for the product.

#include <algorithm>
#include <array>
#include <utility>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Refusal.h"
#include "base/Numbers.h"

namespace vorlane::backend {
namespace {

/// The growth packs and the days that each adds.
constexpr std::array<std::pair<std::int64_t, int>, 3> kPacks = {{{800989, 3}, {800990, 7}, {800991, 14}}};
constexpr std::size_t kLongestTransaction = 64;

bool IsTransactionId(const std::string& id) {
    return !id.empty() && id.size() <= kLongestTransaction && std::ranges::all_of(id, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

}  // namespace

Json RecordGrowthPack(const Call& call) {
    const std::int64_t bmKey = TuningWhole(call.data["bmKey"]);
    const auto pack = std::ranges::find(kPacks, bmKey, &std::pair<std::int64_t, int>::first);
    if (pack == kPacks.end()) throw Refusal::Invalid("invalid_product");
    const std::string transaction = call.data["transactionId"].AsText();
    if (!IsTransactionId(transaction)) throw Refusal::Invalid("invalid_transaction");

    // One extension a purchase, however often the device reports it.
    const Path path = Path("growth_boost") / call.caller.uid / "ext" / transaction;
    const Json stored = call.services.tree.Read(path);
    if (!stored.IsNull()) return Json::Object({{"ok", true}, {"days", stored["days"]}, {"at", stored["at"]}});
    const Json extension = Json::Object({{"at", call.caller.now}, {"days", pack->second}, {"bm", bmKey}});
    call.services.tree.Write(path, extension);
    return Json::Object({{"ok", true}, {"days", pack->second}, {"at", call.caller.now}});
}

}  // namespace vorlane::backend
