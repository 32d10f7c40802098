/*
 * Answers which day, week and phase the rift is in by passing the server clock's time to
 * RiftCalendar, and keeps the cycle settings and the entry gate in static members. Apply and
 * GateFrom store what was read; GateNow answers from that and refuses while Parsed is false.
 */
#include "game/modes/rift/CrystalCycle.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/clock/ServerClock.h"

namespace vorlane {
namespace {

// Eight days, one more than the weekly cycle it has to span.
constexpr int kLongestSearchHours = 192;

}  // namespace

double CrystalCycle::NowMs() {
    return static_cast<double>(ServerClock::UtcNowMs());
}

int CrystalCycle::WeekBossTab() {
    return static_cast<int>(FloorMod(WeekN(ServerClock::UtcNowMs()), std::int64_t{BOSS_COUNT}));
}

std::string CrystalCycle::WeekSidNow() {
    return RiftCalendar::SeasonId(true, ServerClock::UtcNowMs());
}

std::string CrystalCycle::TicketRoundId() {
    return "D" + std::to_string(DayN(ServerClock::UtcNowMs()));
}

std::int64_t CrystalCycle::LastWeekOfTab(int t) {
    const std::int64_t week = WeekN(ServerClock::UtcNowMs());
    // The current week is left out. In week 102, tab 4 gives week 99, while tab 2, this week's
    // own, gives 97.
    for (std::int64_t back = 1; back <= 5; ++back) {
        if (FloorMod(week - back, std::int64_t{BOSS_COUNT}) == t) return week - back;
    }
    return week - 5;
}

CrystalManager::Phase CrystalCycle::PhaseNow() {
    return PhaseAt(ServerClock::UtcNowMs());
}

int CrystalCycle::SecondsToNextPhase() {
    const std::int64_t now = ServerClock::UtcNowMs();
    const CrystalManager::Phase current = PhaseAt(now);
    // Steps over whole hours, counted from the start of the current one. Half a second before a
    // change rounds up to 1, so 0 is left to mean that no change was found.
    std::int64_t at = now - FloorMod(now, HOUR_MS);
    for (int step = 0; step < kLongestSearchHours; ++step) {
        at += HOUR_MS;
        if (PhaseAt(at) != current) return static_cast<int>(CeilToInt64(static_cast<double>(at - now) / 1000.0));
    }
    return 0;
}

float CrystalCycle::F(const Json& d, std::string_view k, float def) {
    if (!d.IsObject() || !d.Has(k)) return def;
    const Json& value = d[k];
    if (value.IsNumber()) return value.AsFloat();
    if (value.IsText()) return ParseFloat(value.AsText()).value_or(def);
    return def;
}

bool CrystalCycle::ToBool(const Json& o) {
    if (o.IsBool()) return o.AsBool();
    const std::string text = ToLower(Trim(o.ToText()));
    return text == "true" || text == "1";
}

void CrystalCycle::Apply(const RiftTuning* read) {
    const RiftTuning standing;
    const RiftTuning& t = read ? *read : standing;
    // Without a node the cycle is daily and the multipliers are RiftTuning's defaults.
    Weekly = read && read->weekly;
    RewardMul = static_cast<float>(t.weeklyRewardMul);
    RankMul = static_cast<float>(t.weeklyRankMul);
    HpMul = std::max(0.01f, static_cast<float>(t.weeklyHpMul));
}

bool CrystalCycle::GateFrom(const RiftTuning* read, bool open) {
    _base = open;
    _qa = read ? read->testers : std::set<std::string>{};
    Parsed = true;
    return GateNow();
}

bool CrystalCycle::GateNow() {
    if (!Parsed) return false;
    if (_base) return true;
    // Testers matter only while the gate is closed to the public, and a player who is not signed
    // in is never one.
    if (_qa.empty()) return false;
    const std::string uid = AuthHelper::CurrentUserId();
    return !uid.empty() && _qa.contains(uid);
}

}  // namespace vorlane
