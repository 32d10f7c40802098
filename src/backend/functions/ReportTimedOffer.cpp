// The start of a player's timed-offer window, as the device reports it. The first report of a product stands, and a
// start that lies ahead of the server's clock is taken as now, so that no later report can move a window on.

#include <algorithm>
#include <cmath>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Refusal.h"
#include "base/Numbers.h"

namespace vorlane::backend {
namespace {

constexpr std::int64_t kFirstProduct = 800000;
constexpr std::int64_t kLastProduct = 899999;

}  // namespace

Json ReportTimedOffer(const Call& call) {
    const std::int64_t bmKey = TuningWhole(call.data["bmKey"]);
    if (bmKey < kFirstProduct || bmKey > kLastProduct) throw Refusal::Invalid("invalid_product");
    const Json& start = call.data["startSec"];
    if (!start.IsNumber() || !std::isfinite(start.AsDouble()) || start.AsDouble() < 0) {
        throw Refusal::Invalid("invalid_start");
    }

    const Path path = Path("timed_offers") / call.cid / std::to_string(bmKey);
    const Json stored = call.services.tree.Read(path);
    if (!stored.IsNull()) return Json::Object({{"ok", true}, {"startSec", stored["startSec"]}});

    const std::int64_t nowSec = call.caller.now / 1000;
    const std::int64_t startSec = std::min(FloorToInt64(start.AsDouble()), nowSec);
    call.services.tree.Write(path, Json::Object({{"startSec", startSec}, {"reportedAt", call.caller.now}}));
    return Json::Object({{"ok", true}, {"startSec", startSec}});
}

}  // namespace vorlane::backend
