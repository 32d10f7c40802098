/*
 * Samples how far running buffs lift the party above its permanent stats, and writes the combat
 * power model's figures out as one line of text. SampleBuffs is built for frequent calls and
 * limits its own rate; it feeds averages shared across the file, which Breakdown later prints
 * beside freshly computed results. Within this file the averages reach only that text and do not
 * enter the power calculation.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerModel.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using Config = ZrBalanceConfig;
using UnitResult = PowerModel::UnitResult;

constexpr double kSampleSeconds = 1;
constexpr double kHudSeconds = 5;

/// A mean of ratios that turns into a moving one after WINDOW_N samples.
struct RunningMean {
    // At one sample per second this spans about two minutes.
    static constexpr int WINDOW_N = 120;

    void Add(double ratio) {
        // The first sample replaces the initial 1 completely, because the divisor is then 1.
        // Ratios 2 and 4 give 2, then 2 + (4 - 2) / 2 = 3. From sample 120 on the divisor stays at
        // 120, so old samples fade out. A zero permanent value can make the ratio infinite or NaN,
        // which would spoil the mean for good, so such samples are dropped and not counted.
        if (std::isfinite(ratio)) value += (Clamp(ratio, 0.2, 100) - value) / std::min(++samples, WINDOW_N);
    }

    double value = 1;
    int samples = 0;
};

/// How much one unit's running buffs raise its attack, and its normal attacks as a whole, over the permanent values.
struct BuffAvg {
    // An absent or inactive unit adds no sample, so its averages stay as they were. Both
    // measurements use the same formula and cap, which leaves the temporary buffs as the only
    // difference in the ratio.
    void Sample(Ref<ObjectControl> unit, bool asCap) {
        if (!unit || !unit->node->ActiveInHierarchy()) return;
        const auto [liveAttack, liveBasic] = Measure(unit, asCap, false);
        const auto [permanentAttack, permanentBasic] = Measure(unit, asCap, true);
        attack.Add(liveAttack / permanentAttack);
        basic.Add(liveBasic / permanentBasic);
    }

    // Returns attack and normal attack damage per second, both including the total damage factor.
    // The second has the same shape as PowerModel::Basic, with the attack speed standing in for
    // the hit rate.
    static std::pair<double, double> Measure(Ref<ObjectControl> unit, bool asCap, bool permanent) {
        const auto buffed = [&](double value, BUFF_STAT stat) {
            return permanent ? unit->PermanenceBuffValueCalculation(value, stat, unit)
                             : unit->BuffValueCalculation(value, stat, unit);
        };
        // Speed and total damage are multipliers, so a zero or negative one falls back to 1
        // instead of wiping out the product.
        const auto orOne = [](double value) { return value > 0 ? value : 1; };
        const double atk = buffed(unit->StatOf(STAT::ATTACK), BUFF_STAT::ATTACK);
        const double crit =
            Clamp(buffed(unit->StatOf(STAT::CRI_RATE), BUFF_STAT::CRITICAL_RATE) / 100, 0, PowerModel::CRIT_RANK_MAX);
        const double critDamage = buffed(unit->StatOf(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE);
        const double total = orOne(buffed(1, BUFF_STAT::TOTAL_DMG));
        double speed = orOne(buffed(unit->StatOf(STAT::ATTACK_SPD), BUFF_STAT::ATTACK_SPEED));
        // The cap binds the live and the permanent value alike: a hero whose permanent speed is
        // already at the cap shows no gain from a haste buff.
        if (asCap) speed = std::min<double>(speed, Config::AS_CAP);
        return {atk * total, speed * ((atk + critDamage) * crit + atk) * total};
    }

    RunningMean attack;
    RunningMean basic;
};

// The keys name the companions that the averages belong to; a different key makes them start
// again.
struct PartyAverages {
    BuffAvg hero, mercenary, pet;
    int mercenaryKey = 0;
    int petKey = 0;
};

constinit PartyAverages averages;
double nextSampleAt = 0;
double nextHudAt = 0;
const bool kKept = RunState::Keep(averages, nextSampleAt, nextHudAt);

void SampleParty(const AccountManager& account) {
    // A pet's skill buffs everybody, so a new pet outdates all three.
    if (account.Pet && account.Pet->PetKey != averages.petKey) averages = {.petKey = account.Pet->PetKey};
    // This must follow the pet check. A new pet resets the whole struct, mercenary key included,
    // and this step then stores the current key again. A new mercenary alone clears only its own
    // averages.
    if (account.Mercenary && account.Mercenary->MercenaryKey != averages.mercenaryKey) {
        averages.mercenaryKey = account.Mercenary->MercenaryKey;
        averages.mercenary = {};
    }

    // The flag is static and so shared by every unit. The guard puts back its earlier value on
    // leaving the function, also when a measurement throws.
    const ScopeGuard restore(
        [before = std::exchange(ObjectControl::PowerSkipAdBuffs, true)] { ObjectControl::PowerSkipAdBuffs = before; });
    averages.hero.Sample(PlayerControl::Instance, Config::CapsOn());
    averages.mercenary.Sample(PowerModel::JoinedMercenary(), false);
    averages.pet.Sample(PowerModel::JoinedPet(), false);
}

// The sample counts printed are those of the attack averages.
std::string DescribeAverages() {
    const auto& [hero, mercenary, pet, mercenaryKey, petKey] = averages;
    return Format("버프 평균(공격력/평타) ZR {0:F2}/{1:F2} · 용병 {2:F2}/{3:F2} · 펫 {4:F2}/{5:F2} (표본 {6}·{7}·{8})",
                  hero.attack.value, hero.basic.value, mercenary.attack.value, mercenary.basic.value, pet.attack.value,
                  pet.basic.value, hero.attack.samples, mercenary.attack.samples, pet.attack.samples);
}

// The placeholders are numbered, so aMax appears near the front although it is the last argument.
// Parts for companions that have not joined are left out instead of showing zeros.
std::string DescribeUnits(const PowerModel& model, const UnitResult& hero, const UnitResult& merc,
                          const UnitResult& pet) {
    const PowerTuning& t = PowerTuning::Cur();
    std::string text = Format(
        "[PowerV2] κ={0} rate zr/merc/pet={1}/{2}/{3} aMax={11} | 주인공 평타 {4:E2} 스킬 {5:E2} 가동률 {6:F2} HP "
        "{7:E2} "
        "EHP {8:E2}(방어 {9:E2} 저항 {10:P0})",
        t.kappa, t.rateZr, t.rateMerc, t.ratePet, model.RankAvg(hero.b), hero.skill, hero.uptime, hero.hp, hero.ehp,
        hero.def, hero.resist, t.aMax);
    if (PowerModel::JoinedMercenary())
        text += Format(" | 용병 평타 {0:E2} 스킬 {1:E2}", model.RankAvg(merc.b), merc.skill);
    if (PowerModel::JoinedPet()) text += Format(" | 펫 평타 {0:E2}", model.RankAvg(pet.b));
    // The damage over time is printed even when it is switched off; the suffix then says so.
    return text + Format(" | 도트 ZR {0:E2} 용병 {1:E2}{2}", hero.dot, merc.dot, t.dotOn ? "" : "(꺼짐)");
}

std::string DescribeBalance(double resonance) {
    if (!Config::ResonanceOn()) return {};
    const float conversion = Config::ConvMul();  // First: it refreshes its parts.
    return Format(
        " | ZR밸런스 장비×{0:F2} 초과분×{1:F3}(치명{2:F3}·공속{3:F3}·쿨감{4:F3}) 스킬×{5:F2} 공명 t{6:P1}·G{7:F2} "
        "+{8:E2}",
        Config::EquipMul(), conversion, Config::ConvCritMul, Config::ConvAsMul, Config::ConvCdrMul,
        Config::Cur().skillMul, Config::ResonanceRate(), Config::ResonanceAmp(nullptr, false), resonance);
}

// Ranks 0, 1 and 2 of DefMul are printed in the order of the weights: common, elite, boss.
std::string DescribeRanks(const PowerModel& model) {
    const auto [common, elite, boss] = model.Weights();
    const double defenseDown = PowerModel::GemRate(false);
    return Format(
        " | 등급 가중 일반 {0:P0}·정예 {1:P0}·보스 {2:P0} · 젬 적 공격력 감소 {3:P1}·적 방어력 감소 {4:P1}"
        "(피해 ×{5:F3}/{6:F3}/{7:F3})",
        common, elite, boss, PowerModel::GemRate(true), defenseDown, model.DefMul(defenseDown, 0),
        model.DefMul(defenseDown, 1), model.DefMul(defenseDown, 2));
}

// Prints the published power next to one recomputed now, so that the two can be compared. The
// recomputation needs the hero's share of the team's damage: 60 of 100 gives 0.6. The share is
// held to 1, and is 1 when the team's damage is not positive. The player must exist, which
// Breakdown checks first.
std::string DescribeTotals(const PowerModel& model, const UnitResult& hero, double plainSum) {
    const Ref<PlayerControl> pc = PlayerControl::Instance;
    const double d = model.TeamD(pc, hero, true);
    return Format(
        " | 팀 D(단순 합) {0:E2} · 전투력 D {1:E2} → P_team {2:N0} / P_hero {3:N0}(공개 값, 투기장이면 사냥터 캐시) · "
        "재계산 {4:N0} | 기존 팀 {5:N0} 캐릭 {6:N0}",
        plainSum, d, PowerV2::TeamPower(), PowerV2::HeroPower(),
        model.Power(d, hero.ehp, d > 0 ? std::min(1.0, model.HeroD(hero) / d) : 1), pc->BeforeTeamPower(),
        pc->GetPower());
}

std::string DescribeExpectations(const PowerModel& model) {
    const ExpectedStats stats =
        PowerModel::CollectTemp(PlayerControl::Instance, model.ManaPlan(PlayerControl::Instance));
    return Format(" | 일시 버프 기대(전투력 반영) 공격력 +{0:P0}·치명 +{1:P0}·공속 +{2:P0}",
                  stats.MeanPct(BUFF_STAT::ATTACK), stats.MeanPct(BUFF_STAT::CRITICAL_RATE),
                  stats.MeanPct(BUFF_STAT::ATTACK_SPEED)) +
           Format(" | 예상 초당 피해 {0:E2}(속도 반영) · 참고 {1} · 보정 {2}/{3}", PowerV2::ExpectedDps(),
                  DescribeAverages(), PowerTuning::Cur().mercSkillCal, PowerTuning::Cur().mercAutoCal);
}

}  // namespace

// Unscaled time keeps the sampling rate independent of the game speed. The next time is set before
// the other checks, so a call turned away by them also waits a full second. The arena is left out,
// so its fights do not enter the averages.
void PowerV2::SampleBuffs() {
    const double now = Time::Unscaled();
    if (now < nextSampleAt) return;
    nextSampleAt = now + kSampleSeconds;
    if (!GameManager::Instance || BattleState::InArena() || !AccountManager::Existing()) return;

    SampleParty(*AccountManager::Instance());
    if (now < nextHudAt) return;
    // The display refresh shares the sampling path, so it happens at most every five seconds and
    // not in the arena.
    nextHudAt = now + kHudSeconds;
    if (UiManager::Instance && PlayerControl::Instance) UiManager::Instance->SetPlayerRankPower();
}

std::string PowerV2::Breakdown() {
    if (!PlayerControl::Instance) return "no player";

    try {
        // One model serves all the figures below, so they rest on the same tuning and speed.
        const PowerModel model;
        const UnitResult hero = model.Hero(PlayerControl::Instance);
        const UnitResult merc = model.Merc();
        const UnitResult pet = model.Pet();
        const auto total = [&](const UnitResult& unit) { return model.RankAvg(unit.b) + unit.skill + unit.dot; };
        const double allies = total(merc) + total(pet);
        // Resonance is derived from the allies' damage alone; the hero's share is not part of its
        // input.
        const double resonance = PowerModel::ResonanceExtra(allies);
        return DescribeUnits(model, hero, merc, pet) + DescribeBalance(resonance) + DescribeRanks(model) +
               DescribeTotals(model, hero, total(hero) + allies + resonance) + DescribeExpectations(model);
    } catch (const std::exception& error) {
        // The text is for whoever tunes the model, so it says what went wrong instead of passing it on.
        Errors::ReportCurrent("power breakdown");
        return Concat("[PowerV2] breakdown 실패: ", error.what());
    }
}

}  // namespace vorlane
