// The rift's rules on the server, its stage table, the gauge that rises on the hour, and the end of a
// season: its board published, its kill recorded and its rewards mailed.

#include <algorithm>
#include <cmath>

#include "arcade/RiftTuning.h"
#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/rift/Rift.h"
#include "backend/services/Seeds.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane::backend::rift {
namespace {

// Turns the rift's configuration into Rules, which the rest of the code takes as input, and moves
// a season through its life in the services' tree and documents. While a season runs, donations
// wait in "pending" until ApplyDueShards folds them into the gauge and the stage. PayEndedSeasons
// is the periodic entry: it brings the current season up to date on both servers, then walks back
// over earlier seasons, marks each unpaid one and hands it to PaySeason. PaySeason ranks the
// raiders page by page, mails each their lines and writes the board last. The season id, a letter
// and a number, ties these together: the node, the raiders, the mail id and the board slot all
// come from it.
constexpr char kStageTable[] = "ScriptTables/DataTables/Crystal.json";
// Used when a stage has no row, or its row has no readable NeedDonate.
constexpr int kDefaultNeed = 2000;
constexpr int kDiamond = 2;
constexpr int kBuiltInPerStage = 1500;
constexpr int kBuiltInKillBonus = 3000;
// Raiders read per query while paying; a page shorter than this also tells PaySeason that it was
// the last.
constexpr std::int64_t kPage = 500;
/// The boards stand in a slot a weekday, or in the weekly cycle one of five by the week's number.
constexpr int kBoardSlotsDaily = 7;
constexpr int kBoardSlotsWeekly = 5;

/// The stage rows of the game's table, read once for each resource folder.
const Json& StageRows(const Services& services) {
    return GameTableRows(services, kStageTable, "Rift");
}

using Items = RiftTuning::Items;
using Rewards = RiftTuning::Rewards;

/// Items as mail lines, each count times `mul`; an item with no key or nothing left of its count is none.
Json Lines(const Items& items, double mul) {
    Json lines = Json::Array();
    for (const auto& [key, count] : items) {
        // Rounded down after scaling: a count of 3 at 0.5 gives 1, and a count of 1 gives 0 and so
        // no line.
        const std::int64_t scaled = FloorToInt64(static_cast<double>(count) * mul);
        if (key >= 1 && scaled >= 1) lines.Push(Json::Object({{"key", std::to_string(key)}, {"count", scaled}}));
    }
    return lines;
}

// Lines with the same key are not merged, so a mail can list one item twice.
void Append(Json& lines, const Json& more) {
    for (const Json& line : more.Items()) lines.Push(line);
}

/// The reward block of a season: the week's, the day's, else none.
const Rewards* DayBlock(const Rules& rules, int dow) {
    // The weekly cycle ignores `dow`. The pointer leads into `rules.tuning`, so `rules` must
    // outlive it.
    if (rules.weekly) return rules.tuning.weeklyRewards ? &*rules.tuning.weeklyRewards : nullptr;
    if (dow < 0 || dow >= static_cast<int>(rules.tuning.days.size())) return nullptr;
    const std::optional<RiftTuning::Day>& day = rules.tuning.days[static_cast<std::size_t>(dow)];
    return day && day->rewards ? &*day->rewards : nullptr;
}

/// What every raider of a season gets, as the devices show it.
Json ParticipationLines(const Rules& rules, int stage, int dow) {
    const double mul = rules.RewardMul(dow);
    // The day's or week's block is asked before the season-wide one, and within a block a flat
    // participation list beats the list by stage. A list that is given but empty still counts, and
    // yields no lines.
    for (const Rewards* block : {DayBlock(rules, dow), &rules.tuning.global}) {
        if (!block) continue;
        if (block->participation) return Lines(*block->participation, mul);
        const auto& byStage = block->byStage;
        // Stages count from 1. A list too short for this stage is passed over, and the next block
        // is tried.
        if (byStage && stage >= 1 && static_cast<int>(byStage->size()) >= stage) {
            if (const std::optional<Items>& items = (*byStage)[static_cast<std::size_t>(stage - 1)]) {
                return Lines(*items, mul);
            }
            // The list reaches this stage but holds nothing for it: the built-in reward below
            // applies, without asking the season-wide block.
            break;
        }
    }
    // Stage 4 at a multiplier of 1.5 gives 4 * 1500 * 1.5 = 9000.
    return Lines({{kDiamond, std::clamp(stage, 1, kMaxStage) * kBuiltInPerStage}}, mul);
}

/// The first of the day's and the season's lists that is given, else `fallback`.
Items FirstList(const Rules& rules, int dow, std::optional<Items> Rewards::* list, const Items& fallback) {
    // The member pointer lets one lookup serve both killBonus and killerBonus. An empty list that
    // is given stops the search, so configuration can switch a bonus off.
    if (const Rewards* day = DayBlock(rules, dow); day && day->*list) return *(day->*list);
    if (rules.tuning.global.*list) return *(rules.tuning.global.*list);
    return fallback;
}

/// The rank tier's items for a 1-based place, tiers listed by rising "max".
Json RankLines(const Rules& rules, int dow, std::int64_t place) {
    const Rewards* day = DayBlock(rules, dow);
    // The day's tiers replace the season-wide ones as a whole: a place that none of them covers
    // gets nothing, even if a season-wide tier would cover it.
    const auto& tiers = day && day->rankTiers ? day->rankTiers : rules.tuning.global.rankTiers;
    if (!tiers) return Json::Array();
    for (const RiftTuning::RankTier& tier : *tiers) {
        // Both ends are inclusive and the first match wins. Rank items scale by RankMul, not by
        // the day's RewardMul.
        if (place >= tier.from && place <= tier.to) return Lines(tier.items, rules.RankMul());
    }
    return Json::Array();
}

void PaySeason(Services& services, const Rules& rules, int server, const std::string& sid, std::int64_t now) {
    const Json season = services.tree.Read(SeasonNode(server, sid));
    const int slot = SlotOf(sid);
    const Json& raid = season["raid"];
    const bool killed = Real(raid["killedAt"], 0) > 0;
    const std::string killer = raid["killer"]["uid"].ToText();
    // A positive lockedStage takes precedence over the running stage: locked 5 with stage 7 pays
    // for 5, locked 0 with stage 7 pays for 7. The result is never below 1.
    const int stage = std::max(1, static_cast<int>(Real(season["lockedStage"], 0) > 0 ? Real(season["lockedStage"], 1)
                                                                                      : Real(season["stage"], 1)));
    // In the weekly cycle the slot is a board number from 0 to 4, not a weekday, so it is not
    // passed on as one.
    const int dow = rules.weekly ? 0 : slot;

    Json rows = Json::Array();
    Query page{.orderBy = "total", .descending = true, .limit = kPage};
    // A known killer holds place 1 whatever their total, so the count of the others starts from
    // there and the top one among them gets place 2.
    std::int64_t place = killed && !killer.empty() ? 1 : 0;
    // Worked out once, since each raider gets the same bonus for a kill.
    const Json killBonus = killed ? Lines(FirstList(rules, dow, &Rewards::killBonus, {{kDiamond, kBuiltInKillBonus}}),
                                          rules.RewardMul(dow))
                                  : Json::Array();
    const auto pay = [&](const std::string& cid, std::int64_t rank) {
        Json lines = ParticipationLines(rules, stage, dow);
        Append(lines, killBonus);
        if (cid == killer) Append(lines, Lines(FirstList(rules, dow, &Rewards::killerBonus, {}), rules.RankMul()));
        Append(lines, RankLines(rules, dow, rank));
        // One fixed mail id per season, which lets the lookup below recognise a mail that was
        // already sent.
        const std::string mailId = "rift_" + sid;
        // Those skipped here get no mail but keep their place and their board row, as both are
        // settled before this call.
        if (lines.Size() == 0 || !IsPlainKey(cid) || cid.starts_with(kStandInPrefix)) return;
        if (!services.documents.Get(Path("mailbox") / cid / "mails" / mailId).IsNull()) return;
        SendRewardMail(services, cid, mailId, "DungeonName_9002", lines, now);
    };
    if (killed && !killer.empty()) {
        // Read on its own, because the killer may stand far down the query by total. The board row
        // comes first for the same reason.
        const Json mine = services.documents.Get(Raiders(server, sid) / killer);
        rows.Push(Json::Object(
            {{"u", killer}, {"n", mine["nick"]}, {"s", Real(mine["total"], 0)}, {"d", Real(mine["total"], 0)}}));
        pay(killer, 1);
    }
    while (true) {
        const Json found = services.documents.Find(Raiders(server, sid), page);
        for (const Json& entry : found.Items()) {
            const std::string cid = entry["id"].AsText();
            // Already listed and paid above; skipped before `place` rises, so that no rank is
            // lost.
            if (cid == killer && killed) continue;
            ++place;
            const Json& fields = entry["fields"];
            // The board stops at kRankRows, while ranking and mailing go on through all pages.
            if (rows.Size() < static_cast<std::size_t>(kRankRows)) {
                rows.Push(Json::Object({{"u", cid},
                                        {"n", fields["nick"]},
                                        {"s", Real(fields["total"], 0)},
                                        {"d", Real(fields["total"], 0)}}));
            }
            pay(cid, place);
        }
        // With 1000 raiders two full pages are read, then an empty third one ends the loop.
        if (found.Size() < static_cast<std::size_t>(kPage)) break;
        const Json& last = found[found.Size() - 1];
        // The next page starts after the last raider of this one, so `place` carries on without
        // gaps.
        page.startAfter = Query::Cursor{last["id"].AsText(), last["fields"]};
    }

    // The slot repeats, so a later season writes over the board of an earlier one: W12 and W17
    // both land in slot 2.
    const std::string root = std::string(server == 2 ? "servers/s2/" : "") +
                             (rules.weekly || sid.starts_with("W") ? "crystalRankWeek/" : "crystalRankDow/") +
                             std::to_string(slot);
    services.tree.Write(Path(root), Json::Object({{"sid", sid},
                                                  {"rows", rows},
                                                  {"kill", Json::Object({{"killed", killed},
                                                                         {"killedAt", Real(raid["killedAt"], 0)},
                                                                         {"stage", stage},
                                                                         {"killer", raid["killer"]}})}}));
}

}  // namespace

