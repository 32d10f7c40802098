/*
 * Turns the party's healing into a factor on effective health. The healing per second, from the
 * hero's regeneration and the heal skills of hero, mercenary and pet, is set against an estimate
 * of the damage taken per second. The share it covers, up to a cap, stretches the health.
 */
#include "game/stats/power/PowerHeal.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerModel.h"

namespace vorlane {
namespace {

constexpr double kMinHits = 0.01;
constexpr double kMinPeriod = 0.5;

/// @param cooldownShare what cooldown reduction leaves of the skill's cooldown.
double SkillHps(Ref<ObjectControl> target, Ref<ObjectControl> sender, const Tables::Skill* skill,
                double cooldownShare) {
    if (!ObjectControl::IsAllyHealSkill(skill)) return 0;
    const Tables::BuffData* buff = Tables::BuffData::Get(skill->BuffKey);
    if (!buff || buff->referenceStat.empty() || buff->coefficientMin.empty()) return 0;

    const auto stat = static_cast<BUFF_STAT>(buff->referenceStat.front());
    const double amount =
        target->GetStatWithBuff(stat, PowerModel::MeanBuffCoefficient(*buff, sender, skill->key), sender, false);
    if (amount <= 0) return 0;

    const double seconds = buff->retentionTime;
    // A heal without a tick time counts once per second of its duration. Amount 100, duration 10
    // and tick time 3 give 3 ticks, or 300; over a cooldown of 20 reduced to 15 that is 20 per
    // second. The period is never shorter than the duration, so a heal does not overlap itself.
    const double ticks = buff->DotSkillTime > 0 ? std::floor(buff->retentionTime / buff->DotSkillTime) : seconds;
    return amount * std::max(1.0, ticks) / std::max({kMinPeriod, cooldownShare * skill->CoolTime, seconds});
}

double CompanionHps(Ref<ObjectControl> hero, Ref<ObjectControl> companion) {
    if (!companion || !companion->node->ActiveInHierarchy() || !companion->PartyRow()) return 0;
    return SkillHps(hero, companion, Tables::Skill::Get(companion->PartyRow()->skill), 1);
}

}  // namespace

double PowerHeal::TeamMul(Ref<PlayerControl> pc, double hp, double ehp) {
    if (!On || !pc || ehp <= 0 || hp <= 0) return 1;
    // With hp 300, ehp 600 and Hits 1 the intake is 90000 / 1800 = 50. Healing 20 per second
    // covers 0.4 of it, and the factor is 1 / 0.6, about 1.67.
    const double intake = hp * hp * std::max(kMinHits, Hits) / (3 * ehp);
    // kMaxCap keeps the divisor below at 0.05 or more, so the factor cannot pass 20.
    const double covered = intake > 0 ? std::min(Clamp(Cap, 0, kMaxCap), HealPerSec(pc) / intake) : 0;
    return std::max(1.0, 1 / (1 - covered));
}

double PowerHeal::HealPerSec(Ref<PlayerControl> pc) {
    double perSecond = std::max(0.0, pc->BuffValueCalculation(pc->GetStat(STAT::HP_GEN), BUFF_STAT::HP_REGEN, pc));

    // Probes the cooldown buffs with a base of 10: a result of 12 means a reduction of 0.2.
    const double cdr =
        Clamp((pc->BuffValueCalculation(10, BUFF_STAT::COOLTIME, pc) - 10) / 10, 0, ZrBalanceConfig::CDR_CAP);
    for (const Tables::Skill* skill : pc->Skills) perSecond += SkillHps(pc, pc, skill, 1 - cdr);

    if (AccountManager::Instance()->Mercenary) perSecond += CompanionHps(pc, MercenaryControl::Instance);
    return perSecond + CompanionHps(pc, PetControl::Instance);
}

}  // namespace vorlane
