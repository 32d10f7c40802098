// Coupon codes. The operator lists each code under coupons/<code> with its reward, its window and how many accounts
// may use it; the caller is told one result word. A code pays one server mail per account, whatever the call
// carries: the caller comes from the sign-in, and the reward from the code's own node.

#include <algorithm>
#include <limits>

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr std::size_t kShortestCode = 6;
constexpr std::size_t kLongestCode = 24;

bool LooksLikeCode(const std::string& code) {
    return code.size() >= kShortestCode && code.size() <= kLongestCode && std::ranges::all_of(code, [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

Json Answer(std::string_view result) {
    return Json::Object({{"ok", result == "ok"}, {"result", std::string(result)}});
}

/// The reward lines of a code, in the mail's form: [{"key", "count"}] or {key: count}. A count above 2^63 - 1 is
/// capped there; keys and counts below 1 are left out.
Json RewardLines(const Json& items) {
    Json lines = Json::Array();
    const auto add = [&lines](std::int64_t key, std::int64_t count) {
        if (key >= 1 && key <= std::numeric_limits<int>::max() && count >= 1) {
            lines.Push(Json::Object({{"key", std::to_string(key)}, {"count", count}}));
        }
    };
    if (items.IsObject() && !items.Has("key")) {
        for (const auto& [key, count] : items.Members()) add(TuningWhole(Json(key)), TuningWhole(count));
    } else {
        for (const auto& [unused, line] : items.Children()) add(TuningWhole(line["key"]), TuningWhole(line["count"]));
    }
    return lines;
}

bool Enabled(const Json& coupon) {
    return coupon["enabled"].IsNull() || ToLower(coupon["enabled"].ToText()) != "false";
}

}  // namespace

Json RedeemCoupon(const Call& call) {
    const std::string code = call.data["code"].ToText();
    if (!LooksLikeCode(code)) return Answer("not_found");

    const Json coupon = call.services.tree.Read(Path("coupons") / code);
    if (!coupon.IsObject()) return Answer("not_found");
    if (!Enabled(coupon)) return Answer("inactive");
    const std::int64_t now = call.caller.now;
    const std::int64_t start = TuningWhole(coupon["start"]);
    const std::int64_t end = TuningWhole(coupon["end"]);
    if (start > 0 && now < start) return Answer("inactive");
    if (end > 0 && now >= end) return Answer("expired");

    // One use an account: both servers' characters share the mark.
    const Path claim = Path("coupon_claims") / call.caller.uid / code;
    if (!call.services.tree.Read(claim).IsNull()) return Answer("already");
    const Path uses = Path("coupon_uses") / code;
    const std::int64_t used = TuningWhole(call.services.tree.Read(uses));
    const std::int64_t maxUses = TuningWhole(coupon["maxUses"]);
    if (maxUses > 0 && used >= maxUses) return Answer("exhausted");

    const Json lines = RewardLines(coupon["items"]);
    if (lines.Size() == 0) return Answer("inactive");
    const std::string title = coupon["title"].IsText() && !coupon["title"].AsText().empty() ? coupon["title"].AsText()
                                                                                            : "UI_Coupon_MailTitle";
    call.services.tree.Write(claim, now);
    call.services.tree.Write(uses, used + 1);
    // Who redeemed it and when, by code, for the operators.
    call.services.tree.Write(Path("coupon_redemptions") / code / call.caller.uid,
                             Json::Object({{"at", now}, {"cid", call.cid}}));
    SendRewardMail(call.services, call.cid, "coupon_" + code, title, lines, now);
    return Answer("ok");
}

}  // namespace vorlane::backend
