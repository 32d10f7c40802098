/*
 * Estimates what the mercenary and the pet add to the combat power. Both go through one shared
 * calculation: stats with their expected buffs give an attack, attack speed and clip length give
 * hits per second, and the two make one basic damage figure per enemy rank, followed by survival.
 * The mercenary's result is then calibrated and gains its skill and damage over time. A companion
 * that has not joined yields an empty result, so callers can add it without a check.
 */
#include <algorithm>

#include "engine/animation/ClipPlayer.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/power/MercSkillHitLearn.h"
#include "game/stats/power/PowerModel.h"

namespace vorlane {
namespace {

double AtkClip(Ref<ObjectControl> unit, double fallback) {
    const double length = unit->m_Animation ? unit->m_Animation->Length("atk") : 0;
    return length > 0.01 ? length : fallback;
}

// Null unless the account has the companion, the actor exists and it has a party row. Merc relies
// on this when it reads PartyRow()->key unchecked.
Ref<ObjectControl> IfJoined(Ref<ObjectControl> actor, bool joined) {
    return joined && actor && actor->PartyRow() ? actor : nullptr;
}

}  // namespace

Ref<ObjectControl> PowerModel::JoinedMercenary() {
    return IfJoined(MercenaryControl::Instance, AccountManager::Instance()->Mercenary != nullptr);
}

Ref<ObjectControl> PowerModel::JoinedPet() {
    return IfJoined(PetControl::Instance, AccountManager::Instance()->Pet != nullptr);
}

const Tables::Skill* PowerModel::SkillOf(const Tables::Party* row) {
    return row ? Tables::Skill::Get(row->skill) : nullptr;
}

// Expected damage per hit times the hit rate. With attack 100, critical damage 50 and a crit rank
// of 0.2, a hit averages (100 + 50) * 0.2 + 100 = 130.
double PowerModel::Basic(const Attack& attack, double hitsPerSecond) {
    return ((attack.atk + attack.criDmg) * CritRank(attack.criRate) + attack.atk) * hitsPerSecond * attack.mul;
}

// Speed shortens the clip but not the idle gap after it. A clip of 0.8 s at pace 2 with 0.1 s idle
// and occupancy 1 gives 1 / (0.4 + 0.1) = 2 hits per second, before the aMax limit. The rate
// counts only when the clip is zero or less.
double PowerModel::CompanionHits(double spd, double rate, double clip, double occupancy) const {
    const double pace = (spd > 0 ? spd : 1) * speed;
    return std::min(tuning.aMax, clip > 0 ? occupancy / (clip / pace + tuning.atkIdle) : pace * rate);
}

double PowerModel::MercCastsPerSecond(const Tables::Skill* sk) const {
    return sk && sk->CoolTime > 0 ? speedRatio / std::max<double>(MIN_COOL, MercSkillScale::Cool(sk)) : 0;
}

double PowerModel::PetCastsPerSecond(const Tables::Skill* sk) const {
    return sk && sk->CoolTime > 0 ? speedRatio / sk->CoolTime : 0;
}

PowerModel::UnitResult PowerModel::Companion(Ref<ObjectControl> unit, double rate, double fallbackClip,
                                             double occupancy) const {
    const ExpectedStats stats(unit);
    Attack attack{
        .criRate = stats.Base(unit->StatOf(STAT::CRI_RATE), BUFF_STAT::CRITICAL_RATE),
        .criDmg = stats.Base(unit->StatOf(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE),
        .spd = stats.Base(unit->StatOf(STAT::ATTACK_SPD), BUFF_STAT::ATTACK_SPEED),
        .mul = stats.Base(1, BUFF_STAT::TOTAL_DMG),
    };
    const double hits = CompanionHits(attack.spd, rate, AtkClip(unit, fallbackClip), occupancy);
    const double ownAttack = unit->StatOf(STAT::ATTACK);

    UnitResult r{.uptime = 1};
    for (std::size_t rank = 0; rank < RANKS.size(); ++rank) {
        // Only the attack depends on the rank, so the hit rate and the other stats are worked out
        // once before the loop.
        attack.atk = stats.Base(ownAttack, BUFF_STAT::ATTACK, RANKS[rank]);
        r.b[rank] = Basic(attack, hits);
    }
    Survival(unit, r);
    return r;
}

PowerModel::UnitResult PowerModel::Merc() const {
    const Ref<ObjectControl> mercenary = JoinedMercenary();
    if (!mercenary) return {};
    UnitResult r = Companion(mercenary, tuning.rateMerc, tuning.clipMerc, tuning.mercOcc);
    for (double& damage : r.b) damage *= tuning.mercAutoCal;

    const ExpectedStats stats(mercenary);
    const Tables::Skill* skill = SkillOf(mercenary->PartyRow());
    const double atk = stats.Base(mercenary->StatOf(STAT::ATTACK), BUFF_STAT::ATTACK);
    const double casts = MercCastsPerSecond(skill);
    r.dot = DotDps(mercenary, atk, skill, casts);
    if (IsDamageSkill(skill)) {
        const double coefficient = AccountManager::Instance()->GetSkillCoefficient(skill, mercenary->PartyRow()->key);
        // Without modelV3 a cast counts as a single hit.
        const double hits = tuning.modelV3 ? MercSkillHitLearn::Factor(skill->key) : 1;
        r.skill = hits * tuning.mercSkillCal * stats.Base(1, BUFF_STAT::TOTAL_DMG) * atk * coefficient * casts;
    }
    return r;
}

PowerModel::UnitResult PowerModel::Pet() const {
    const Ref<ObjectControl> pet = JoinedPet();
    return pet ? Companion(pet, tuning.ratePet, tuning.clipPet, 1) : UnitResult();
}

}  // namespace vorlane
