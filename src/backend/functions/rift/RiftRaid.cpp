// The rift's three functions. A donation is capped by the day and applied on the hour; an entry to the raid issues a
// token; a hit counts once for its token, within the caps of the server's rules, and a repeated token hears the first
// answer again, so that a resubmitted hit is neither counted twice nor refunded.

#include <algorithm>
#include <cmath>
#include <optional>

#include "arcade/RiftTuning.h"
#include "backend/functions/Functions.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/rift/Rift.h"
#include "backend/protocol/Refusal.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

using namespace rift;

constexpr std::size_t kTokenBytes = 16;
constexpr std::size_t kFeedLength = 30;
constexpr std::size_t kMostReqIdChars = 64;
constexpr std::int64_t kFeverMs = 30'000;
constexpr int kCoreMinHitters = 300;
constexpr double kFeverDamageMul = 2;
/// No battle of the rift deals more; a larger figure is no battle's.
constexpr double kMostRaw = 9e18;
/// A raid battle's time limit, as the devices read it from the rift's document, and what a battle may take beyond
/// it: its start and its end on the device.
constexpr double kBattleSec = 10, kLeastBattleSec = 3, kLongestBattleSec = 60, kBattleSlackSec = 5;

Path Token(const std::string& token) {
    return Path("crystal_tokens") / token;
}

Json Word(const std::string& word) {
    return Json::Object({{"ok", word == "ok"}, {"result", word}});
}

struct Season {
    Rules rules;
    int server = 1;
    std::string sid;
    Path node;
    Json value;
};

Season Open(const Call& call) {
    Season season{.rules = Rules::Read(call.services), .server = ServerOf(call.cid)};
    season.sid = SeasonId(season.rules, call.caller.now);
    season.node = SeasonNode(season.server, season.sid);
    season.value = ApplyDueShards(call.services, season.server, season.sid, call.caller.now);
    return season;
}

std::string DonationDay(const Rules& rules, std::int64_t now) {
    return RiftCalendar::DonationDay(rules.weekly, now);
}

int Dow(const Season& season) {
    return season.rules.weekly ? 0 : SlotOf(season.sid);
}

/// The seconds of battle that a hit can have been dealt in: from its entry to now, within the battle's time.
double FoughtSeconds(const Season& season, const Json& entry, std::int64_t now) {
    const auto& raid = season.rules.tuning.raid;
    const double limit = std::clamp(raid && raid->battleSec ? static_cast<double>(*raid->battleSec) : kBattleSec,
                                    kLeastBattleSec, kLongestBattleSec);
    const double since = static_cast<double>(now - static_cast<std::int64_t>(Real(entry["at"], 0))) / 1000.0;
    return std::clamp(since, 0.0, limit + kBattleSlackSec);
}

/// Sizes the boss on the season's first entry, and again when more raiders have come than it was sized for: `raid`
/// as the season holds it, or an empty one where the season holds none.
Json SizeBoss(Services& services, Season& season, int raiders, Json raid) {
    const int stage =
        std::max(1, static_cast<int>(Real(season.value["lockedStage"], 0) > 0 ? Real(season.value["lockedStage"], 1)
                                                                              : Real(season.value["stage"], 1)));
    if (Real(season.value["lockedStage"], 0) < 1) services.tree.Write(season.node / "lockedStage", stage);
    const double target = RaidHpOf(services, season.rules, stage, Dow(season),
                                   std::max(raiders, static_cast<int>(Real(season.value["donors"], 0))));
    const double hpMax = Real(raid["hpMax"], 0);
    if (hpMax <= 0) {
        raid.Set("hpMax", target);
        raid.Set("hp", target);
    } else if (target > hpMax && Real(raid["killedAt"], 0) <= 0) {
        raid.Set("hp", Real(raid["hp"], 0) + (target - hpMax));
        raid.Set("hpMax", target);
    }
    raid.Set("capHitPct", season.rules.capHitPct);
    raid.Set("capWeekPct", season.rules.capWeekPct);
    raid.Set("core", true);
    raid.Set("coreOpen", Real(raid["participants"], 0) >= kCoreMinHitters);
    return raid;
}

Json EnsureBoss(Services& services, Season& season, int raiders) {
    const Json& raid = season.value["raid"];
    return SizeBoss(services, season, raiders, raid.IsObject() ? raid : Json::Object());
}