// Accepts a number or text that parses as one, so 7 and "7" read alike; a missing value, another
// type, or a number that is infinite or not a number gives the fallback.
double Real(const Json& value, double fallback) {
    if (value.IsNumber()) return std::isfinite(value.AsDouble()) ? value.AsDouble() : fallback;
    if (value.IsText()) return ParseDouble(value.AsText()).value_or(fallback);
    return fallback;
}

Rules Rules::Read(const Services& services) {
    Rules rules;
    // The raw document is kept beside the parsed tuning because HpMul reads the days from it.
    rules.document = services.tree.Read(Path("config/crystal"));
    rules.tuning = ReadRift(rules.document);
    const RiftTuning& read = rules.tuning;
    rules.open = read.open;
    // Without a map to read, all but `open` keeps the defaults that Rules starts with.
    if (!read.isMap) return rules;
    rules.weekly = read.weekly;
    rules.testers.assign(read.testers.begin(), read.testers.end());
    rules.dailyDonateCap = read.dailyDonateCap;
    if (read.raid) {
        for (const auto& [share, into] :
             {std::pair{read.raid->capHitPct, &rules.capHitPct}, std::pair{read.raid->capWeekPct, &rules.capWeekPct},
              std::pair{read.raid->coreMul, &rules.coreMul}}) {
            // A zero or negative share is ignored and the default stays.
            if (share && *share > 0) *into = *share;
        }
        if (read.raid->feverPhases) rules.feverPhases = *read.raid->feverPhases;
    }
    rules.finalPhasePct = read.finalPhasePct;
    if (read.hpByStage) rules.hpByStage = *read.hpByStage;
    rules.scaleEnabled = read.scaleEnabled;
    rules.scaleBaseDonors = read.scaleBaseDonors;
    rules.scaleHpPow = read.scaleHpPow;
    rules.scaleMinMul = read.scaleMinMul;
    rules.scaleMaxMul = read.scaleMaxMul;
    rules.weeklyHpMul = read.weeklyHpMul;
    rules.weeklyRewardMul = read.weeklyRewardMul;
    rules.weeklyRankMul = read.weeklyRankMul;
    return rules;
}

