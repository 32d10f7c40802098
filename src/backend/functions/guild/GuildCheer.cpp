// The cheer pack: its buyer's guild gets a diamond gift for every member, by mail, and a line in its chat that says
// who sent it. Each purchase counts once, and a member's gift goes out at most once a week.

#include <algorithm>

#include "backend/functions/SavedGame.h"
#include "backend/functions/guild/GuildServer.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"
#include "base/Format.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

using namespace guild;

constexpr std::int64_t kCheerPack = 800974;
constexpr char kDiamondKey[] = "2";
constexpr std::size_t kLongestTransaction = 64;
/// The steps a push key counts in a millisecond, as the devices' keys count them.
constexpr std::int64_t kPushStepsPerMs = 1000;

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

    const Path week = context.UserNode(call.cid) / "cheerWeek";
    if (Whole(context.tree().Read(week), -1) == context.week) {
        const Json answer = Json::Object({{"result", "limit"}});
        context.tree().Write(record, answer);
        return answer;
    }
    context.tree().Write(week, context.week);

    const std::int64_t gift = context.rules.giftEnabled ? std::max<std::int64_t>(0, context.rules.giftDia) : 0;
    const std::vector<std::string> members = context.MemberIds(gid);
    if (gift > 0) {
        const Json items = Json::Array({Json::Object({{"key", kDiamondKey}, {"count", gift}})});
        for (const std::string& member : members)
            SendRewardMail(call.services, member, "guild_cheer_" + transaction, "UI_Guild_CheerMail", items,
                           context.now);
        const std::string nick = context.MyMember()["nick"].AsText("");
        const std::string key = Format("k{0:X14}", context.now * kPushStepsPerMs) + SecureRandom::Hex(4);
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
