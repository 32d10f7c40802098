/*
 * Keeps the rift tuning in static fields and works out from them a raid's health and the items a
 * player earns. Apply overwrites the fields; until it runs, the defaults in the class stand. A
 * reward query takes the first list it finds, the week's or weekday's own before the global one,
 * and then multiplies its counts. CrystalCycle::Weekly decides whether the week or the weekday
 * supplies both the own list and the multiplier.
 */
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

// Grows by a fixed step per stage: stage 3 at multiplier 1.5 gives 3 * 1500 * 1.5 = 6750.
Items BuiltInReward(int stage, double mul) {
    const Items built{{kDiamond, Clamp(stage, 1, 10) * kBuiltInPerStage}};
    return CrystalRemoteConfig::Scale(&built, mul);
}

/// The by-stage entry of a stage, scaled, or the built-in one for an empty entry; none when the list is too short.
std::optional<Items> ByStage(const std::optional<std::vector<std::optional<Items>>>& list, int stage, double mul) {
    // A stage past the end is not clamped here, unlike in the health lookups: with three entries,
    // stage 4 yields none, so RewardOf goes on to its next source.
    if (!list || stage < 1 || static_cast<int>(list->size()) < stage) return std::nullopt;
    const std::optional<Items>& entry = (*list)[stage - 1];
    return entry ? CrystalRemoteConfig::Scale(&*entry, mul) : BuiltInReward(stage, mul);
}

}  // namespace

// Replaces every value, so an optional that is absent from this read also clears the earlier one.
// References from DayOf and pointers from DayRewards lead into these fields and must not be held
// across a call.
void CrystalRemoteConfig::Apply(const RiftTuning& read) {
    FloorMax1 = read.floorMax1;
    FloorMax2 = read.floorMax2;
    HpByStage = read.hpByStage;
    EntryPerDay = read.entryPerDay;
    FinalPhasePct = static_cast<float>(read.finalPhasePct);
    HpAuto = read.hpAuto;
    StageHpMul = read.stageHpMul;
    StageAtkMul = read.stageAtkMul;
    StageLvMul = read.stageLvMul;
    StageScale = read.stageScale;
    StageWindDodge = read.stageWindDodge;
    ScaleEnabled = read.scaleEnabled;
    ScaleBaseDonors = TruncToInt(read.scaleBaseDonors);
    ScaleHpPow = static_cast<float>(read.scaleHpPow);
    ScaleLvPow = static_cast<float>(read.scaleLvPow);
    ScaleMinMul = static_cast<float>(read.scaleMinMul);
    ScaleMaxMul = static_cast<float>(read.scaleMaxMul);
    RefDamage = read.refDamage;
    KillBonus = read.killBonus;
    KillerBonus = read.killerBonus;
    for (std::size_t i = 0; i < _days.size(); ++i) _days[i] = read.days[i];
    _global = read.global;
    _weekly = read.weeklyRewards;
    // RewardOf reads this copy, not _global.byStage, so the two have to change together.
    _rewardByStage = _global.byStage;
}

int CrystalRemoteConfig::TodayDow() {
    const DateTime shifted = DateTime::FromUnixMs(ServerClock::UtcNowMs() + CrystalCycle::DAY_SHIFT_MS);
    // Adding 6 modulo 7 steps the number back by one: 1 becomes 0 and 0 becomes 6, which turns a
    // week counted from Sunday into one counted from Monday.
    return (static_cast<int>(shifted.DayOfWeek()) + 6) % 7;
}

const CrystalRemoteConfig::Day& CrystalRemoteConfig::DefaultDay() {
    static const Day defaults;
    return defaults;
}

// An unset or out-of-range weekday gets the defaults, so callers need no check of their own.
const CrystalRemoteConfig::Day& CrystalRemoteConfig::DayOf(int dow) {
    if (dow < 0 || dow >= static_cast<int>(_days.size()) || !_days[dow]) return DefaultDay();
    return *_days[dow];
}

