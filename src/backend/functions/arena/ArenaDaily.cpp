// The arena's daily reward: the server looks the rank up on this week's board, lets each character take one reward a
// UTC day for it, and sends it by mail. The call says only whether to look or to take.

#include "arcade/ArenaTuning.h"
#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/arena/Arena.h"
#include "backend/protocol/Refusal.h"
#include "base/DateTime.h"

namespace vorlane::backend {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

}  // namespace

Json ClaimArenaDaily(const Call& call) {
    const ArenaDailyTuning config = ReadArenaDaily(call.services.tree.Read(Path("config/arenaDaily")));
    if (!config.enabled) throw Refusal::Invalid("disabled");
    // The daily reward is server 1's.
    if (arena::ServerOf(call.cid) == 2) throw Refusal::Invalid("disabled");

    const std::int64_t now = call.caller.now;
    const std::string day = DateTime::FromUnixMs(now).ToString("yyyyMMdd");
    // The next UTC midnight, the same moment at which `day` changes and a new record path opens.
    const std::int64_t deadline = (now / kDayMs + 1) * kDayMs;
    const Path record = Path("arena_daily") / call.cid / day;
    const Json claimed = call.services.tree.Read(record);
    const int minRanked = config.minRanked;

    // Filled before the board is checked, so the answers for an unranked player or a thin board
    // carry the deadline and an earlier claim too.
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
    // Counts player documents only; NPCs do not help a board reach the minimum, though RankOf
    // below lets them take places.
    if (call.services.documents.Count(board, {}) < minRanked) {
        answer.Set("reason", "board_warming");
        answer.Set("ok", false);
        return answer;
    }
    const std::int64_t place = arena::RankOf(call.services, arena::ServerOf(call.cid), now, arena::ScoreOf(mine)) + 1;
    const Json items = arena::MailLines(ArenaTierItems(config.ranks, place));
    answer.Set("rank", place);
    answer.Set("items", items);
    answer.Set("claimable", !claimed.IsObject() && items.Size() > 0);
    // A look ends here, before anything is written or mailed. It answers `ok` even when nothing
    // can be claimed, so `claimable` is the field that tells.
    if (call.data["peek"].IsBool() && call.data["peek"].AsBool()) {
        answer.Set("ok", true);
        return answer;
    }
    if (claimed.IsObject() || items.Size() == 0) {
        answer.Set("ok", false);
        answer.Set("reason", claimed.IsObject() ? "already" : "not_ranked");
        return answer;
    }
    // This record is what makes a second call today answer "already", and it keeps the rank and
    // items as they were when taken, so later answers repeat them even if the player's place has
    // moved.
    call.services.tree.Write(record, Json::Object({{"rank", place}, {"items", items}, {"at", now}}));
    // The mail id differs from the "arena_daily_" ids of PayEndedSeasons. With a shared id,
    // PayBoard would find this mail and skip the character's payout for that day.
    SendRewardMail(call.services, call.cid, "arena_dailyclaim_" + day, "UI_ArenaDaily_Title", items, now);
    answer.Set("ok", true);
    answer.Set("claimed", true);
    answer.Set("claimable", false);
    answer.Set("claimedRank", place);
    answer.Set("claimedItems", items);
    return answer;
}

}  // namespace vorlane::backend