/// What a hit left: the boss's health after it, and the hitter's place.
struct Landed {
    Json raid;
    double hpAfter = 0, total = 0;
    bool killedByMe = false;
    std::int64_t myRank = 1, rankTotal = 1;
};

/// The season's nodes that an hour of the stand-ins' hits leaves, written once at its end: between the hits nothing
/// reads them but the hits, which keep the raid and the ranks in the season's value and the fever's node here.
struct HourWrites {
    bool raid = false;
    bool hit = false;
    std::optional<Json> fever;

    void Write(Services& services, const Season& season) const {
        if (raid) services.tree.Write(season.node / "raid", season.value["raid"]);
        if (!hit) return;
        services.tree.Write(season.node / "rank", season.value["rank"]);
        services.tree.Write(season.node / "phase", "boss");
        if (fever) services.tree.Write(season.node / "fever", *fever);
    }
};

/// Counts a hit of `applied` damage (of `raw` dealt) on the season's boss: the hitter's totals, the boss's health, its
/// feed, fevers, final phase and kill, and the season's ranks. With `hour`, the season's nodes wait in it for the end
/// of the hour's hits, and what it gives holds no raid: the season's value and `hour` hold the raid and the fever,
/// which move from hit to hit rather than being copied with their feed.
Landed Land(Services& services, Season& season, const std::string& cid, const std::string& nick, double raw,
            double applied, const std::string& costume, std::int64_t now, HourWrites* hour = nullptr) {
    // Set again below; nothing between reads it from the season's value.
    Json raid = std::move(season.value.Slot("raid"));
    const Path minePath = Raiders(season.server, season.sid) / cid;
    Json me = services.documents.Get(minePath);
    const double myApplied = Real(me["applied"], 0);
    const double hpMax = Real(raid["hpMax"], 0);
    const double hp = Real(raid["hp"], 0);
    const double hpAfter = std::max(0.0, hp - applied);

    const double total = Real(me["total"], 0) + raw;
    me = Json::Object({{"total", total},
                       {"applied", myApplied + applied},
                       {"best", std::max(Real(me["best"], 0), raw)},
                       {"nick", nick},
                       {"hits", Real(me["hits"], 0) + 1}});
    services.documents.Set(minePath, me);

    raid.Set("hp", hpAfter);
    raid.Set("hitCount", Real(raid["hitCount"], 0) + 1);
    // The feed keeps its last lines: the oldest make room for this one.
    Json* feed = raid.Find("feed");
    if (!feed || !feed->IsArray()) feed = &(raid.Slot("feed") = Json::Array());
    const std::size_t dropped = feed->Size() >= kFeedLength ? feed->Size() - kFeedLength + 1 : 0;
    for (std::size_t i = 0; i < dropped; ++i) feed->EraseAt(0);
    feed->Push(Json::Object({{"n", nick},
                             {"raw", TruncToInt64(raw)},
                             {"ap", TruncToInt64(applied)},
                             {"c", costume.empty() ? "0" : costume},
                             {"ts", now},
                             {"u", cid}}));

    Json feverNode = hour && hour->fever ? std::move(*hour->fever) : services.tree.Read(season.node / "fever");
    if (!feverNode.IsObject()) feverNode = Json::Object();
    // Each mark that the health falls through stuns the boss: a fever of double damage, told to every raider.
    const double ratioBefore = hpMax > 0 ? hp / hpMax : 1;
    const double ratioAfter = hpMax > 0 ? hpAfter / hpMax : 1;
    for (std::size_t i = 0; i < season.rules.feverPhases.size(); ++i) {
        const double mark = season.rules.feverPhases[i];
        const int phase = static_cast<int>(i) + 1;
        if (ratioBefore > mark && ratioAfter <= mark && hpAfter > 0 && phase > Real(raid["feverPhase"], 0)) {
            raid.Set("feverPhase", phase);
            raid.Set("feverUntil", now + kFeverMs);
            feverNode.Set("phase", phase);
            feverNode.Set("until", now + kFeverMs);
        }
    }
    if (Real(raid["finalAt"], 0) <= 0 && hpAfter > 0 && ratioAfter <= season.rules.finalPhasePct) {
        raid.Set("finalAt", now);
        feverNode.Set("final", true);
        feverNode.Set("finalAt", now);
    }
    const bool killedByMe = hpAfter <= 0 && hp > 0;
    if (killedByMe) {
        raid.Set("killedAt", now);
        raid.Set("killer", Json::Object({{"uid", cid}, {"nick", nick}, {"raw", total}}));
        feverNode.Set("killerNick", nick);
        feverNode.Set("killerUid", cid);
        feverNode.Set("killedAt", now);
    }

    // The finisher tops the list; the others stand by their raw damage. The list is kept, and only the hitter's row
    // moves in it, so that a hit costs the same however many raiders there are.
    const std::string killer = raid["killer"]["uid"].ToText();
    // The season's list is taken apart here: it is set again below.
    std::vector<Json> rows;
    if (Json* ranked = season.value.Find("rank")) {
        for (Json& row : ranked->Items()) {
            if (row["u"].ToText() != cid) rows.push_back(std::move(row));
        }
    }
    rows.push_back(Json::Object({{"s", total}, {"d", total}, {"u", cid}, {"n", nick}}));
    std::ranges::stable_sort(rows, [&killer](const Json& a, const Json& b) {
        const bool aKiller = !killer.empty() && a["u"].ToText() == killer;
        const bool bKiller = !killer.empty() && b["u"].ToText() == killer;
        if (aKiller != bKiller) return aKiller;
        return Real(a["s"], 0) > Real(b["s"], 0);
    });
    if (rows.size() > static_cast<std::size_t>(kRankRows)) rows.resize(kRankRows);
    Json rank = Json::ArrayOf(std::move(rows));
    const std::int64_t rankTotal = static_cast<std::int64_t>(Real(raid["participants"], 1));
    std::int64_t myRank = 1;
    if (killer != cid) {
        const Path raiders = Raiders(season.server, season.sid);
        myRank = 1 + services.documents.Count(raiders, {.filters = {{"total", Query::Comparison::Greater, total}}});
        if (!killer.empty() && Real(rank[0]["s"], 0) <= total) ++myRank;
    }

    Landed landed{
        .hpAfter = hpAfter, .total = total, .killedByMe = killedByMe, .myRank = myRank, .rankTotal = rankTotal};
    if (hour) {
        hour->raid = hour->hit = true;
        // A fever taken from `hour` above was not empty, and a hit only adds to it.
        if (feverNode.Size() > 0) hour->fever = std::move(feverNode);
        season.value.Slot("raid") = std::move(raid);
    } else {
        services.tree.Write(season.node / "raid", raid);
        services.tree.Write(season.node / "rank", rank);
        services.tree.Write(season.node / "phase", "boss");
        if (feverNode.Size() > 0) services.tree.Write(season.node / "fever", feverNode);
        season.value.Slot("raid") = raid;
        landed.raid = std::move(raid);
    }
    season.value.Set("rank", std::move(rank));
    return landed;
}

