#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arcade/RiftCalendar.h"
#include "arcade/RiftTuning.h"
#include "backend/protocol/Path.h"
#include "backend/services/Services.h"
#include "base/Json.h"

/// The rift boss as the server keeps it. Each rift cycle (a day from 04:00 UTC+9, or a week from Monday 04:00 in the
/// weekly cycle) has a season node that devices read: the shard gauge, which rises on the hour; the boss's health,
/// shared by every raider of the server and sized by their number; its fever and final phase; the feed of recent hits
/// and the top ranks. The server counts each hit once, for the entry token it issued, capped by its own rules, and
/// mails the season's rewards when the cycle ends.
namespace vorlane::backend::rift {

using RiftCalendar::DayN;
using RiftCalendar::DowOfDayN;
using RiftCalendar::kHourMs;
using RiftCalendar::KstHour;
using RiftCalendar::WeekN;
using Phase = RiftCalendar::Phase;

constexpr int kMaxStage = 10;
constexpr int kRankRows = 200;

/// What the server reads of `config/crystal`, the same document the devices read.
struct Rules {
    bool open = false;  ///< For everybody; the testers of "qaUids" are asked apart.
    bool weekly = false;
    std::vector<std::string> testers;
    int dailyDonateCap = 30;
    double capHitPct = 0.25, capWeekPct = 0.5, coreMul = 1;
    double finalPhasePct = 0.1;
    std::vector<double> feverPhases{0.75, 0.5, 0.25};
    std::vector<double> hpByStage;
    bool scaleEnabled = true;
    double scaleBaseDonors = 300, scaleHpPow = 1, scaleMinMul = 1, scaleMaxMul = 30;
    double weeklyHpMul = 1, weeklyRewardMul = 5, weeklyRankMul = 5;
    Json document;
    /// The node as the game reads it: its reward lists, days and raid keys.
    RiftTuning tuning;

    static Rules Read(const Services& services);
    bool OpenTo(const std::string& uid) const;
    /// The day's raid health multiplier, or the week's.
    double HpMul(int dow) const;
    double RewardMul(int dow) const;
    double RankMul() const { return weekly ? weeklyRankMul : 1; }
};

Phase PhaseAt(const Rules& rules, std::int64_t ms);
std::string SeasonId(const Rules& rules, std::int64_t ms);
/// The weekday of a daily season, or the boss tab of a weekly one.
int SlotOf(const std::string& sid);

int ServerOf(const std::string& cid);
/// The devices' node of a season, on a server.
Path SeasonNode(int server, const std::string& sid);
/// The season's raiders, one document each, which no device reads.
Path Raiders(int server, const std::string& sid);

/// The shards that stage `stage` needs, and the raid health of that stage, from the game's own table.
int NeedOf(const Services& services, int stage);
double BaseHpOf(const Services& services, const Rules& rules, int stage);
/// The boss's health for that many raiders.
double RaidHpOf(const Services& services, const Rules& rules, int stage, int dow, int raiders);

/// Applies the shards donated before the last full hour to the gauge, stage after stage. Gives the season node.
Json ApplyDueShards(Services& services, int server, const std::string& sid, std::int64_t now);

/// Publishes the boards of ended seasons and mails their rewards, once each.
void PayEndedSeasons(Services& services, std::int64_t now);

/// Once the raid has begun, sizes each server's boss that nobody has entered yet, so that devices read its health
/// from the start; the first entries size it again for the raiders that come.
void SizeRaidBosses(Services& services, std::int64_t now);

/// The server's stand-in raiders, as `config/crystal` sets them under "standIns": `count` of them donate
/// `shardsAnHour` each at every hour of growth, and at every hour of the raid each hits the boss once, so that together
/// they take `raidShare` of its full health over the raid; players' hits take the rest. Their documents' ids begin
/// with `kStandInPrefix`, which devices name in the player's language; they take places on the boards but no mail.
using RiftCalendar::kStandInPrefix;
inline constexpr int kMostStandIns = 50;
struct StandIns {
    int count = 0;
    int shardsAnHour = 2;
    double raidShare = 0.9;
    static StandIns Of(const Rules& rules);
};
std::string StandInId(int number);

/// The stand-ins' donations and hits of every hour since they last came, in this season and the one that ended last.
void RunStandIns(Services& services, std::int64_t now);

/// A whole number of a document, as the game reads one.
double Real(const Json& value, double fallback);

}  // namespace vorlane::backend::rift
