// The cheer pack: its buyer's guild gets a diamond gift for every member, by mail, and a line in its chat that says
// who sent it. Only a purchase that the store recorded counts, and it counts once, for one account; a buyer's gift
// goes out at most once a week.

#include <algorithm>

#include "backend/functions/SavedGame.h"
#include "backend/functions/guild/GuildServer.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"
#include "backend/services/ChatRules.h"

namespace vorlane::backend {
namespace {

using namespace guild;

constexpr std::int64_t kCheerPack = 800974;
constexpr char kDiamondKey[] = "2";
constexpr std::size_t kLongestTransaction = 64;

bool IsTransactionId(const std::string& id) {
    return !id.empty() && id.size() <= kLongestTransaction && std::ranges::all_of(id, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

}  // namespace

Json GuildCheerGift(const Call& call) {
    const Context context(call);
    if (TuningWhole(call.data["bmKey"]) != kCheerPack) throw Refusal::Invalid("invalid_product");
    const std::string transaction = call.data["transactionId"].AsText("");
    if (!IsTransactionId(transaction)) throw Refusal::Invalid("invalid_transaction");

    // A purchase that was reported before gets the same answer, whatever happened since.
    const Path record = context.UserNode(call.cid) / "cheer" / transaction;
    if (const Json stored = context.tree().Read(record); !stored.IsNull()) {
        Json answer = stored;
        answer.Set("replay", true);
        return answer;
    }
    if (IsBlocked(context.tree(), call.caller.uid)) return Word("blocked");
    if (!context.rules.OpenTo(call.caller.uid)) return Word("disabled");
    const std::string gid = context.MyGid();
    if (gid.empty()) return Word("not_member");

    // The store's record of this purchase, of this product, not taken back and not spent on a gift before. Its
    // absence is not written down: the store's record may come later, and the report is then heard again.
    const Path payment = Path("payments") / call.cid / transaction;
    const Json paid = context.tree().Read(payment);
    if (!paid.IsObject() || TuningWhole(paid["product"]) != kCheerPack) return Word("no_payment");
    if (paid["refunded"].AsBool()) return Word("refunded");
    const Path use = Path("payment_uses") / transaction;
    if (!paid["usedAt"].IsNull() || !context.tree().Read(use).IsNull()) return Word("used");

    const Path week = context.UserNode(call.cid) / "cheerWeek";
    if (Whole(context.tree().Read(week), -1) == context.week) {
        const Json answer = Json::Object({{"result", "limit"}});
        context.tree().Write(record, answer);
        return answer;
    }
    context.tree().Write(week, context.week);
    context.tree().Write(payment / "usedAt", context.now);
    context.tree().Write(use, Json::Object({{"cid", call.cid}, {"at", context.now}}));

    const std::int64_t gift = context.rules.giftEnabled ? std::max<std::int64_t>(0, context.rules.giftDia) : 0;
    const std::vector<std::string> members = context.MemberIds(gid);
    if (gift > 0) {
        const Json items = Json::Array({Json::Object({{"key", kDiamondKey}, {"count", gift}})});
        // A mail that is there already is a member's own, taken or not: a gift never replaces it.
        const std::string mailId = "guild_cheer_" + transaction;
        for (const std::string& member : members) {
            if (!context.docs().Get(Path("mailbox") / member / "mails" / mailId).IsNull()) continue;
            SendRewardMail(call.services, member, mailId, "UI_Guild_CheerMail", items, context.now);
        }
        const std::string nick = ClaimedNickname(call);
        const std::string key = NewPushKey(context.now);
        context.tree().Write(
            Path("chat/guild") / gid / key,
            Json::Object(
                {{"uid", call.caller.uid}, {"nick", nick}, {"msg", ""}, {"sys", "gift"}, {"ts", context.now}}));
    }
    const Json answer =
        Json::Object({{"result", "ok"}, {"gift", gift}, {"members", static_cast<std::int64_t>(members.size())}});
    context.tree().Write(record, answer);
    return answer;
}

}  // namespace vorlane::backend