double CrystalRemoteConfig::StageVal(const std::optional<std::vector<double>>& values, int stage) {
    if (!values || values->empty()) return std::numeric_limits<double>::quiet_NaN();
    // A stage beyond the list uses its nearest end: stage 9 of five values reads the fifth.
    return (*values)[Clamp(stage, 1, static_cast<int>(values->size())) - 1];
}

float CrystalRemoteConfig::StageHpMulOf(int stage) {
    const float value = StageHpMul && !StageHpMul->empty()
                            ? (*StageHpMul)[Clamp(stage, 1, static_cast<int>(StageHpMul->size())) - 1]
                            : kStageHpMul[Clamp(stage, 1, 10) - 1];
    // Written as a comparison so that NaN, which fails it, also ends up at 0.01, just like zero
    // and negative values.
    return value >= 0.01f ? value : 0.01f;
}

// With a base of 1000000, a day multiplier of 1.2 and 600 raiders on the default scaling, (600 /
// 300)^1 = 2 gives about 2400000. The base stays 0 if neither the list nor the table has the
// stage.
double CrystalRemoteConfig::RaidHpOf(int stage, int dow, int donors) {
    double base = 0;
    if (HpByStage && !HpByStage->empty()) {
        base = (*HpByStage)[Clamp(stage, 1, static_cast<int>(HpByStage->size())) - 1];
    } else if (const auto* row = Tables::Crystal::Get(Clamp(stage, 1, 10))) {
        base = row->RaidHp;
    }
    double m = CrystalCycle::Weekly ? CrystalCycle::HpMul : std::max(0.01f, DayOf(dow).hpMul);
    // A count below 1 skips the raider scaling altogether, including its lower bound.
    if (donors >= 1) m *= DonorHpMul(donors);
    return base * m;
}

float CrystalRemoteConfig::DonorHpMul(int donors) {
    return ScaleEnabled ? ClampMul(donors, ScaleHpPow) : 1.0f;
}

float CrystalRemoteConfig::DonorLvMul(int donors) {
    return ScaleEnabled ? ClampMul(donors, ScaleLvPow) : 1.0f;
}

// Raising hi to at least lo keeps the bounds in order even if the tuning swaps them, and the base
// of at least 1 prevents a division by zero. With the defaults and a power of 0.5, 1200 raiders
// give 2, while 150 give about 0.71, which is lifted to 1.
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
        // Rounds down and drops what falls below 1: 3 items at 0.3 make 0.9 and vanish from the
        // result.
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

// The order is own participation, own by-stage, global participation, global by-stage, built-in. A
// list that is present but empty still counts as found and ends the search with no items.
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
    // Uses the rank multiplier, not the day's. At exactly 1 the list is returned as it stands,
    // without the dropping of small counts that Scale does.
    return mul != 1.0f ? Scale(list, mul) : *list;
}

std::vector<ArenaRewardTier> CrystalRemoteConfig::RankTiersOf(int dow) {
    const Rewards* r = DayRewards(dow);
    const std::vector<RiftTuning::RankTier>* tiers = r != nullptr && r->rankTiers ? &*r->rankTiers
                                                     : _global.rankTiers          ? &*_global.rankTiers
                                                                                  : nullptr;
    if (tiers == nullptr) return {};
    const float mul = CrystalCycle::RankMulNow();
    std::vector<ArenaRewardTier> shown;
    for (const RiftTuning::RankTier& tier : *tiers) {
        ArenaRewardTier& row = shown.emplace_back(ArenaRewardTier{.from = tier.from, .to = tier.to});
        for (const Item& item : tier.items) {
            row.keys.push_back(item.key);
            // Capped before the cast, because converting a double beyond the int range is
            // undefined: 2000000000 at 1.5 becomes 2147483647. Counts that round down to 0 stay in
            // the row, so keys and counts keep matching by index.
            row.counts.push_back(mul == 1.0f ? item.count
                                             : static_cast<int>(std::min<double>(
                                                   2147483647.0, std::floor(mul * static_cast<double>(item.count)))));
        }
    }
    return shown;
}

}  // namespace vorlane