bool Rules::OpenTo(const std::string& uid) const {
    return open || std::ranges::find(testers, uid) != testers.end();
}

double Rules::HpMul(int dow) const {
    if (weekly) return weeklyHpMul;
    const Json& days = document["days"];
    // The days may be stored as an array or as an object keyed by the weekday's number as text.
    const Json& day = days.IsArray() ? days[static_cast<std::size_t>(dow)] : days[std::to_string(dow)];
    // Never below 0.01, so a day set to 0 does not wipe out the raid's health; a day without a
    // value counts as 1.
    return std::max(0.01, Real(day["hpMul"], 1));
}

double Rules::RewardMul(int dow) const {
    if (weekly) return weeklyRewardMul;
    if (dow < 0 || dow >= static_cast<int>(tuning.days.size())) return 1;
    const std::optional<RiftTuning::Day>& day = tuning.days[static_cast<std::size_t>(dow)];
    // A negative multiplier becomes 0, and with 0 Lines drops each item it scales.
    return day ? std::max(0.0, static_cast<double>(day->rewardMul)) : 1;
}

Phase PhaseAt(const Rules& rules, std::int64_t ms) {
    return RiftCalendar::PhaseAt(rules.weekly, ms);
}

std::string SeasonId(const Rules& rules, std::int64_t ms) {
    return RiftCalendar::SeasonId(rules.weekly, ms);
}

