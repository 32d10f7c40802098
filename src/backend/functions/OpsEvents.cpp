// The operator's reward events: rewards for what a player spent in a usage window, and for repaying what an operator's
// correction left owing. Each is judged from the tuning, the operator's orders and the player's uploaded save, mailed
// once, and remembered under ops_claims/<uid>.

#include <algorithm>
#include <cmath>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Refusal.h"
#include "base/OrderedMap.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

// Three days (3 * 24 * 3600 * 1000 ms): how long a usage tier stays claimable after the event's
// end when the event sets no claimEnd.
constexpr std::int64_t kClaimGraceMs = 259'200'000;
// These three are keys among the save's string preferences. The text under each is itself JSON,
// which SavedRecord parses.
constexpr char kUsageCounters[] = "Local_UsageEvt";
constexpr char kOrderState[] = "Local_OpsState";
constexpr char kDebts[] = "Local_ClawbackDebt";

// Whatever stands here marks the claim as used; Pay writes the time of the claim.
Path ClaimPath(const std::string& uid, const std::string& claimId) {
    return Path("ops_claims") / uid / claimId;
}

/// On server 1, for the caller's own character.
void RequireServer1(const Call& call) {
    // Server 1's character goes by the account's uid itself, so a different cid means a character
    // of another server.
    if (call.cid != call.caller.uid) throw Refusal::Invalid("server1_only");
}

// Both claims ask this before they look at the event, so a repeated claim hears "already_claimed"
// even after the event has closed or gone.
void RequireUnclaimed(const Call& call, const std::string& claimId) {
    if (!call.services.tree.Read(ClaimPath(call.caller.uid, claimId)).IsNull()) {
        throw Refusal(ErrorCode::AlreadyExists, "already_claimed");
    }
}

// A missing "enabled" leaves the event running; the word false, in whatever letter case, turns it
// off.
bool Disabled(const Json& node) {
    return !node["enabled"].IsNull() && ToLower(node["enabled"].ToText()) == "false";
}

// The opposite default to Disabled: a missing option is off, and only the word true turns it on.
bool Flag(const Json& node) {
    return !node.IsNull() && ToLower(node.ToText()) == "true";
}

// The name is either one text or a set of texts by language, of which English is tried before
// Korean. The callers pass the event's or incident's id as the fallback.
std::string TitleOf(const Json& name, const std::string& fallback) {
    if (name.IsText() && !name.AsText().empty()) return name.AsText();
    for (const char* language : {"en", "ko"}) {
        if (const std::string text = name[language].ToText(); !text.empty()) return text;
    }
    return fallback;
}

/// The reward lines of a tuning node, in the mail's form; lines with a key or count below 1 are left out.
Json RewardLines(const Json& node) {
    // May come back empty, which Pay refuses unless ClaimDebtReward has added a line of its own.
    Json lines = Json::Array();
    for (const auto& [unused, line] : node.Children()) {
        const std::int64_t key = TuningWhole(line["key"]);
        const std::int64_t count = TuningWhole(line["count"]);
        if (key >= 1 && key <= std::numeric_limits<int>::max() && count >= 1) {
            lines.Push(Json::Object({{"key", std::to_string(key)}, {"count", count}}));
        }
    }
    return lines;
}

// Adds to the line that already has this key, so 5 of an item and then 2 more make one line of 7.
// The count must not be negative, or the overflow test below would itself overflow; the caller
// passes at least 1.
void AddLine(Json& lines, std::int64_t key, std::int64_t count) {
    const std::string text = std::to_string(key);
    for (Json& line : lines.Items()) {
        if (line["key"].AsText() == text) {
            const std::int64_t sum = line["count"].AsInt64();
            line.Set("count", sum > std::numeric_limits<std::int64_t>::max() - count
                                  ? std::numeric_limits<std::int64_t>::max()
                                  : sum + count);
            return;
        }
    }
    lines.Push(Json::Object({{"key", text}, {"count", count}}));
}

// A record that is missing or does not parse becomes null, and the callers' comparison of its "u"
// with the uid then turns it down.
Json SavedRecord(const Json& save, const char* key) {
    return Json::Parse(SavedGame::StringPref(save, key)).value_or(Json());
}

// The last step of both claims. The mark and the mail belong to the call's one transaction, so
// neither is left without the other when a Refusal ends it.
Json Pay(const Call& call, const std::string& claimId, const std::string& mailId, const std::string& title,
         const Json& lines) {
    if (lines.Size() == 0) throw Refusal(ErrorCode::FailedPrecondition, "no_reward");
    call.services.tree.Write(ClaimPath(call.caller.uid, claimId), call.caller.now);
    SendRewardMail(call.services, call.cid, mailId, title, lines, call.caller.now);
    return Json::Object({{"ok", true}, {"claim", claimId}});
}

