// What a member does each day and week: the check-in with its tiers, the donations and the guild shop.

#include <algorithm>
#include <cmath>

#include "backend/functions/SavedGame.h"
#include "backend/functions/guild/GuildServer.h"
#include "backend/services/Characters.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

using namespace guild;

constexpr char kDiamondKey[] = "2";
constexpr char kStoneKey[] = "3";

}  // namespace

namespace guild {

// Pays the tiers that the guild's count passes on its way from `before` to `after`. Tiers reached
// earlier in the day are skipped, so the two counts must follow on from the call before.
void Context::PayCheckInTiers(const std::string& gid, std::int64_t before, std::int64_t after) const {
    for (size_t index = 0; index < rules.tiers.size(); ++index) {
        const Rules::Tier& tier = rules.tiers[index];
        // A tier at 5 is paid when the count goes from 4 to 5, and not again from 5 to 6. A tier
        // below 1 is switched off.
        if (tier.n < 1 || before >= tier.n || after < tier.n) continue;
        // The reward goes to each member of the guild, whether or not he checked in himself.
        for (const std::string& member : MemberIds(gid)) {
            const Json doc = docs().Get(MemberDoc(gid, member));
            std::int64_t dia = tier.dia;
            // A tier with minutes pays by the member's stage in place of its fixed amount: 2
            // diamonds a minute for 30 minutes at a multiplier of 1 makes 60.
            if (tier.minutes > 0) {
                dia = TruncToInt64(
                    std::floor(rules.tierMul * static_cast<double>(rules.DiaPerMin(Whole(doc["stage"], 0))) *
                               static_cast<double>(tier.minutes)));
            }
            std::int64_t stone = 0;
            if (rules.stoneOn && tier.minutes >= 1) {
                // The rate in the member's card comes from his device, so it is held between 0 and
                // the maximum of the rules before anything is paid on it.
                const double perMin = std::min(rules.stonePerMinMax, std::max(0.0, Real(doc["stonePerMin"], 0)));
                stone = TruncToInt64(
                    std::floor(rules.tierMul * perMin * rules.stoneMul * static_cast<double>(tier.minutes)));
            }
            Json items = Json::Array();
            if (dia > 0) items.Push(Json::Object({{"key", kDiamondKey}, {"count", dia}}));
            if (stone > 0) items.Push(Json::Object({{"key", kStoneKey}, {"count", stone}}));
            // A member for whom both amounts come to 0 gets no mail.
            if (items.Size() == 0) continue;
            // Guild, day and tier make the id, so each tier of a day has a mail of its own and two
            // tiers do not share one.
            const std::string mailId = "guild_ci_" + gid + "_" + std::to_string(day) + "_" + std::to_string(index);
            SendRewardMail(call.services, member, mailId, "UI_Guild_CheckInTierMail", items, now);
        }
    }
}

}  // namespace guild

// Counts the member's check-in once a day, then pays him, the guild and any tier that his check-in
// completes.
Json GuildCheckIn(const Call& call) {
    const Context context(call);
    std::string gid;
    if (std::string refusal = context.MemberGate(gid); !refusal.empty()) return Word(refusal);
    const Json& member = context.member;
    if (Whole(member["checkInDay"], -1) == context.day) return Word("done");

    // The day is stored before the rewards are given, so a later call on the same day stops at the
    // check above.
    context.docs().Merge(context.MemberDoc(gid, call.cid), Json::Object({{"checkInDay", context.day}}));
    context.CountDay(gid, call.cid, "ci");
    const Json guild = context.docs().Get(context.GuildDoc(gid));
    // Yesterday's count reads as 0: after 12 check-ins yesterday, the first one today makes 1, and
    // the tiers can be earned anew.
    const std::int64_t before =
        Whole(guild["checkIn"]["day"], -1) == context.day ? Whole(guild["checkIn"]["count"], 0) : 0;
    context.docs().Merge(context.GuildDoc(gid),
                         Json::Object({{"checkIn", Json::Object({{"count", before + 1}, {"day", context.day}})}}));
    context.AddCoin(call.cid, context.rules.checkInCoin);
    const bool levelUp = context.AddGuildExp(gid, context.rules.checkInExp);
    context.PayCheckInTiers(gid, before, before + 1);
    return Json::Object({{"result", "ok"},
                         {"coin", context.rules.checkInCoin},
                         {"exp", context.rules.checkInExp},
                         {"count", before + 1},
                         {"levelUp", levelUp}});
}