int SlotOf(const std::string& sid) {
    // Skips the letter, so the id must not be empty: substr(1) throws on an empty string. A number
    // that does not parse counts as 0.
    const std::int64_t n = ParseInt64(sid.substr(1)).value_or(0);
    return sid.starts_with("W") ? static_cast<int>(FloorMod(n, std::int64_t{kBoardSlotsWeekly})) : DowOfDayN(n);
}

int ServerOf(const std::string& cid) {
    return cid.ends_with("_s2") ? 2 : 1;
}

Path SeasonNode(int server, const std::string& sid) {
    return Path(server == 2 ? "servers/s2/crystal" : "crystal") / sid;
}

// The server is part of the document's key here, as in "2_W12", where SeasonNode puts it in the
// path.
Path Raiders(int server, const std::string& sid) {
    return Path("crystal_raiders") / (std::to_string(server) + "_" + sid) / "raiders";
}

int NeedOf(const Services& services, int stage) {
    const Json& rows = StageRows(services);
    const Json& row = rows[std::to_string(std::clamp(stage, 1, kMaxStage))];
    // At least 1, so that an empty gauge cannot fill a stage.
    return row.IsObject() ? std::max(1, static_cast<int>(Real(row["NeedDonate"], kDefaultNeed))) : kDefaultNeed;
}

double BaseHpOf(const Services& services, const Rules& rules, int stage) {
    if (!rules.hpByStage.empty()) {
        // A stage past the end of the list takes its last entry: with three entries, stage 9 reads
        // the third.
        return rules
            .hpByStage[static_cast<std::size_t>(std::clamp(stage, 1, static_cast<int>(rules.hpByStage.size())) - 1)];
    }
    return Real(StageRows(services)[std::to_string(std::clamp(stage, 1, kMaxStage))]["RaidHp"], 0);
}

double RaidHpOf(const Services& services, const Rules& rules, int stage, int dow, int raiders) {
    double m = rules.HpMul(dow);
    if (raiders >= 1 && rules.scaleEnabled) {
        const double lo = std::max(0.01, rules.scaleMinMul);
        // Raised to `lo` if configured lower, since std::clamp needs its bounds in order.
        const double hi = std::max(lo, rules.scaleMaxMul);
        // With 40 raiders, a base of 10 and a power of 0.5, the factor is 4 to the 0.5, which is
        // 2, before the limits apply. With no raiders the scaling is left out.
        const double x = std::pow(std::max(1.0, static_cast<double>(raiders)) / std::max(1.0, rules.scaleBaseDonors),
                                  rules.scaleHpPow);
        m *= std::clamp(x, lo, hi);
    }
    return std::floor(BaseHpOf(services, rules, stage) * m);
}