/// The base amounts of an incident's deductions, from the operator's own orders.
std::optional<OrderedMap<std::string, std::int64_t>> OrderedBase(const Json& recovery, const std::string& inc) {
    // Stays unset until an order with amounts is found. The caller falls back to the save's
    // figures only when it is unset, not when the orders' amounts come to nothing.
    std::optional<OrderedMap<std::string, std::int64_t>> base;
    for (const auto& [unused, order] : recovery["orders"].Children()) {
        if (order["t"].AsText() != "deduct" || order["inc"].AsText() != inc || order["st"].AsText() == "cancelled") {
            continue;
        }
        // "baseAmt" takes precedence over "items". Several orders for one incident add up by kind,
        // and a negative amount counts as zero.
        const Json& amounts = order["baseAmt"].IsNull() ? order["items"] : order["baseAmt"];
        if (amounts.IsNull()) continue;
        if (!base) base.emplace();
        for (const auto& [kind, amount] : amounts.Members())
            (*base)[kind] += std::max<std::int64_t>(0, amount.AsInt64());
    }
    return base;
}

// An order of whatever type will do here, not just a deduction, as long as it is not cancelled.
bool NamesIncident(const Json& recovery, const std::string& inc) {
    for (const auto& [unused, order] : recovery["orders"].Children()) {
        if (order["inc"].AsText() == inc && ToLower(order["st"].AsText()) != "cancelled") return true;
    }
    return false;
}

}  // namespace

// Returns only the ids, such as "usage~..." and "debt~...", and not the times stored under them.
Json GetOpsEventStatus(const Call& call) {
    RequireServer1(call);
    Json claims = Json::Array();
    const Json claimed = call.services.tree.Read(Path("ops_claims") / call.caller.uid);
    for (const auto& [claimId, unused] : claimed.Members()) {
        claims.Push(claimId);
    }
    return Json::Object({{"ok", true}, {"claims", std::move(claims)}});
}

Json ClaimUsageReward(const Call& call) {
    RequireServer1(call);
    const std::string eid = call.data["eid"].AsText();
    const std::string catId = call.data["cat"].AsText();
    const std::string tierId = call.data["tier"].AsText();
    if (!IsPlainKey(eid) || !IsPlainKey(catId) || !IsPlainKey(tierId)) throw Refusal::Invalid("invalid_id");
    // The tilde is not allowed in a plain key, so different events, categories and tiers cannot
    // run together into the same claim id.
    const std::string claimId = "usage~" + eid + "~" + catId + "~" + tierId;
    RequireUnclaimed(call, claimId);

    const Json event = call.services.tree.Read(Path("config/usageRewards/events") / eid);
    if (event.IsNull() || Disabled(event)) throw Refusal(ErrorCode::NotFound, "no_event");
    const std::int64_t now = call.caller.now;
    const std::int64_t start = TuningWhole(event["start"]);
    const std::int64_t end = TuningWhole(event["end"]);
    // An explicit claimEnd wins, else the end plus the grace, else 0 for no limit. With an end of
    // 1,000,000,000 and no claimEnd, claims are taken up to 1,259,200,000.
    const std::int64_t claimEnd = TuningWhole(event["claimEnd"]) >= 1 ? TuningWhole(event["claimEnd"])
                                  : end >= 1                          ? end + kClaimGraceMs
                                                                      : 0;
    if ((start > 0 && now < start) || (claimEnd > 0 && now > claimEnd)) throw Refusal::Invalid("event_closed");

    const Json& cat = event["cats"][catId];
    const Json& tier = cat["tiers"][tierId];
    const std::int64_t need = TuningWhole(tier["need"]);
    if (tier.IsNull() || need < 1) throw Refusal(ErrorCode::NotFound, "no_tier");

    // The amount spent is what the uploaded save counted in this event's window.
    const std::optional<Json> save = SavedGame::Load(call.services.tree, call.cid);
    const Json counters = save ? SavedRecord(*save, kUsageCounters) : Json();
    // The counters name the account that they were counted for; those of another account in this
    // save earn nothing.
    if (counters["u"].AsText() != call.caller.uid) throw Refusal(ErrorCode::FailedPrecondition, "not_reached");
    // Sums the category's keys for this event. Amounts below 1 are passed over, and the sum stops
    // at the largest 64-bit value instead of overflowing.
    std::int64_t counted = 0;
    for (const auto& [unused, key] : cat["keys"].Children()) {
        const std::int64_t amount = counters["e"][eid][key.ToText()].AsInt64();
        if (amount > 0)
            counted = amount > std::numeric_limits<std::int64_t>::max() - counted
                          ? std::numeric_limits<std::int64_t>::max()
                          : counted + amount;
    }
    const std::int64_t max = TuningWhole(cat["max"]);
    // Checked before the tier's need: with a max of 1000, a count of 1000 may still pass but 1001
    // is refused, however small the need. A max below 1 sets no ceiling.
    if (max >= 1 && counted > max) throw Refusal(ErrorCode::FailedPrecondition, "over_max");
    if (counted < need) throw Refusal(ErrorCode::FailedPrecondition, "not_reached");

    return Pay(call, claimId, "ops_" + claimId, TitleOf(event["name"], eid), RewardLines(tier["items"]));
}

