// Cumulative-spend rewards: the server sums the character's payments, which only the store's records under
// payments/<cid> prove, and pays each unlocked tier once by mail.

#include <algorithm>
#include <limits>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Refusal.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

// Seven days in milliseconds, 7 × 86,400,000. ClaimOpen adds it to the end of an event, so a tier
// earned in time can still be claimed afterwards, while payments made in those days no longer
// count.
constexpr std::int64_t kClaimGraceMs = 604'800'000;

// One step of an event: the won that must be paid in total, and the item lines that the mail then
// carries. ReadEvent keeps a tier only with an amount of at least 1 and at least one item.
struct Tier {
    std::int64_t krw = 0;
    Json items = Json::Array();
};

// The three tests below read the bounds alike: a start of 0 or less means no beginning, an end
// below 1 means no end, and both bounds are inclusive. With start 1000 and end 2000, a payment at
// 2000 counts and one at 2001 does not.
struct SpendEvent {
    std::string id;
    std::int64_t start = 0, end = 0;
    std::string title;
    std::vector<Tier> tiers;

    // Feeds only the "active" flag of the status; whether a claim is taken is up to ClaimOpen.
    bool InWindow(std::int64_t now) const { return !(start > 0 && now < start) && (end < 1 || end >= now); }
    bool ClaimOpen(std::int64_t now) const {
        return !(start > 0 && now < start) && (end < 1 || end + kClaimGraceMs >= now);
    }
    // Takes the time of a payment, not the present. A payment without "at" reads as 0 and so falls
    // outside an event that has a start.
    bool Counts(std::int64_t at) const { return !(start > 0 && at < start) && (end < 1 || at <= end); }
};

// A missing value is not a "false", so an event without "enabled" is on.
bool SaysFalse(const Json& value) {
    return !value.IsNull() && ToLower(value.ToText()) == "false";
}

/// The event as the game reads it, tiers ordered by amount: a tier's number is its place in that order.
std::optional<SpendEvent> ReadEvent(const std::string& id, const Json& node) {
    if (node.IsNull() || SaysFalse(node["enabled"])) return std::nullopt;
    SpendEvent event{.id = id, .start = TuningWhole(node["start"]), .end = TuningWhole(node["end"])};
    const Json& name = node["name"];
    // The English name comes first, then the Korean one; a name that is no object is taken as
    // text. The title becomes the subject of the reward mail, so the id stands in when nothing is
    // left.
    event.title =
        name.IsObject() ? (name["en"].ToText().empty() ? name["ko"].ToText() : name["en"].ToText()) : name.ToText();
    if (event.title.empty()) event.title = id;
    for (const auto& [unused, tierNode] : node["tiers"].Children()) {
        Tier tier{.krw = TuningWhole(tierNode["krw"])};
        for (const auto& [unusedLine, line] : tierNode["items"].Children()) {
            const std::int64_t key = TuningWhole(line["key"]);
            // A bad key drops its line only; the tier keeps its other lines. A missing or zero
            // count below becomes 1.
            if (key < 1 || key > std::numeric_limits<int>::max()) continue;
            tier.items.Push(Json::Object(
                {{"key", std::to_string(key)}, {"count", std::max<std::int64_t>(1, TuningWhole(line["count"]))}}));
        }
        if (tier.krw >= 1 && tier.items.Size() > 0) event.tiers.push_back(std::move(tier));
    }
    // The place in this order names the claim record and the mail id, so reordering the tiers of
    // an open event would tie old claims to other tiers. Being stable, the sort keeps tiers of
    // equal amount in their configured order.
    std::ranges::stable_sort(event.tiers, {}, &Tier::krw);
    if (event.tiers.empty()) return std::nullopt;
    return event;
}