/// The stand-ins' shards of one hour of growth, which the next hour applies as it does a player's.
void Donate(Services& services, Season& season, const StandIns& standIns, std::int64_t hour) {
    double donors = Real(season.value["donors"], 0);
    for (int i = 1; i <= standIns.count; ++i) {
        const Path donor = Path("crystal_donors") / std::to_string(season.server) / season.sid / StandInId(i);
        const double given = Real(services.tree.Read(donor), 0);
        if (given <= 0) ++donors;
        services.tree.Write(donor, given + standIns.shardsAnHour);
    }
    const std::int64_t pending = static_cast<std::int64_t>(Real(season.value["pending"], 0)) +
                                 static_cast<std::int64_t>(standIns.count) * standIns.shardsAnHour;
    services.tree.Write(season.node / "donors", donors);
    services.tree.Write(season.node / "pending", pending);
    if (Real(season.value["pendingSince"], 0) <= 0) services.tree.Write(season.node / "pendingSince", hour);
}

/// One hour of the raid: each stand-in enters, and hits for an equal share of what they take from the boss in all.
void Raid(Services& services, Season& season, const StandIns& standIns, int raidHours, std::int64_t hour) {
    HourWrites writes;
    for (int i = 1; i <= standIns.count; ++i) {
        if (Real(season.value["raid"]["killedAt"], 0) > 0) break;
        const std::string cid = StandInId(i);
        const std::string nick = Format("Rift Warden {0}", cid.substr(std::string_view(kStandInPrefix).size()));
        const Path mine = Raiders(season.server, season.sid) / cid;
        int participants = static_cast<int>(Real(season.value["raid"]["participants"], 0));
        if (services.documents.Get(mine).IsNull()) {
            ++participants;
            services.documents.Set(
                mine, Json::Object({{"total", 0.0}, {"applied", 0.0}, {"best", 0.0}, {"nick", nick}, {"hits", 0}}));
        }
        // Set again at once: sizing reads the season's stages and donors, not its raid.
        Json& held = season.value.Slot("raid");
        Json sized = SizeBoss(services, season, participants, held.IsObject() ? std::move(held) : Json::Object());
        sized.Set("participants", participants);
        season.value.Slot("raid") = std::move(sized);
        const Json& raid = season.value["raid"];
        // A hit writes the raid as it leaves it, in the same step.
        if (Real(raid["killedAt"], 0) > 0 || Real(raid["hp"], 0) <= 0) {
            writes.raid = true;
        } else {
            const double share =
                std::max(1.0, std::floor(Real(raid["hpMax"], 0) * standIns.raidShare / (standIns.count * raidHours)));
            // A second apart, as hits come in.
            Land(services, season, cid, nick, share, std::min(share, Real(raid["hp"], 0)), "0", hour + i * 1000,
                 &writes);
        }
    }
    writes.Write(services, season);
}

}  // namespace

