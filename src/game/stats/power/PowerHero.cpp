/*
 * Works out what the hero deals per second and how much he can take. Hero drives it in a fixed
 * order: mana is shared out among the skills, the shares weight the temporary buffs, the buffed
 * hit rate enters a simulated rotation, and its cast and swing rates give the damage. Without a
 * rotation, the mana shares and cooldowns stand in for its cast rates. Survival comes last.
 * Several helpers here, such as the buff coefficient and the damage over time, also serve the
 * companions.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Numbers.h"
#include "engine/animation/ClipPlayer.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/MercSkillHitLearn.h"
#include "game/stats/power/PowerModel.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/SkillDmgPassive.h"

namespace vorlane {
namespace {

using Config = ZrBalanceConfig;

constexpr double kFallbackCastSeconds = 1.2;
constexpr int kFallbackHitsPerSwing = 2;
constexpr double kRotationSeconds = 300;
// Ends the simulation even if very short swings would need more steps to fill the time.
constexpr int kMaxRotationSteps = 20'000;

/// A skill's claim on the mana income.
struct ManaDemand {
    std::size_t slot;
    double perSecond;
    double worth = 0;  ///< Damage coefficient for each point of mana.
};

/// A skill in the simulated rotation.
struct RotatedSkill {
    std::size_t slot;
    double castSeconds;
    // Seconds from one cast to the next readiness, already lengthened by the mana share.
    double interval;
    double readyAt = 0;
    int casts = 0;
};

double Coefficient(const Tables::Skill& skill) {
    return AccountManager::Instance()->GetSkillCoefficient(&skill, skill.key);
}

// Skills with a cooldown under 1 stay out of the mana plan, the rotation and the skill damage.
bool HasCooldown(const Tables::Skill* skill) {
    return skill && skill->CoolTime >= 1;
}

// Counts the "attack" events in the clip, as one swing can land several hits. A missing clip or
// one without such events falls back to 2.
int AtkHitsPerSwing(Ref<PlayerControl> pc) {
    const ClipState* attack = pc->m_Animation ? pc->m_Animation->State("atk") : nullptr;
    const int hits = attack ? attack->clip->CountEvents("attack") : 0;
    return hits >= 1 ? hits : kFallbackHitsPerSwing;
}

/// The factor that an integer bonus applied to the probe; at least 1.
double ProbedGain(std::int64_t result) {
    return std::max(1.0, static_cast<double>(result) / Config::PROBE);
}

double ZrSkillExtraMul() {
    if (BattleState::InArena()) return 1;
    return ProbedGain(GrowthPointEffects::ApplySkillDamage(Config::PROBE)) *
           ProbedGain(ImmortalSkillBonus::Apply(Config::PROBE));
}

// Accepts null, so the result of a table lookup can go straight in. DotDps divides by the tick
// time and relies on this check that it is positive.
bool IsDotOnAttack(const Tables::BuffData* buff) {
    return buff && DurationOf(*buff) == BUFF_DURATIONTYPE::TICK && IsDebuff(*buff) && buff->DotSkillTime > 0 &&
           buff->retentionTime > 0 && EntryOf(buff->referenceStat) == ToInt(BUFF_STAT::ATTACK);
}

}  // namespace

bool PowerModel::IsDamageSkill(const Tables::Skill* sk) {
    return HasCooldown(sk) && sk->DamageCoefficient > 0 && TypeOf(*sk) != SKILL_TYPE::BUFF;
}

// Turns percent into a multiplier: a rate of 50 gives 0.5.
double PowerModel::CritRank(double criRate) {
    return Clamp(criRate / 100, 0, CRIT_RANK_MAX);
}

double PowerModel::ZrHits(double spd) const {
    return std::min(tuning.aMax, tuning.zrHitA * std::pow((spd > 0 ? spd : 1) * speedRatio, tuning.zrHitB));
}

// An instant ally buff is not recast while it still runs. With a cooldown of 8, a duration of 20
// and a speedRatio of 2 the interval is max(8, 10) = 10. The cooldown passed in must already be
// divided by speedRatio.
double PowerModel::CastInterval(const Tables::Skill& sk, double cool) const {
    const Tables::BuffData* buff =
        ObjectControl::IsInstantAllyBuffSkill(&sk) ? Tables::BuffData::Get(sk.BuffKey) : nullptr;
    return buff ? std::max(cool, buff->retentionTime / speedRatio) : cool;
}

double PowerModel::HeroCool(Ref<PlayerControl> pc, const Tables::Skill& sk) const {
    return std::max<double>(MIN_COOL, pc->GetSkillCoolTime(&sk)) / speedRatio;
}

// HeroCool applies its floor before dividing by speedRatio, so at a ratio above 1 it can drop
// below MIN_COOL. The second floor here corrects that for the time between casts.
double PowerModel::HeroInterval(Ref<PlayerControl> pc, const Tables::Skill& sk) const {
    return std::max(MIN_COOL, CastInterval(sk, HeroCool(pc, sk)));
}

double PowerModel::SkillCastSec(Ref<PlayerControl> pc, const Tables::Skill& sk) const {
    const double length = pc->GetSkillClipLength(&sk);
    return length > 0 ? length * ObjectControl::kClipSpeed / speed : kFallbackCastSeconds;
}

// Gives each slot the share of its casts, 0 to 1, that mana can sustain. Empty slots stay at 0, as
// do skills that cost more than the whole pool and paid skills without a real cooldown.
PowerModel::BySlot PowerModel::ManaPlan(Ref<PlayerControl> pc) const {
    const double pool = pc->BuffedStat(STAT::MP, BUFF_STAT::MP_MAX);
    BySlot plan{};
    std::vector<ManaDemand> buffs, damage, others;
    for (std::size_t slot = 0; slot < plan.size(); ++slot) {
        const Tables::Skill* skill = pc->Skills[slot];
        // Skills that cost less than 1 mana are free and take nothing from the income.
        if (skill && skill->UseMana < 1) plan[slot] = 1;
        if (!HasCooldown(skill) || skill->UseMana < 1 || pool < skill->UseMana) continue;

        const double demand = skill->UseMana / CastInterval(*skill, HeroCool(pc, *skill));
        if (ObjectControl::IsInstantAllyBuffSkill(skill)) {
            buffs.push_back({slot, demand});
        } else if (IsDamageSkill(skill)) {
            damage.push_back({slot, demand, Coefficient(*skill) / skill->UseMana});
        } else {
            others.push_back({slot, demand});
        }
    }

    // The full pool is spread over WINDOW seconds and added to the regeneration.
    double income = std::max(0.0, pc->BuffedStat(STAT::MP_GEN, BUFF_STAT::MP_REGEN) + pool / WINDOW);
    double buffDemand = 0;
    for (const ManaDemand& buff : buffs) buffDemand += buff.perSecond;
    // Buffs are paid first and all get the same share. The damage skills then draw on what is left
    // one by one, best damage per mana first, and the remaining skills come last. Changing this
    // order changes who runs dry.
    const double buffShare = PayMana(income, buffDemand);
    for (const ManaDemand& buff : buffs) plan[buff.slot] = buffShare;

    std::ranges::stable_sort(damage, std::greater(), &ManaDemand::worth);
    for (const ManaDemand& skill : damage) plan[skill.slot] = PayMana(income, skill.perSecond);
    for (const ManaDemand& skill : others) plan[skill.slot] = PayMana(income, skill.perSecond);
    return plan;
}

// Takes the payment out of `income`, so successive calls compete for it. From 10, a demand of 4
// gets share 1 and leaves 6; a demand of 12 then gets 0.5 and leaves 0.
double PowerModel::PayMana(double& income, double demand) {
    const double share = demand > 0 ? std::min(1.0, income / demand) : 1;
    income = std::max(0.0, income - share * demand);
    return share;
}

// The hero's buffs count by their mana share, while a joined mercenary's skill counts in full.
ExpectedStats PowerModel::CollectTemp(Ref<PlayerControl> pc, const BySlot& plan) {
    ExpectedStats stats(pc);
    for (std::size_t slot = 0; slot < plan.size(); ++slot) {
        if (const Tables::Skill* skill = pc->Skills[slot])
            stats.AddTemp(*skill, pc, pc->GetSkillCoolTime(skill), plan[slot]);
    }
    const Ref<ObjectControl> mercenary = JoinedMercenary();
    if (const Tables::Skill* skill = mercenary ? SkillOf(mercenary->PartyRow()) : nullptr) {
        stats.AddTemp(*skill, mercenary, skill->CoolTime, 1);
    }
    return stats;
}

std::optional<PowerModel::Rotation> PowerModel::Rotate(Ref<PlayerControl> pc, const BySlot& plan, double hits) const {
    std::vector<RotatedSkill> skills;
    for (std::size_t slot = 0; slot < plan.size(); ++slot) {
        const Tables::Skill* skill = pc->Skills[slot];
        if (!HasCooldown(skill) || plan[slot] <= 0) continue;
        // A mana share of 0.5 doubles the interval. Shares of 0 were skipped above, which also
        // avoids dividing by zero.
        skills.push_back({slot, SkillCastSec(pc, *skill), HeroInterval(pc, *skill) / plan[slot]});
    }
    if (!tuning.modelV3 || skills.empty() || hits <= 0) return std::nullopt;

    const double hitsPerSwing = AtkHitsPerSwing(pc);
    // With 2 hits per swing, 4 hits per second and swingK 1, a swing takes 0.5 s.
    const double swingSeconds = hitsPerSwing / (hits * std::max(0.1, tuning.swingK));
    double now = 0;
    double casting = 0;
    int swings = 0;
    bool lastWasCast = false;
    for (int step = 0; step < kMaxRotationSteps && now < kRotationSeconds; ++step) {
        // The first ready skill in slot order wins. The small margin keeps rounding in the summed
        // times from delaying a cast by a swing.
        const auto ready =
            std::ranges::find_if(skills, [&](const RotatedSkill& skill) { return skill.readyAt <= now + 1e-9; });
        // At least one swing separates two casts.
        lastWasCast = !lastWasCast && ready != skills.end();
        if (lastWasCast) {
            // The cooldown starts cdFrac of the way into the cast, counted from its beginning, so
            // this must run before `now` moves on.
            ready->readyAt = now + ready->castSeconds * tuning.cdFrac + ready->interval;
            ++ready->casts;
            casting += ready->castSeconds;
            now += ready->castSeconds;
        } else {
            ++swings;
            now += swingSeconds;
        }
    }

    // Divides by the time really simulated, since the last action can run past the limit. The
    // factor is the part of the nominal hit rate that casting leaves: 400 swings of 2 hits in 300
    // s at 4 hits per second give 800 / 300 / 4, about 0.67.
    Rotation rotation{.atkFactor = hitsPerSwing * swings / now / hits, .busy = casting / now};
    for (const RotatedSkill& skill : skills) rotation.castsPerSecond[skill.slot] = skill.casts / now;
    return rotation;
}

// Starts from the middle of the range, so 2 to 4 gives 3; without a maximum the minimum stands for
// both. Awakening is added before the growth by level, which item buffs and buffs without a growth
// coefficient skip.
float PowerModel::MeanBuffCoefficient(const Tables::BuffData& buff, Ref<ObjectControl> sender, int skillKey) {
    const float lowest = EntryOf(buff.coefficientMin);
    float coefficient = (lowest + (buff.coefficientMax.empty() ? lowest : buff.coefficientMax.front())) * 0.5f;
    coefficient += sender->SenderSkillAwake(skillKey) * EntryOf(buff.AwakeningCoefficient);
    if (buff.useType == ToInt(BUFF_USETYPE::ITEM) || buff.AddCoefficient.empty()) return coefficient;
    return AccountManager::GetBuffGrowthByLevel(coefficient, buff.AddCoefficient.front(),
                                                sender->SenderSkillLevel(skillKey));
}

double PowerModel::DotDps(Ref<ObjectControl> caster, double atk, const Tables::Skill* sk, double castsPerSec) const {
    if (!tuning.dotOn || !sk || castsPerSec <= 0 || atk <= 0) return 0;

    double dps = 0;
    for (const int key : {sk->BuffKey, sk->BuffKey2}) {
        const Tables::BuffData* buff = Tables::BuffData::Get(key);
        if (!IsDotOnAttack(buff)) continue;
        // A recast cuts the running effect short. At speedRatio 1, a duration of 10 with a cast
        // every 6 s leaves 6 s, and a tick time of 2 gives 3 ticks. The small addition below stops
        // 2.9999999 from being floored to 2.
        const double seconds = std::min(1 / castsPerSec, buff->retentionTime / speedRatio);
        const double ticks = std::floor(seconds / (buff->DotSkillTime / speedRatio) + 1e-6);
        const double coefficient = std::max(0.0f, MeanBuffCoefficient(*buff, caster, sk->key));
        // The bonus is probed with a negative amount, so the sign is turned back before the ratio
        // is taken.
        const double bonus = ProbedGain(-StatusEnchantMods::ApplyDotBonus(-Config::PROBE, buff, caster));
        dps += ticks * coefficient * atk * bonus * castsPerSec * Clamp01(buff->chanceActivation);
    }
    return dps;
}

bool PowerModel::Converts() const {
    return Config::ResonanceOn() && balance.convOn;
}

// Normal attacks use the permanent conversion unless overcapAll is on and ocSkillOnly is off; only
// then do the overcap factors apply.
double PowerModel::BasicBalanceMul() const {
    if (!Config::ResonanceOn()) return 1;
    if (!balance.convOn) return Config::EquipMul();
    if (!balance.overcapAll || balance.ocSkillOnly) return double{Config::EquipMul()} * Config::ConvMulPermanent();
    return double{Config::EquipMul()} * Config::OvercapNumber(true, preview) * balance.ocAllG * balance.ocBasicC;
}

// ocSkillOnly is not consulted here, so skills keep the overcap factor in both settings.
double PowerModel::SkillBalanceMul() const {
    double factor = ZrSkillExtraMul() * (1.0 + SkillDmgPassive::PctNow());
    if (Config::ResonanceOn()) factor *= Config::EquipMul() * balance.skillMul;
    if (Converts() && balance.overcapAll) factor *= double{Config::OvercapNumber(true, preview)} * balance.ocAllG;
    return factor;
}

void PowerModel::AddHeroSkills(Ref<PlayerControl> pc, const BySlot& plan, const std::optional<Rotation>& rotation,
                               double atk, UnitResult& r) const {
    const double stunBonus = tuning.stunOn ? StatusEnchantMods::StunDurationBonus(pc) : 0;
    const double pool = pc->BuffedStat(STAT::MP, BUFF_STAT::MP_MAX);
    double unlimited = 0;
    for (std::size_t slot = 0; slot < plan.size(); ++slot) {
        const Tables::Skill* skill = pc->Skills[slot];
        if (!HasCooldown(skill) || skill->UseMana > pool) continue;

        const double casts = rotation ? rotation->castsPerSecond[slot] : plan[slot] / HeroInterval(pc, *skill);
        r.dot += DotDps(pc, atk, skill, casts);
        if (tuning.stunOn) AddStun(r.su, skill, casts, stunBonus);
        if (!IsDamageSkill(skill)) continue;

        const double perCast =
            atk * Coefficient(*skill) * (tuning.modelV3 ? MercSkillHitLearn::ZrFactor(skill->key) : 1);
        // Without a rotation, `unlimited` adds up the damage as if mana were endless, and r.skill
        // only the part that the plan pays for. Two skills of 100 per second with shares 1 and 0.5
        // give an uptime of 150 / 200 = 0.75. With a rotation both sums are equal and the uptime
        // is 1.
        const double perSecond = rotation ? perCast * casts : perCast / HeroCool(pc, *skill);
        unlimited += perSecond;
        r.skill += rotation ? perSecond : perSecond * plan[slot];
    }
    r.uptime = unlimited > 0 ? r.skill / unlimited : 1;
}

PowerModel::UnitResult PowerModel::Hero(Ref<PlayerControl> pc) const {
    PlayerControl::RecalcGemDebuffGrade();
    const BySlot plan = ManaPlan(pc);
    const ExpectedStats stats = CollectTemp(pc, plan);

    const double attack = pc->GetStat(STAT::ATTACK);
    const double critDamage = stats.MeanStat(pc->GetStat(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE);
    const double totalDamage = stats.MeanStat(1, BUFF_STAT::TOTAL_DMG);
    const double crit = stats.CappedMean(pc->GetStat(STAT::CRI_RATE), BUFF_STAT::CRITICAL_RATE, CritRank);
    const double hits = stats.CappedMean(pc->GetStat(STAT::ATTACK_SPD), BUFF_STAT::ATTACK_SPEED, [&](double spd) {
        // Speed above AS_CAP adds no hits while conversion is on; BasicBalanceMul carries the
        // conversion factor instead.
        return ZrHits(Converts() ? std::min<double>(spd, Config::AS_CAP) : spd);
    });
    const std::optional<Rotation> rotation = Rotate(pc, plan, hits);

    UnitResult r{.busy = rotation ? rotation->busy : 0};
    // atkFactor takes off the swings lost to casting; without a rotation nothing is taken off.
    const double perHitFactor = BasicBalanceMul() * totalDamage * hits * (rotation ? rotation->atkFactor : 1);
    for (std::size_t rank = 0; rank < RANKS.size(); ++rank) {
        const double atk = stats.MeanStat(attack, BUFF_STAT::ATTACK, RANKS[rank]);
        r.b[rank] = perHitFactor * (atk + crit * (critDamage + atk));
    }

    AddHeroSkills(pc, plan, rotation, stats.MeanStat(attack, BUFF_STAT::ATTACK), r);
    // Applied after the uptime was computed, so that ratio compares unscaled sums. The damage over
    // time in r.dot does not get these factors.
    r.skill *= totalDamage * SkillBalanceMul();

    Survival(pc, r);
    r.aGem = GemRate(true);
    // Comes last because it reads the result as a whole, including the stun figures that
    // AddHeroSkills collected in r.su.
    r.ehp = EhpUnder(r, r.su);
    return r;
}

}  // namespace vorlane