Json ApplyDueShards(Services& services, int server, const std::string& sid, std::int64_t now) {
    const Path node = SeasonNode(server, sid);
    Json season = services.tree.Read(node);
    if (!season.IsObject()) {
        // Written at once, so the node has a stage from its start; ApplyShardsIfDue relies on
        // that.
        season = Json::Object({{"stage", 1}, {"gauge", 0}, {"need", NeedOf(services, 1)}});
        services.tree.Write(node, season);
    }
    const std::int64_t pending = static_cast<std::int64_t>(Real(season["pending"], 0));
    const std::int64_t since = static_cast<std::int64_t>(Real(season["pendingSince"], 0));
    // At 10:25 this is 10:00: donations pending since 09:50 are due, those since 10:00 or later
    // wait for the next hour.
    const std::int64_t hour = now - FloorMod(now, kHourMs);
    // Donations are crystallised on the hour: those made before this hour's start count now.
    if (pending <= 0 || since >= hour) return season;
    int stage = std::max(1, static_cast<int>(Real(season["stage"], 1)));
    std::int64_t gauge = static_cast<std::int64_t>(Real(season["gauge"], 0)) + pending;
    int need = NeedOf(services, stage);
    // One batch can pass several stages: a gauge of 500 plus 4000 pending, at a need of 2000 each,
    // rises two stages and leaves 500.
    while (stage < kMaxStage && gauge >= need) {
        gauge -= need;
        ++stage;
        need = NeedOf(services, stage);
    }
    // The last stage has nothing to rise to, so the gauge stops at full and the surplus is
    // dropped.
    if (stage == kMaxStage) gauge = std::min<std::int64_t>(gauge, need);
    season.Set("stage", stage);
    season.Set("gauge", gauge);
    season.Set("need", need);
    season.Set("pending", 0);
    season.Erase("pendingSince");
    season.Set("lastApplyAt", hour);
    season.Set("lastInjectMul", 1);
    // Written field by field, so that the raid and ranks under the same node are not overwritten
    // with the copy read above.
    for (const char* key : {"stage", "gauge", "need", "pending", "lastApplyAt", "lastInjectMul"}) {
        services.tree.Write(node / key, season[key]);
    }
    // Erase changed just the local copy; the tree is cleared here.
    services.tree.Write(node / "pendingSince", Json());
    return season;
}

namespace {

/// ApplyDueShards where the season is not wanted: a season that is there and has no shards due is not read whole,
/// with its raid and its ranks. Its stage tells that it is there, as every season begins with one.
void ApplyShardsIfDue(Services& services, int server, const std::string& sid, std::int64_t now) {
    const Path node = SeasonNode(server, sid);
    // The checks below mirror those in ApplyDueShards and must change with them. A missing stage
    // falls through, so that the season gets created.
    if (!services.tree.Read(node / "stage").IsNull()) {
        const std::int64_t pending = static_cast<std::int64_t>(Real(services.tree.Read(node / "pending"), 0));
        if (pending <= 0) return;
        const std::int64_t since = static_cast<std::int64_t>(Real(services.tree.Read(node / "pendingSince"), 0));
        if (since >= now - FloorMod(now, kHourMs)) return;
    }
    ApplyDueShards(services, server, sid, now);
}

}  // namespace

void PayEndedSeasons(Services& services, std::int64_t now) {
    const Rules rules = Rules::Read(services);
    const std::string current = SeasonId(rules, now);
    // Seasons that ended while nobody asked, as over a day that the server was down, are paid too, the oldest first,
    // so that each board slot ends with its latest season: as far back as each season keeps a slot of its own.
    const std::int64_t number = rules.weekly ? WeekN(now) : DayN(now);
    // Going back further would reach a slot that is already reused: in week 100, weeks 96 to 99
    // hold slots 1 to 4, while week 95 shares slot 0 with the current one.
    const int back = rules.weekly ? kBoardSlotsWeekly - 1 : kBoardSlotsDaily - 1;
    for (const int server : {1, 2}) {
        // Done for the current season too, so its gauge rises even when no raider asks for it.
        ApplyShardsIfDue(services, server, current, now);
        for (int step = back; step >= 1; --step) {
            const std::string ended = (rules.weekly ? "W" : "D") + std::to_string(number - step);
            const Path paid = Path("crystal_payouts") / std::to_string(server) / ended;
            if (!services.tree.Read(paid).IsNull()) continue;
            // Marked before paying, so a later call does not start the same payout again. A season
            // that nobody entered is marked as well and is not looked up again.
            services.tree.Write(paid, now);
            if (services.tree.Read(SeasonNode(server, ended)).IsNull()) continue;
            PaySeason(services, rules, server, ended, now);
        }
    }
}

}  // namespace vorlane::backend::rift