namespace rift {

void SizeRaidBosses(Services& services, std::int64_t now) {
    const Rules rules = Rules::Read(services);
    if ((!rules.open && rules.testers.empty()) || PhaseAt(rules, now) != Phase::Boss) return;
    for (const int server : {1, 2}) {
        Season season{.rules = rules, .server = server, .sid = SeasonId(rules, now)};
        season.node = SeasonNode(server, season.sid);
        season.value = ApplyDueShards(services, server, season.sid, now);
        const Json& raid = season.value["raid"];
        if (Real(raid["hpMax"], 0) > 0) continue;
        services.tree.Write(season.node / "raid",
                            EnsureBoss(services, season, static_cast<int>(Real(raid["participants"], 0))));
    }
}

StandIns StandIns::Of(const Rules& rules) {
    const RiftTuning::StandIns& read = rules.tuning.standIns;
    return {.count = read.count, .shardsAnHour = read.shardsAnHour, .raidShare = read.raidShare};
}

std::string StandInId(int number) {
    return Format("{0}{1}{2}", kStandInPrefix, number < 10 ? "0" : "", number);
}

void RunStandIns(Services& services, std::int64_t now) {
    const Rules rules = Rules::Read(services);
    const StandIns standIns = StandIns::Of(rules);
    if ((!rules.open && rules.testers.empty()) || standIns.count < 1) return;
    const std::int64_t length = rules.weekly ? 7 * RiftCalendar::kDayMs : RiftCalendar::kDayMs;
    const std::int64_t thisHour = now - FloorMod(now, kHourMs);
    for (const int server : {1, 2}) {
        // The season that ended last is finished first, for the hours that nobody asked in.
        for (const std::int64_t at : {now - length, now}) {
            const std::string sid = SeasonId(rules, at);
            const std::int64_t n = ParseInt64(sid.substr(1)).value_or(0);
            const std::int64_t start = (rules.weekly ? (4 + 7 * n) * RiftCalendar::kDayMs : n * RiftCalendar::kDayMs) -
                                       RiftCalendar::kDayShiftMs;
            const std::int64_t end = std::min(start + length - kHourMs, thisHour);
            const Path done = Path("crystal_standins") / std::to_string(server) / sid;
            const Json last = services.tree.Read(done);
            std::int64_t hour = last.IsNull() ? start : static_cast<std::int64_t>(Real(last, 0)) + kHourMs;
            if (hour > end) continue;
            int raidHours = 0;
            for (std::int64_t h = start; h < start + length; h += kHourMs)
                raidHours += PhaseAt(rules, h) == Phase::Boss;
            Season season{.rules = rules, .server = server, .sid = sid, .node = SeasonNode(server, sid)};
            for (; hour <= end; hour += kHourMs) {
                season.value = ApplyDueShards(services, server, sid, hour);
                const Phase phase = PhaseAt(rules, hour);
                if (phase == Phase::Grow && standIns.shardsAnHour > 0) {
                    Donate(services, season, standIns, hour);
                } else if (phase == Phase::Boss && raidHours > 0) {
                    Raid(services, season, standIns, raidHours, hour);
                }
            }
            services.tree.Write(done, end);
        }
    }
}

}  // namespace rift

