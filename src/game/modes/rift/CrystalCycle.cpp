#include "game/modes/rift/CrystalCycle.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/clock/ServerClock.h"

namespace vorlane {
namespace {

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

void CrystalCycle::Parse(const Json* v) {
    Weekly = false;
    RewardMul = 5;
    RankMul = 5;
    HpMul = 1;
    if (v != nullptr && v->IsObject()) {
        Weekly = v->Has("cycle") && ToLower((*v)["cycle"].ToText()) == "week";
        if (const Json& w = (*v)["weekly"]; w.IsObject()) {
            RewardMul = F(w, "rewardMul", 5);
            RankMul = F(w, "rankMul", 5);
            HpMul = F(w, "hpMul", 1);
        }
    }
    // NaN compares false, so it falls to the floor too.
    RewardMul = RewardMul >= 0 ? RewardMul : 0;
    RankMul = RankMul >= 0 ? RankMul : 0;
    HpMul = HpMul >= 0.01f ? HpMul : 0.01f;
}

bool CrystalCycle::GateFrom(const Json* v, bool enabledDaily) {
    const bool isMap = v != nullptr && v->IsObject();
    _base = Weekly ? isMap && v->Has("weekEnabled") && ToBool((*v)["weekEnabled"]) : enabledDaily;
    _qa.clear();
    if (isMap) {
        const Json& list = (*v)["qaUids"];
        if (list.IsArray()) {
            for (const Json& uid : list.Items()) {
                if (!uid.IsNull()) _qa.insert(uid.ToText());
            }
        } else if (list.IsObject()) {
            for (const auto& [key, uid] : list.Members()) {
                if (!uid.IsNull()) _qa.insert(uid.ToText());
            }
        }
    }
    Parsed = true;
    return GateNow();
}

bool CrystalCycle::GateNow() {
    if (!Parsed) return false;
    if (_base) return true;
    if (_qa.empty()) return false;
    const std::string uid = AuthHelper::CurrentUserId();
    return !uid.empty() && _qa.contains(uid);
}

}  // namespace vorlane
