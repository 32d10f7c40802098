/*
 * Turns health, defence, resistance and avoided damage into effective health: the raw damage a
 * unit can take. Stuns from the hero, the mercenary and the pet are first merged into one uptime
 * for each rank of monster. Each uptime joins the gems' attack reduction as damage that never
 * comes. The core formula then runs once a rank, and the results are averaged by the rank weights.
 */
#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerModel.h"

namespace vorlane {
namespace {

// Leaves at least a twentieth of the damage, so the division by the coming share stays finite.
constexpr double kMaxAvoidance = 0.95;

// Takes the first of the skill's two buffs that is a pure stun debuff with a positive duration.
const Tables::BuffData* StunRowOf(const Tables::Skill& skill) {
    for (const int key : {skill.BuffKey, skill.BuffKey2}) {
        const Tables::BuffData* buff = Tables::BuffData::Get(key);
        if (buff && IsOnly(*buff, ITEM_OPTION::STUN) && IsDebuff(*buff) && buff->retentionTime > 0) return buff;
    }
    return nullptr;
}

double StunResistOf(std::size_t rank) {
    const PowerModel::ByRank resistances = {0, BossStatusResist::Elite, BossStatusResist::Boss};
    return Clamp(resistances.at(rank), 0, PowerModel::RESIST_CAP);
}

}  // namespace

void PowerModel::Survival(Ref<ObjectControl> unit, UnitResult& r) const {
    const auto permanent = [&](double value, BUFF_STAT stat) {
        return unit->PermanenceBuffValueCalculation(value, stat, unit);
    };
    r.hp = permanent(unit->StatOf(STAT::HP), BUFF_STAT::HP_MAX) * CollectionBonus::StatMul(BUFF_STAT::HP_MAX, unit);
    r.def = permanent(unit->StatOf(STAT::DEFENSE), BUFF_STAT::DEFENSE);
    // The bonus is applied to a base of 1 and the base taken off again, which leaves the
    // resistance itself.
    r.resist = Clamp(permanent(1, BUFF_STAT::DMG_RESIST) - 1, 0, RESIST_CAP);
    r.ehp = EhpCore(r.hp, r.def, r.resist, 0);
}

double PowerModel::EhpCore(double hp, double def, double resist, double a) const {
    if (!std::isfinite(hp) || hp <= 0) return 0;
    const double coming = 1 - Clamp(a, 0, kMaxAvoidance);

    // The attacker is taken to hit for a third of the defender's health.
    const double defAtkMul = preview && preview->enabled ? preview->defAtkMul : ZrBalanceConfig::DefAtkMul();
    // Avoided damage also makes hits smaller, which strengthens defence. With 3000 health, 1000
    // defence and a multiplier of 1, a hit is 1000 and half gets through, giving 6000 without
    // resistance. Avoiding half makes the hit 500, a third gets through, and the result is 18000,
    // if the cap allows.
    const double through = def > 0 ? std::max(DEF_FLOOR, 1 - def / (coming * hp * defAtkMul / 3 + def)) : 1;
    const double ehp =
        std::min(hp / (coming * through) / (1 - Clamp(resist, 0, RESIST_CAP)), tuning.ehpCap * hp / coming);
    return std::isfinite(ehp) ? ehp : 0;
}

double PowerModel::CombA(double aGem, double u, std::size_t rank) const {
    const double byGems = Clamp(aGem, 0, 1 - RANK_FLOOR.at(rank));
    if (u <= 0 || !tuning.stunOn) return byGems;
    // The two shares multiply instead of adding up, so they cannot pass 1 together: 0.5 from gems
    // and 0.2 from stuns make 0.6.
    return 1 - (1 - byGems) * (1 - std::min(tuning.stunCap, tuning.stunCov * std::min(1.0, u)));
}

double PowerModel::EhpUnder(const UnitResult& r, const ByRank& stuns) const {
    ByRank ehp;
    for (std::size_t rank = 0; rank < ehp.size(); ++rank) {
        // Averaging comes after the formula, not before, because effective health is not linear in
        // the avoided share.
        ehp[rank] = EhpCore(r.hp, r.def, r.resist, CombA(r.aGem, stuns[rank], rank));
    }
    return RankAvg(ehp);
}

void PowerModel::AddStun(ByRank& u, const Tables::Skill* sk, double cps, double bonus) {
    const Tables::BuffData* stun = sk ? StunRowOf(*sk) : nullptr;
    if (!stun || cps <= 0 || std::isinf(cps)) return;

    // A negative bonus does not shorten the stun, as the factor is at least 1.
    const double seconds = stun->retentionTime * Clamp(1 + bonus, 1, StatusEnchantMods::STUN_DURATION_MUL_MAX);
    for (std::size_t rank = 0; rank < u.size(); ++rank) {
        // Resistance counts twice: against landing, and against the duration.
        const double kept = 1 - StunResistOf(rank);
        const double stunned = Clamp01(kept * kept * seconds * Clamp01(stun->chanceActivation) * cps);
        // Overlapping stuns count as independent. At resistance 0.5, a certain 2-second stun cast
        // 0.1 times a second adds 0.25 * 2 * 0.1 = 0.05; on top of an uptime of 0.2 that gives
        // 0.24, not 0.25.
        u[rank] = 1 - (1 - stunned) * (1 - u[rank]);
    }
}

double PowerModel::TeamStunEhp(const UnitResult& hero) const {
    if (!tuning.stunOn) return hero.ehp;

    ByRank stuns = hero.su;
    if (const Ref<ObjectControl> mercenary = JoinedMercenary()) {
        const Tables::Skill* skill = SkillOf(mercenary->PartyRow());
        AddStun(stuns, skill, MercCastsPerSecond(skill), StatusEnchantMods::StunDurationBonus(mercenary));
    }
    if (const Ref<ObjectControl> pet = JoinedPet()) {
        const Tables::Skill* skill = SkillOf(pet->PartyRow());
        AddStun(stuns, skill, PetCastsPerSecond(skill), StatusEnchantMods::StunDurationBonus(pet));
    }
    return EhpUnder(hero, stuns);
}

}  // namespace vorlane