Json DonateCrystal(const Call& call) {
    Season season = Open(call);
    if (!season.rules.OpenTo(call.caller.uid)) return Word("closed");
    const Json& amountValue = call.data["amount"];
    if (!amountValue.IsNumber() || !std::isfinite(amountValue.AsDouble())) throw Refusal::Invalid("no_amount");
    const std::int64_t amount = std::max<std::int64_t>(0, TruncToInt64(amountValue.AsDouble()));
    // A donation that its device sends again, its answer lost, is answered as the first time and counted once. The
    // device keeps one donation waiting at a time, so the last one of each player is all that is kept.
    const std::string reqId = call.data["reqId"].AsText("");
    if (reqId.size() > kMostReqIdChars) throw Refusal::Invalid("bad_req_id");
    const Path last = Path("crystal_donation_last") / call.cid;
    const Json earlier = reqId.empty() ? Json() : call.services.tree.Read(last);
    const bool again = !reqId.empty() && earlier["reqId"].AsText("") == reqId;
    Json answer = Word(again                                                   ? earlier["result"].AsText("ok")
                       : PhaseAt(season.rules, call.caller.now) == Phase::Grow ? "ok"
                                                                               : "closed");
    std::int64_t applied = again ? static_cast<std::int64_t>(Real(earlier["applied"], 0)) : 0;
    if (!again && answer["result"].AsText() == "ok") {
        const Path counted = Path("crystal_donations") / call.cid / DonationDay(season.rules, call.caller.now);
        const std::int64_t today = static_cast<std::int64_t>(Real(call.services.tree.Read(counted), 0));
        applied = std::clamp<std::int64_t>(season.rules.dailyDonateCap - today, 0, amount);
        if (applied > 0) {
            call.services.tree.Write(counted, today + applied);
            const Path donor = Path("crystal_donors") / std::to_string(season.server) / season.sid / call.cid;
            if (call.services.tree.Read(donor).IsNull()) {
                call.services.tree.Write(season.node / "donors", Real(season.value["donors"], 0) + 1);
            }
            call.services.tree.Write(donor, Real(call.services.tree.Read(donor), 0) + static_cast<double>(applied));
            const std::int64_t pending = static_cast<std::int64_t>(Real(season.value["pending"], 0)) + applied;
            call.services.tree.Write(season.node / "pending", pending);
            if (Real(season.value["pendingSince"], 0) <= 0) {
                call.services.tree.Write(season.node / "pendingSince", call.caller.now);
            }
            season.value.Set("pending", pending);
        } else {
            answer = Word("cap");
        }
    }
    if (!again && !reqId.empty()) {
        call.services.tree.Write(last,
                                 Json::Object({{"reqId", reqId}, {"result", answer["result"]}, {"applied", applied}}));
    }
    answer.Set("applied", applied);
    answer.Set("stage", Real(season.value["stage"], 1));
    answer.Set("gauge", Real(season.value["gauge"], 0));
    answer.Set("need", Real(season.value["need"], NeedOf(call.services, 1)));
    answer.Set("pending", Real(season.value["pending"], 0));
    return answer;
}

Json EnterRaid(const Call& call) {
    Season season = Open(call);
    if (!season.rules.OpenTo(call.caller.uid) || PhaseAt(season.rules, call.caller.now) != Phase::Boss) {
        return Word("closed");
    }
    if (Real(season.value["raid"]["killedAt"], 0) > 0) return Word("closed");

    const Path mine = Raiders(season.server, season.sid) / call.cid;
    Json me = call.services.documents.Get(mine);
    Json raid = season.value["raid"].IsObject() ? season.value["raid"] : Json::Object();
    int participants = static_cast<int>(Real(raid["participants"], 0));
    if (me.IsNull()) {
        ++participants;
        me = Json::Object(
            {{"total", 0.0}, {"applied", 0.0}, {"best", 0.0}, {"nick", ClaimedNickname(call)}, {"hits", 0}});
        call.services.documents.Set(mine, me);
    }
    season.value.Set("raid", raid);
    raid = EnsureBoss(call.services, season, participants);
    raid.Set("participants", participants);
    call.services.tree.Write(season.node / "raid", raid);

    const bool free = Real(raid["finalAt"], 0) > 0;
    const std::string token = SecureRandom::Hex(kTokenBytes);
    call.services.tree.Write(Token(token), Json::Object({{"cid", call.cid},
                                                         {"server", season.server},
                                                         {"sid", season.sid},
                                                         {"free", free},
                                                         {"at", call.caller.now}}));
    Json answer = Word("ok");
    answer.Set("entryToken", token);
    answer.Set("free", free);
    if (Real(raid["finalAt"], 0) > 0) answer.Set("finalAt", raid["finalAt"]);
    answer.Set("hp", Real(raid["hp"], 0));
    answer.Set("hpMax", Real(raid["hpMax"], 0));
    answer.Set("myTotalRaw", Real(me["total"], 0));
    answer.Set("myApplied", Real(me["applied"], 0));
    answer.Set("myBestRaw", Real(me["best"], 0));
    return answer;
}

