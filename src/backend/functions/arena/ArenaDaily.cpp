// The arena's daily reward: the server looks the rank up on this week's board, lets each character take one reward a
// UTC day for it, and sends it by mail. The call says only whether to look or to take.

#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/arena/Arena.h"
#include "backend/protocol/Refusal.h"
#include "base/DateTime.h"

namespace vorlane::backend {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr int kDefaultMinRanked = 10;
constexpr int kDiamond = 2;

Json Tier(int from, int to, int diamonds) {
    return Json::Object(
        {{"from", from}, {"to", to}, {"items", Json::Array({Json::Object({{"key", kDiamond}, {"count", diamonds}})})}});
}

/// The operator's daily tiers, or the standing ones.
Json DailyTiers(const Json& config) {
    if (config["ranks"].IsArray()) return config["ranks"];
    return Json::Array({Tier(1, 1, 100), Tier(2, 3, 70), Tier(4, 10, 50), Tier(11, 100, 30), Tier(101, 1'000'000, 10)});
}

Json ItemsFor(const Json& tiers, std::int64_t place) {
    for (const Json& tier : tiers.Items()) {
        if (place < arena::WholeOf(tier["from"]) || place > arena::WholeOf(tier["to"])) continue;
        Json lines = Json::Array();
        for (const Json& item : tier["items"].Items()) {
            const std::int64_t key = TuningWhole(item["key"]);
            const std::int64_t count = TuningWhole(item["count"]);
            if (key >= 1 && count >= 1) lines.Push(Json::Object({{"key", std::to_string(key)}, {"count", count}}));
        }
        return lines;
    }
    return Json::Array();
}

}  // namespace

Json ClaimArenaDaily(const Call& call) {
    const Json config = call.services.tree.Read(Path("config/arenaDaily"));
    if (!(config["enabled"].IsBool() && config["enabled"].AsBool())) throw Refusal::Invalid("disabled");
    // The daily reward is server 1's.
    if (arena::ServerOf(call.cid) == 2) throw Refusal::Invalid("disabled");

    const std::int64_t now = call.caller.now;
    const std::string day = DateTime::FromUnixMs(now).ToString("yyyyMMdd");
    const std::int64_t deadline = (now / kDayMs + 1) * kDayMs;
    const Path record = Path("arena_daily") / call.cid / day;
    const Json claimed = call.services.tree.Read(record);
    const int minRanked = config["minRanked"].IsNumber() ? config["minRanked"].AsInt() : kDefaultMinRanked;

    Json answer = Json::Object({{"deadline", deadline}, {"minRanked", minRanked}, {"claimed", claimed.IsObject()}});
    if (claimed.IsObject()) {
        answer.Set("claimedRank", claimed["rank"]);
        answer.Set("claimedItems", claimed["items"]);
    }
    const Path board = arena::ArenaScores(arena::ServerOf(call.cid), now);
    const Json mine = call.services.documents.Get(board / call.cid);
    if (!mine.IsObject()) {
        answer.Set("reason", "not_ranked");
        answer.Set("ok", false);
        return answer;
    }
    if (call.services.documents.Count(board, {}) < minRanked) {
        answer.Set("reason", "board_warming");
        answer.Set("ok", false);
        return answer;
    }
    const std::int64_t place = arena::RankOf(call.services, arena::ServerOf(call.cid), now, arena::ScoreOf(mine)) + 1;
    const Json items = ItemsFor(DailyTiers(config), place);
    answer.Set("rank", place);
    answer.Set("items", items);
    answer.Set("claimable", !claimed.IsObject() && items.Size() > 0);
    if (call.data["peek"].IsBool() && call.data["peek"].AsBool()) {
        answer.Set("ok", true);
        return answer;
    }
    if (claimed.IsObject() || items.Size() == 0) {
        answer.Set("ok", false);
        answer.Set("reason", claimed.IsObject() ? "already" : "not_ranked");
        return answer;
    }
    call.services.tree.Write(record, Json::Object({{"rank", place}, {"items", items}, {"at", now}}));
    SendRewardMail(call.services, call.cid, "arena_dailyclaim_" + day, "UI_ArenaDaily_Title", items, now);
    answer.Set("ok", true);
    answer.Set("claimed", true);
    answer.Set("claimable", false);
    answer.Set("claimedRank", place);
    answer.Set("claimedItems", items);
    return answer;
}

}  // namespace vorlane::backend
