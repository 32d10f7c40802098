// The stand-in store's side of a purchase. A phone's store tells its server of every purchase that it verified; the
// stand-in store charges nothing and verifies nothing, so this is where its purchases are written down: each once,
// under the character that bought it, with the product and the price in won that the game's table gives it.

#include <algorithm>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Seeds.h"

namespace vorlane::backend {
namespace {

constexpr char kProductTable[] = "ScriptTables/DataTables/BM.json";
/// The price type of a product bought in the store, for money.
constexpr std::int64_t kStorePrice = 1;

/// The products of the game's table, read once for each resource folder.
const Json& ProductRows(const Services& services) {
    return GameTableRows(services, kProductTable, "Store");
}

/// The won that a store product costs; 0 for a product that is not sold in the store.
std::int64_t StorePriceWon(const Services& services, std::int64_t product) {
    const Json& row = ProductRows(services)[std::to_string(product)];
    if (!row.IsObject() || TuningWhole(row["BMFree_PriceType"]) != kStorePrice || row["BM_PID"].AsText("").empty()) {
        return 0;
    }
    const std::int64_t base = TuningWhole(row["BM_BasePrice"]);
    return base > 0 ? base : std::max<std::int64_t>(0, TuningWhole(row["BM_Price"]));
}

}  // namespace

Json RecordStandInPurchase(const Call& call) {
    const std::int64_t product = TuningWhole(call.data["bmKey"]);
    const std::string transaction = call.data["transactionId"].AsText("");
    if (!IsPlainKey(transaction)) throw Refusal::Invalid("invalid_transaction");
    const std::int64_t krw = StorePriceWon(call.services, product);
    if (krw <= 0) throw Refusal::Invalid("invalid_product");

    // A purchase is written once: told again, it is the same one; another product under its id is refused.
    const Path record = Path("payments") / call.cid / transaction;
    if (const Json stored = call.services.tree.Read(record); !stored.IsNull()) {
        if (TuningWhole(stored["product"]) != product) throw Refusal::Invalid("transaction_taken");
        return Json::Object({{"ok", true}, {"replay", true}});
    }
    call.services.tree.Write(
        record, Json::Object({{"product", product}, {"krw", krw}, {"at", call.caller.now}, {"store", "stand-in"}}));
    return Json::Object({{"ok", true}});
}

}  // namespace vorlane::backend