// Each type of donation can be made once a day by a member, and one type does not use up another.
Json GuildDonate(const Call& call) {
    const Context context(call);
    std::string gid;
    if (std::string refusal = context.MemberGate(gid); !refusal.empty()) return Word(refusal);
    return Once(context, [&] {
        const std::string type = call.data["type"].AsText("");
        const Rules::Donation* donation = context.rules.DonationOf(type);
        // An unknown type ends here, before its text is used as a key in the member's document.
        if (!donation) return Word("invalid");
        const Json& member = context.member;
        if (Whole(member["donated"][type], -1) == context.day) return Word("done");
        // The member's document and the guild's are each written once.
        std::int64_t weekContrib = 0;
        // The contribution and the day of the donation go into one change, so the reward and the
        // mark that stops a second one are stored together.
        Json change = context.ContribChange(member, donation->contrib, weekContrib);
        change.Set("donated", Json::Object({{type, context.day}}));
        context.docs().Merge(context.MemberDoc(gid, call.cid), change);
        context.AddCoin(call.cid, donation->coin);
        const bool levelUp = context.AddGuildExp(gid, donation->exp);
        return Json::Object({{"result", "ok"},
                             {"coin", donation->coin},
                             {"contrib", donation->contrib},
                             {"exp", donation->exp},
                             {"weekContrib", weekContrib},
                             {"levelUp", levelUp}});
    });
}

// Sells an item of the guild shop for coins and delivers it by mail. The checks run from the item
// to the weekly limit, the contribution and the coins, and nothing is written before the last has
// passed.
Json GuildShopBuy(const Call& call) {
    const Context context(call);
    std::string gid;
    if (std::string refusal = context.MemberGate(gid); !refusal.empty()) return Word(refusal);
    return Once(context, [&] {
        const std::string id = call.data["id"].AsText("");
        const auto row = std::ranges::find(context.rules.shop, id, &ShopRow::id);
        // A row without an item key or a quantity is treated as not being for sale.
        if (id.empty() || row == context.rules.shop.end() || row->key < 1 || row->qty < 1) return Word("no_item");
        if (!IsPlainKey(id)) return Word("no_item");

        const Path shop = context.UserNode(call.cid) / "shop";
        Json bought = context.tree().Read(shop);
        // A record of another week is replaced by an empty one, which starts the weekly limits
        // anew.
        if (Whole(bought["week"], -1) != context.week) bought = Json::Object({{"week", context.week}});
        const std::int64_t count = Whole(bought["items"][id], 0);
        // A weekly limit below 1 means that the item has none.
        if (row->weekly >= 1 && count >= row->weekly) return Word("limit");
        const Json& member = context.member;
        // Contribution counts for the week it was earned in, so what was earned last week opens
        // nothing now.
        const std::int64_t contrib = Whole(member["weekKey"], -1) == context.week ? Whole(member["weekContrib"], 0) : 0;
        if (row->needContrib >= 1 && contrib < row->needContrib) return Word("contrib");
        const std::int64_t coin = Whole(context.User(call.cid)["coin"], 0);
        if (coin < row->price) return Word("coin");

        context.AddCoin(call.cid, -row->price);
        Json items = bought["items"].IsObject() ? bought["items"] : Json::Object();
        items.Set(id, count + 1);
        bought.Set("items", items);
        context.tree().Write(shop, bought);
        const std::string reqId = call.data["reqId"].AsText("");
        // The mail's id carries the request's id, which ties each delivery to the request that
        // paid for it.
        SendRewardMail(call.services, call.cid, "guild_shop_" + reqId, "UI_Guild_ShopMail",
                       Json::Array({Json::Object({{"key", std::to_string(row->key)}, {"count", row->qty}})}),
                       context.now);
        // With a weekly limit of 3 and 1 bought before, this gives `bought` 2 and `left` 1. An
        // item without a limit gives -1.
        return Json::Object({{"result", "ok"},
                             {"coin", coin - row->price},
                             {"bought", count + 1},
                             {"left", row->weekly >= 1 ? row->weekly - count - 1 : -1}});
    });
}

}  // namespace vorlane::backend