Json SubmitRaidHit(const Call& call) {
    const std::string token = call.data["entryToken"].IsText() ? call.data["entryToken"].AsText() : std::string();
    if (!IsPlainKey(token)) return Word("no_entry");
    const Json entry = call.services.tree.Read(Token(token));
    if (!entry.IsObject() || entry["cid"].AsText() != call.cid) return Word("no_entry");
    // A repeated hit hears its first answer: counted once, refunded at most once.
    if (entry["answer"].IsObject()) return entry["answer"];
    const auto settle = [&](Json answer) {
        Json settled = entry;
        settled.Set("answer", answer);
        call.services.tree.Write(Token(token), settled);
        return answer;
    };

    Season season = Open(call);
    Json raid = season.value["raid"];
    const std::int64_t now = call.caller.now;
    if (entry["sid"].AsText() != season.sid || PhaseAt(season.rules, now) != Phase::Boss || !raid.IsObject() ||
        Real(raid["killedAt"], 0) > 0) {
        return settle(Word("closed"));
    }

    const Json& rawValue = call.data["rawDamage"];
    // The raw damage counts no more than the power of the character's last accepted save deals in the battle's
    // time: the boss, the kill, the feed and the boards all take it so.
    const double most =
        std::min(kMostRaw, MostDamage(SavedPower(call.services.tree, call.cid), FoughtSeconds(season, entry, now)));
    const double raw =
        rawValue.IsNumber() && std::isfinite(rawValue.AsDouble()) ? std::clamp(rawValue.AsDouble(), 0.0, most) : 0.0;
    const double myApplied =
        Real(call.services.documents.Get(Raiders(season.server, season.sid) / call.cid)["applied"], 0);

    // The caps that the battle's HUD projects: a share of the maximum a battle, another a player in the season,
    // both raised while the core is open, and never more than the boss has left.
    const double hpMax = Real(raid["hpMax"], 0);
    const double hp = Real(raid["hp"], 0);
    const bool fever = now < static_cast<std::int64_t>(Real(raid["feverUntil"], 0));
    const double c = raid["coreOpen"].AsBool() ? season.rules.coreMul : 1.0;
    const double hitCap = std::max(1.0, std::floor(hpMax * season.rules.capHitPct));
    const double weekCap = std::max(1.0, std::floor(hpMax * season.rules.capWeekPct));
    const double left = std::max(0.0, c * weekCap - myApplied);
    const double dealt = fever ? raw * kFeverDamageMul : raw;
    const double applied = std::floor(std::max(0.0, std::min({dealt, c * hitCap, left, hp})));

    const Landed landed = Land(call.services, season, call.cid, ClaimedNickname(call), raw, applied,
                               BoardText(call.data["costume"]), now);

    Json answer = Word("ok");
    answer.Set("applied", applied);
    answer.Set("hp", landed.hpAfter);
    answer.Set("hpMax", hpMax);
    answer.Set("myApplied", myApplied + applied);
    if (Real(landed.raid["finalAt"], 0) > 0) answer.Set("finalAt", landed.raid["finalAt"]);
    answer.Set("killed", Real(landed.raid["killedAt"], 0) > 0);
    if (Real(landed.raid["feverUntil"], 0) > 0) answer.Set("feverUntil", landed.raid["feverUntil"]);
    answer.Set("myTotalRaw", landed.total);
    answer.Set("rawDamage", raw);
    answer.Set("killedByMe", landed.killedByMe);
    answer.Set("myRank", landed.myRank);
    answer.Set("rankTotal", landed.rankTotal);
    return settle(answer);
}

}  // namespace vorlane::backend
