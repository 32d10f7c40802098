// The mini-game event's payouts: each day that has turned in UTC+9 pays its daily ranks in the event currency, and once
// the event is over (and its late runs are in) its final ranks and cumulative goals are paid. All by mail, under ids
// that make a second copy impossible, and each day and event marked settled once.

#include <algorithm>
#include <mutex>
#include <utility>

#include "backend/functions/SavedGame.h"
#include "backend/functions/arcade/MiniGames.h"
#include "backend/protocol/Request.h"

namespace vorlane::backend::minigames {
namespace {

namespace Event = MiniGameEvent;

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kPage = 500;
/// Days settled in one pass, so that a long-forgotten event catches up over several passes.
constexpr int kDaysAPass = 7;
constexpr std::int32_t kDiamond = 2;

Json Lines(std::int32_t key, std::int64_t count) {
    return Json::Array({Json::Object({{"key", std::to_string(key)}, {"count", count}})});
}

/// Walks a board from the best score down, with each row's competition rank.
template <class Visit>
void WalkBoard(const Services& services, const Path& board, Visit visit) {
    Query query{.orderBy = "score", .descending = true, .limit = kPage};
    std::int64_t place = 0;
    std::int64_t rank = 0;
    std::int64_t previous = -1;
    for (;;) {
        const Json page = services.documents.Find(board, query);
        for (const Json& row : page.Items()) {
            const std::int64_t score = row["fields"]["score"].AsInt64();
            ++place;
            if (score != previous) rank = place;
            previous = score;
            visit(row["id"].AsText(), row["fields"], rank);
        }
        if (std::cmp_less(page.Size(), kPage)) return;
        const Json& last = page[page.Size() - 1];
        query.startAfter = Query::Cursor{last["id"].AsText(), last["fields"]};
    }
}

std::int32_t Rank32(std::int64_t rank) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(rank, INT32_MAX));
}

void SettleDay(Services& services, const Event::Config& config, const std::string& game, const std::string& day,
               std::int64_t now) {
    const std::vector<Event::RankReward> tiers = Event::GameOf(config, game).dailyRank;
    WalkBoard(services, DayBoard(config.eventId, game, day), [&](const std::string& cid, const Json& row, auto rank) {
        const std::int32_t count = Event::DailyReward(Rank32(rank), tiers);
        const bool awarded = count > 0 && Event::AllowedCurrency(config.currencyKey);
        if (awarded) {
            SendRewardMail(services, cid, "mg_day_" + config.eventId + "_" + game + "_" + day, "UI_MG_MAIL_DAILY",
                           Lines(config.currencyKey, count), now);
        }
        services.tree.Write(Path("minigame_daily") / config.eventId / game / day / cid,
                            Json::Object({{"rank", rank},
                                          {"score", row["score"].AsInt64()},
                                          {"count", awarded ? count : 0},
                                          {"awarded", awarded}}));
    });
}

/// Each day from the event's first up to the last that has ended, and that the event still covered.
void SettleDays(Services& services, const Event::Config& config, const std::string& game, std::int64_t now) {
    const Path mark = Path("minigame_settled") / config.eventId / game / "through";
    const std::int64_t lastDayStart = std::min(now, config.end - 1);
    // The first moment of the day after the last one settled; the event's first day when none was.
    std::int64_t from = services.tree.Read(mark).AsInt64();
    if (from == 0) from = Event::NextReset(config.start) - kDayMs;
    for (int settled = 0; settled < kDaysAPass; ++settled) {
        const std::int64_t dayEnd = from + kDayMs;
        if (dayEnd > now || from > lastDayStart) break;
        SettleDay(services, config, game, Event::KstDay(from), now);
        from = dayEnd;
        services.tree.Write(mark, from);
    }
}

void SettleEvent(Services& services, const Event::Config& config, const std::string& game, std::int64_t now) {
    const Event::GameConfig settings = Event::GameOf(config, game);
    const std::int32_t rankKey = settings.rankKey != 0 ? settings.rankKey : config.currencyKey;
    WalkBoard(services, EventBoard(config.eventId, game), [&](const std::string& cid, const Json& row, auto rank) {
        const std::int32_t place = Event::DailyReward(Rank32(rank), settings.rank);
        if (place > 0 && (rankKey == kDiamond || Event::AllowedCurrency(rankKey))) {
            SendRewardMail(services, cid, "mg_rank_" + config.eventId + "_" + game, "UI_MG_MAIL_RANK",
                           Lines(rankKey, place), now);
        }
        std::int64_t reached = 0;
        for (const Event::Goal& goal : settings.goals) {
            if (goal.total > 0 && row["total"].AsInt64() >= goal.total) reached += std::max(0, goal.count);
        }
        if (reached > 0 && Event::AllowedCurrency(config.currencyKey)) {
            SendRewardMail(services, cid, "mg_goal_" + config.eventId + "_" + game, "UI_MG_MAIL_GOAL",
                           Lines(config.currencyKey, reached), now);
        }
    });
}

}  // namespace

Path EventBoard(const std::string& eventId, const std::string& game) {
    return Path("minigame_boards") / (eventId + "_" + game) / "scores";
}

Path DayBoard(const std::string& eventId, const std::string& game, const std::string& day) {
    return Path("minigame_boards") / (eventId + "_" + game + "_" + day) / "scores";
}

std::int64_t RankOf(const Services& services, const Path& board, std::int64_t score) {
    return 1 + services.documents.Count(board, {.filters = {{"score", Query::Comparison::Greater, score}}});
}

Event::Config ReadConfig(const Services& services) {
    // The event's node changes only when the operator edits it, and the timed work reads it every minute: it is
    // parsed again only where its stored entries are not those parsed last, in any store, which read the same. Taken
    // out while it is read, so that a read that fails leaves nothing that would pass for the entries parsed.
    static std::mutex mutex;
    static Tree::Entries parsedFrom;
    static Event::Config parsed;
    const Path path("config/minigames");
    const std::lock_guard lock(mutex);
    Tree::Entries seen = std::exchange(parsedFrom, {});
    if (!services.tree.SameEntries(path, seen)) parsed = Event::Parse(services.tree.Read(path));
    parsedFrom = std::move(seen);
    return parsed;
}

void Settle(Services& services, std::int64_t now) {
    const Event::Config config = ReadConfig(services);
    if (!IsPlainKey(config.eventId) || config.start <= 0 || config.end <= config.start || now < config.start) return;
    for (const std::string_view id : Event::AllGames) {
        const std::string game(id);
        if (!config.games.contains(game)) continue;
        if (Event::HasDaily(config, game)) SettleDays(services, config, game, now);
    }
    const Path finished = Path("minigame_settled") / config.eventId / "final";
    if (now < config.end + kLateSubmitMs || !services.tree.Read(finished).IsNull()) return;
    for (const std::string_view id : Event::AllGames) {
        const std::string game(id);
        if (config.games.contains(game)) SettleEvent(services, config, game, now);
    }
    services.tree.Write(finished, now);
}

}  // namespace vorlane::backend::minigames
