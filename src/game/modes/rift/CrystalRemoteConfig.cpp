#include "game/modes/rift/CrystalRemoteConfig.h"

#include <cmath>
#include <limits>

#include "base/DateTime.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/StageTables.h"
#include "game/modes/rift/CrystalCycle.h"

namespace vorlane {
namespace {

using Items = CrystalRemoteConfig::Items;
using Rewards = CrystalRemoteConfig::Rewards;

constexpr std::array<float, 10> kStageHpMul{1.0f, 1.1f, 1.2f, 1.3f, 1.45f, 1.6f, 1.75f, 1.9f, 2.2f, 2.6f};
constexpr int kDiamond = 2;
constexpr int kBuiltInPerStage = 1500;
constexpr int kBuiltInKillBonus = 3000;

const Json& Get(const Json& d, std::string_view key) {
    static const Json none;
    return d.IsObject() ? d[key] : none;
}

const Json& Index(const Json& v, std::size_t i) {
    static const Json none;
    if (v.IsArray()) return i < v.Size() ? v[i] : none;
    if (v.IsObject()) return v[std::to_string(i)];
    return none;
}

double Number(const Json& v, double def) {
    if (v.IsNumber()) return v.AsDouble();
    if (v.IsText()) return ParseDouble(v.AsText()).value_or(def);
    if (v.IsBool()) return v.AsBool() ? 1 : 0;
    return def;
}

bool Bool(const Json& v) {
    if (v.IsBool()) return v.AsBool();
    if (v.IsNumber()) return v.AsDouble() != 0;
    if (v.IsText()) return ToLower(v.AsText()) == "true";
    return false;
}

std::optional<std::vector<double>> Doubles(const Json& v) {
    if (!v.IsArray() || v.Size() == 0) return std::nullopt;
    std::vector<double> values;
    for (const Json& item : v.Items()) values.push_back(Number(item, 0));
    return values;
}

std::optional<int> WholeKey(const Json& v) {
    if (v.IsInteger()) return v.AsInt();
    if (v.IsDouble() && std::isfinite(v.AsDouble()) && v.AsDouble() == std::trunc(v.AsDouble())) return v.AsInt();
    if (v.IsText()) return ParseInt(v.AsText());
    return std::nullopt;
}

std::optional<Items> ItemList(const Json& v) {
    if (!v.IsArray()) return std::nullopt;
    Items items;
    for (const Json& pair : v.Items()) {
        if (!pair.IsArray() || pair.Size() < 2) continue;
        const std::optional<int> key = WholeKey(pair[0]);
        if (!key) continue;
        items.push_back({*key, TruncToInt(Number(pair[1], 0))});
    }
    return items;
}

std::optional<Rewards> ParseRewards(const Json& block) {
    if (!block.IsObject()) return std::nullopt;
    Rewards rewards;
    rewards.inject = ItemList(block["inject"]);
    rewards.participation = ItemList(block["participation"]);
    rewards.killBonus = ItemList(block["killBonus"]);
    rewards.killerBonus = ItemList(block["killerBonus"]);
    if (const Json& byStage = block["byStage"]; byStage.IsArray()) {
        rewards.byStage.emplace();
        for (const Json& entry : byStage.Items()) rewards.byStage->push_back(ItemList(entry));
    }
    if (const Json& tiers = block["rankTiers"]; tiers.IsArray()) {
        rewards.rankTiers.emplace();
        int prev = 0;
        for (const Json& entry : tiers.Items()) {
            if (!entry.IsObject()) continue;
            const int max = TruncToInt(Number(entry["max"], 0));
            const std::optional<Items> items = ItemList(entry["items"]);
            if (max <= prev || !items) continue;
            ArenaRewardTier tier{.from = prev + 1, .to = max};
            for (const auto& item : *items) {
                tier.keys.push_back(item.key);
                tier.counts.push_back(item.count);
            }
            rewards.rankTiers->push_back(std::move(tier));
            prev = max;
        }
    }
    return rewards;
}

CrystalRemoteConfig::Day ParseDay(const Json& d) {
    CrystalRemoteConfig::Day day;
    day.tab = TruncToInt(Number(d["tab"], -1));
    day.floor = TruncToInt(Number(d["floor"], 0));
    day.hpMul = static_cast<float>(Number(d["hpMul"], 1));
    day.bossLv = TruncToInt64(static_cast<float>(Number(d["bossLv"], 0)));
    day.bossAtkLv = TruncToInt64(static_cast<float>(Number(d["bossAtkLv"], 0)));
    day.scaleMul = static_cast<float>(Number(d["scaleMul"], 1));
    day.rewardMul = static_cast<float>(Number(d["rewardMul"], 1));
    day.rewards = ParseRewards(d["rewards"]);
    return day;
}

Items BuiltInReward(int stage, double mul) {
    const Items built{{kDiamond, Clamp(stage, 1, 10) * kBuiltInPerStage}};
    return CrystalRemoteConfig::Scale(&built, mul);
}

/// The by-stage entry of a stage, scaled, or the built-in one for an empty entry; none when the list is too short.
std::optional<Items> ByStage(const std::optional<std::vector<std::optional<Items>>>& list, int stage, double mul) {
    if (!list || stage < 1 || static_cast<int>(list->size()) < stage) return std::nullopt;
    const std::optional<Items>& entry = (*list)[stage - 1];
    return entry ? CrystalRemoteConfig::Scale(&*entry, mul) : BuiltInReward(stage, mul);
}

}  // namespace

void CrystalRemoteConfig::Parse(const Json& v) {
    const Json& floors = Get(v, "floorStages");
    FloorMax1 = TruncToInt(Number(Index(floors, 0), 3));
    FloorMax2 = TruncToInt(Number(Index(floors, 1), 7));

    const Json& raid = Get(v, "raid");
    HpByStage = Doubles(Get(raid, "hpByStage"));
    EntryPerDay = TruncToInt(Number(Get(raid, "entryPerDay"), 5));
    FinalPhasePct = Clamp(static_cast<float>(Number(Get(raid, "finalPhasePct"), 0.1)), 0.0f, 0.9f);
    HpAuto = Get(raid, "hpMode").AsText() != "table";
    StageHpMul.reset();
    if (const Json& list = Get(raid, "stageHpMul"); list.IsArray() && list.Size() > 0) {
        StageHpMul.emplace();
        for (const Json& item : list.Items()) StageHpMul->push_back(static_cast<float>(Number(item, 1)));
    }
    const Json& stageBoss = Get(raid, "stageBoss");
    StageAtkMul = Doubles(Get(stageBoss, "atkMul"));
    StageLvMul = Doubles(Get(stageBoss, "lvMul"));
    StageScale = Doubles(Get(stageBoss, "scale"));
    StageWindDodge = Doubles(Get(stageBoss, "windDodge"));
    const Json& donors = Get(raid, "scaleByDonors");
    ScaleEnabled = !Get(donors, "enabled").IsNull() ? Bool(Get(donors, "enabled")) : true;
    ScaleBaseDonors = TruncToInt(Number(Get(donors, "baseDonors"), 300));
    ScaleHpPow = static_cast<float>(Number(Get(donors, "hpPow"), 1));
    ScaleLvPow = static_cast<float>(Number(Get(donors, "lvPow"), 0.5));
    ScaleMinMul = static_cast<float>(Number(Get(donors, "minMul"), 1));
    ScaleMaxMul = static_cast<float>(Number(Get(donors, "maxMul"), 30));
    RefDamage = Number(Get(raid, "refDamage"), 0);
    KillBonus = Number(Get(raid, "killBonus"), 0);
    KillerBonus = Number(Get(raid, "killerBonus"), 0);

    const Json& days = Get(v, "days");
    for (std::size_t i = 0; i < _days.size(); ++i) {
        const Json& entry = Index(days, i);
        _days[i] = entry.IsObject() ? std::optional<Day>(ParseDay(entry)) : std::nullopt;
    }
    _global = ParseRewards(Get(v, "rewards")).value_or(Rewards{});
    _weekly = ParseRewards(Get(Get(v, "weekly"), "rewards"));
    _rewardByStage = _global.byStage;
}

int CrystalRemoteConfig::TodayDow() {
    const DateTime shifted = DateTime::FromUnixMs(ServerClock::UtcNowMs() + CrystalCycle::DAY_SHIFT_MS);
    return (static_cast<int>(shifted.DayOfWeek()) + 6) % 7;
}

const CrystalRemoteConfig::Day& CrystalRemoteConfig::DefaultDay() {
    static const Day defaults;
    return defaults;
}

const CrystalRemoteConfig::Day& CrystalRemoteConfig::DayOf(int dow) {
    if (dow < 0 || dow >= static_cast<int>(_days.size()) || !_days[dow]) return DefaultDay();
    return *_days[dow];
}

double CrystalRemoteConfig::StageVal(const std::optional<std::vector<double>>& values, int stage) {
    if (!values || values->empty()) return std::numeric_limits<double>::quiet_NaN();
    return (*values)[Clamp(stage, 1, static_cast<int>(values->size())) - 1];
}

float CrystalRemoteConfig::StageHpMulOf(int stage) {
    const float value = StageHpMul && !StageHpMul->empty()
                            ? (*StageHpMul)[Clamp(stage, 1, static_cast<int>(StageHpMul->size())) - 1]
                            : kStageHpMul[Clamp(stage, 1, 10) - 1];
    return value >= 0.01f ? value : 0.01f;
}

double CrystalRemoteConfig::RaidHpOf(int stage, int dow, int donors) {
    double base = 0;
    if (HpByStage && !HpByStage->empty()) {
        base = (*HpByStage)[Clamp(stage, 1, static_cast<int>(HpByStage->size())) - 1];
    } else if (const auto* row = Tables::Crystal::Get(Clamp(stage, 1, 10))) {
        base = row->RaidHp;
    }
    double m = CrystalCycle::Weekly ? CrystalCycle::HpMul : std::max(0.01f, DayOf(dow).hpMul);
    if (donors >= 1) m *= DonorHpMul(donors);
    return base * m;
}

float CrystalRemoteConfig::DonorHpMul(int donors) {
    return ScaleEnabled ? ClampMul(donors, ScaleHpPow) : 1.0f;
}

float CrystalRemoteConfig::DonorLvMul(int donors) {
    return ScaleEnabled ? ClampMul(donors, ScaleLvPow) : 1.0f;
}

float CrystalRemoteConfig::ClampMul(int donors, float pow) {
    const float lo = std::max(0.01f, ScaleMinMul);
    const float hi = std::max(lo, ScaleMaxMul);
    const float x =
        std::pow(static_cast<float>(std::max(1, donors)) / static_cast<float>(std::max(1, ScaleBaseDonors)), pow);
    return Clamp(x, lo, hi);
}

const CrystalRemoteConfig::Rewards* CrystalRemoteConfig::DayRewards(int dow) {
    if (CrystalCycle::Weekly) return _weekly ? &*_weekly : nullptr;
    const Day& day = DayOf(dow);
    return day.rewards ? &*day.rewards : nullptr;
}

float CrystalRemoteConfig::DayMulFor(int dow) {
    return CrystalCycle::Weekly ? CrystalCycle::RewardMul : std::max(0.0f, DayOf(dow).rewardMul);
}

CrystalRemoteConfig::Items CrystalRemoteConfig::Scale(const Items* list, double mul) {
    Items scaled;
    if (list == nullptr) return scaled;
    for (const Item& item : *list) {
        const int count = FloorToInt(item.count * mul);
        if (count >= 1) scaled.push_back({item.key, count});
    }
    return scaled;
}

CrystalRemoteConfig::Items CrystalRemoteConfig::InjectRewardOf(int dow) {
    const Rewards* r = DayRewards(dow);
    if (r != nullptr && r->inject) return Scale(&*r->inject, DayMulFor(dow));
    return Scale(_global.inject ? &*_global.inject : nullptr, DayMulFor(dow));
}

CrystalRemoteConfig::Items CrystalRemoteConfig::RewardOf(int stage, int dow) {
    const double m = DayMulFor(dow);
    const Rewards* r = DayRewards(dow);
    if (r != nullptr && r->participation) return Scale(&*r->participation, m);
    if (r != nullptr) {
        if (auto items = ByStage(r->byStage, stage, m)) return *items;
    }
    if (_global.participation) return Scale(&*_global.participation, m);
    if (auto items = ByStage(_rewardByStage, stage, m)) return *items;
    return BuiltInReward(stage, m);
}

CrystalRemoteConfig::Items CrystalRemoteConfig::KillBonusOf(int dow) {
    static const Items builtIn{{kDiamond, kBuiltInKillBonus}};
    const Rewards* r = DayRewards(dow);
    const Items* list = r != nullptr && r->killBonus ? &*r->killBonus
                        : _global.killBonus          ? &*_global.killBonus
                                                     : &builtIn;
    return Scale(list, DayMulFor(dow));
}

CrystalRemoteConfig::Items CrystalRemoteConfig::KillerBonusOf(int dow) {
    const Rewards* r = DayRewards(dow);
    const Items* list = r != nullptr && r->killerBonus ? &*r->killerBonus
                        : _global.killerBonus          ? &*_global.killerBonus
                                                       : nullptr;
    if (list == nullptr) return {};
    const float mul = CrystalCycle::RankMulNow();
    return mul != 1.0f ? Scale(list, mul) : *list;
}

std::vector<ArenaRewardTier> CrystalRemoteConfig::RankTiersOf(int dow) {
    const Rewards* r = DayRewards(dow);
    const std::vector<ArenaRewardTier>* tiers = r != nullptr && r->rankTiers ? &*r->rankTiers
                                                : _global.rankTiers          ? &*_global.rankTiers
                                                                             : nullptr;
    if (tiers == nullptr) return {};
    std::vector<ArenaRewardTier> copy = *tiers;
    const float mul = CrystalCycle::RankMulNow();
    if (mul == 1.0f) return copy;
    for (ArenaRewardTier& tier : copy) {
        for (int& count : tier.counts) {
            count = static_cast<int>(std::min<double>(2147483647.0, std::floor(mul * static_cast<double>(count))));
        }
    }
    return copy;
}

}  // namespace vorlane