/// The won that the character paid in the event's window; refunded payments do not count.
std::int64_t Total(const Call& call, const SpendEvent& event) {
    std::int64_t total = 0;
    const Json payments = call.services.tree.Read(Path("payments") / call.cid);
    for (const auto& [unused, payment] : payments.Children()) {
        if (payment["refunded"].AsBool() || !event.Counts(TuningWhole(payment["at"]))) continue;
        const std::int64_t krw = std::max<std::int64_t>(0, TuningWhole(payment["krw"]));
        // Compares before adding, because a signed sum past the limit is undefined behaviour: the
        // total stays at the largest value instead of wrapping to a negative one.
        total = krw > std::numeric_limits<std::int64_t>::max() - total ? std::numeric_limits<std::int64_t>::max()
                                                                       : total + krw;
    }
    return total;
}

// Any value stored here means claimed. The event id becomes a path step, so both callers check it
// with IsPlainKey first.
Path ClaimPath(const Call& call, const std::string& eventId, std::size_t tier) {
    return Path("spend_claims") / call.cid / eventId / std::to_string(tier);
}

}  // namespace

Json GetSpendRewardStatus(const Call& call) {
    const std::int64_t now = call.caller.now;
    Json events = Json::Array();
    const Json config = call.services.tree.Read(Path("config/spendRewards/events"));
    for (const auto& [id, node] : config.Children()) {
        if (!IsPlainKey(id)) continue;
        const std::optional<SpendEvent> event = ReadEvent(id, node);
        // Events in their grace week are still listed, with "active" false.
        if (!event || !event->ClaimOpen(now)) continue;
        const std::int64_t total = Total(call, *event);
        Json tiers = Json::Array();
        for (std::size_t index = 0; index < event->tiers.size(); ++index) {
            const Tier& tier = event->tiers[index];
            const bool claimed = !call.services.tree.Read(ClaimPath(call, id, index)).IsNull();
            tiers.Push(Json::Object({{"tier", static_cast<int>(index)},
                                     {"krw", tier.krw},
                                     {"claimed", claimed},
                                     {"claimable", !claimed && total >= tier.krw},
                                     {"items", tier.items}}));
        }
        events.Push(Json::Object({{"id", id},
                                  {"total", total},
                                  {"active", event->InWindow(now)},
                                  {"start", event->start},
                                  {"end", event->end},
                                  {"tiers", std::move(tiers)}}));
    }
    return Json::Object({{"ok", true}, {"events", std::move(events)}});
}

Json ClaimSpendReward(const Call& call) {
    const std::string eventId = call.data["eventId"].AsText();
    if (!IsPlainKey(eventId)) throw Refusal::Invalid("invalid_id");
    const std::optional<SpendEvent> event =
        ReadEvent(eventId, call.services.tree.Read(Path("config/spendRewards/events") / eventId));
    if (!event) throw Refusal(ErrorCode::NotFound, "no_event");
    if (!event->ClaimOpen(call.caller.now)) throw Refusal::Invalid("event_closed");
    // The default of -1 fails the range check, and the integer test refuses a tier such as 1.5
    // rather than rounding it. After this the casts to an unsigned index lose nothing.
    const std::int64_t index = call.data["tier"].AsInt64(-1);
    if (!call.data["tier"].IsInteger() || index < 0 || index >= static_cast<std::int64_t>(event->tiers.size())) {
        throw Refusal(ErrorCode::NotFound, "no_tier");
    }
    const Path claim = ClaimPath(call, eventId, static_cast<std::size_t>(index));
    if (!call.services.tree.Read(claim).IsNull()) throw Refusal(ErrorCode::AlreadyExists, "already_claimed");
    const Tier& tier = event->tiers[static_cast<std::size_t>(index)];
    // Summed afresh from the stored payments, so a refund since the last status call counts here.
    if (Total(call, *event) < tier.krw) throw Refusal(ErrorCode::FailedPrecondition, "precondition_not_met");

    // The claim is recorded before the mail is sent, so a repeated call stops at
    // "already_claimed". The mail id is built from the same event and tier, for example
    // "spend_summer_0".
    call.services.tree.Write(claim, call.caller.now);
    SendRewardMail(call.services, call.cid, "spend_" + eventId + "_" + std::to_string(index), event->title, tier.items,
                   call.caller.now);
    return Json::Object({{"ok", true}});
}

}  // namespace vorlane::backend