Json ClaimDebtReward(const Call& call) {
    RequireServer1(call);
    const std::string inc = call.data["inc"].AsText();
    if (!IsPlainKey(inc)) throw Refusal::Invalid("invalid_id");
    const std::string claimId = "debt~" + inc;
    RequireUnclaimed(call, claimId);

    const Json cfg = call.services.tree.Read(Path("config/debtRewards") / inc);
    if (cfg.IsNull() || Disabled(cfg)) throw Refusal(ErrorCode::NotFound, "no_event");
    const std::int64_t now = call.caller.now;
    const std::int64_t start = TuningWhole(cfg["start"]);
    const std::int64_t end = TuningWhole(cfg["end"]);
    // An unset start reads as 0 and so has passed already; an unset end never closes the event.
    // The end itself is still in time.
    if (start > now || (end > 0 && now > end)) throw Refusal::Invalid("event_closed");

    // Only an incident that the operator really posted for this player earns anything.
    const Json recovery = call.services.tree.Read(Path("recovery") / call.caller.uid);
    if (!NamesIncident(recovery, inc)) throw Refusal(ErrorCode::FailedPrecondition, "not_ready");

    const std::optional<Json> save = SavedGame::Load(call.services.tree, call.cid);
    const Json state = save ? SavedRecord(*save, kOrderState) : Json();
    const Json debts = save ? SavedRecord(*save, kDebts) : Json();
    // The operator's orders show that the incident exists; how far it is settled is known only
    // from the save, which must therefore be this account's.
    if (state["u"].AsText() != call.caller.uid) throw Refusal(ErrorCode::FailedPrecondition, "not_ready");
    Json incident;
    for (const Json& entry : state["inc"].Items()) {
        // Where an id occurs more than once, the last entry counts.
        if (entry["id"].AsText() == inc) incident = entry;
    }
    if (incident.IsNull()) throw Refusal(ErrorCode::FailedPrecondition, "not_ready");

    // Counts the kinds that the incident left owing, and those among them forgiven in full. A
    // single kind with a debt still open ends the claim.
    int owed = 0;
    int forgiven = 0;
    for (const auto& [kind, amount] : incident["owe"].Members()) {
        if (amount.AsInt64() < 1) continue;
        if (debts[kind].AsInt64() >= 1) throw Refusal(ErrorCode::FailedPrecondition, "not_ready");
        ++owed;
        if (incident["forgive"][kind].AsInt64() >= amount.AsInt64()) ++forgiven;
    }
    // Owing g1 and g2 with only g1 forgiven gives owed 2 and forgiven 1, which is ready. With both
    // forgiven it is ready unless excludeForgivenOnly is set. An incident that left nothing owing
    // needs includeNoDebt.
    const bool ready = owed == 0 ? Flag(cfg["includeNoDebt"]) : !(forgiven == owed && Flag(cfg["excludeForgivenOnly"]));
    if (!ready) throw Refusal(ErrorCode::FailedPrecondition, "not_ready");

    Json lines = RewardLines(cfg["rewards"]);
    // A number keeps its fraction, so 2.5 means 2.5 percent, while the text "2.5" goes through
    // TuningWhole and means 2.
    const double pct = std::clamp(
        cfg["repaidPct"].IsNumber() ? cfg["repaidPct"].AsDouble() : static_cast<double>(TuningWhole(cfg["repaidPct"])),
        0.0, 100.0);
    if (pct > 0) {
        // A pctExclude in the tuning replaces this default instead of adding to it, so it has to
        // name g8 again to keep it out.
        std::vector<std::string> excluded{"g8"};
        if (!cfg["pctExclude"].IsNull()) {
            excluded.clear();
            for (const auto& [unused, kind] : cfg["pctExclude"].Children()) excluded.push_back(kind.ToText());
        }
        OrderedMap<std::string, std::int64_t> base;
        // The operator's own orders are preferred to the save's account of the incident, where
        // what was taken and what was left owing together make the base.
        if (auto ordered = OrderedBase(recovery, inc)) {
            base = std::move(*ordered);
        } else {
            for (const char* part : {"took", "owe"}) {
                for (const auto& [kind, amount] : incident[part].Members()) {
                    base[kind] += std::max<std::int64_t>(0, amount.AsInt64());
                }
            }
        }
        for (const auto& [kind, amount] : base) {
            // A kind is a letter, g or t, followed by the item's key: "g12" gives 12. Other kinds
            // earn no share.
            const bool keyed = kind.size() >= 2 && (kind[0] == 'g' || kind[0] == 't');
            const std::int64_t key = keyed ? TuningWhole(Json(kind.substr(1))) : 0;
            if (amount < 1 || key < 1 || std::ranges::find(excluded, kind) != excluded.end()) continue;
            // Rounds down but pays at least 1: 10 percent of 25 gives 2, and of 5 gives 1. An item
            // already among the fixed rewards has its line raised.
            AddLine(lines, key, std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(pct * amount / 100))));
        }
    }
    return Pay(call, claimId, "ops_" + claimId, TitleOf(cfg["name"], inc), lines);
}

}  // namespace vorlane::backend
