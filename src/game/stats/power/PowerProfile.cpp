/*
 * Rates another player's stored profile with the same formulas as the live team, reading stat maps
 * instead of actors. Building the profile object first plans which skills the mana can pay for.
 * The evaluation then uses those shares twice: for the hero's skill damage and for the time
 * monsters spend stunned. Companion damage and resonance are added on top, and the sum goes with
 * the effective health into the model's power blend.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/Enum.h"
#include "base/Numbers.h"
#include "game/battle/actors/BuffRows.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerModel.h"

namespace vorlane {

/// The model's terms for a stored profile: one rank of monster, and no rotation.
class PowerModel::Profile {
public:
    // The plan is made here because both the damage and the effective health read the shares.
    Profile(const PowerModel& model, const RankerInfo::extraDetailInfo& pf) : model(model), pf(pf) { PlanSkills(); }

    SnapResult Evaluate() const {
        SnapResult r{.ehp = Ehp()};
        AddHero(r);
        AddCompanions(r);
        const double allies = r.merc + r.mercSkill + r.pet;
        // Resonance is a share of the companions' damage, so it has to wait until that is summed.
        // A profile without a positive rate gets none.
        if (ZrBalanceConfig::Active() && pf.ResT > 0)
            r.res = allies * ResonanceGain(pf.ResT, std::max(1.0f, pf.ResGAuto));
        if (!std::isfinite(r.res)) r.res = 0;

        const double hero = r.heroBasic + r.heroSkill;
        r.d = r.res + allies + hero;
        // With no damage at all the hero's share is taken as 1, which avoids dividing by zero.
        r.power = model.Power(r.d, r.ehp, r.d > 0 ? hero / r.d : 1);
        return r;
    }

private:
    using StatMap = RankerInfo::extraDetailInfo::StatMap;

    struct PlannedSkill {
        const Tables::Skill* row;
        double cool;
        double coefficient;  ///< 0 for a skill that does not count as damage.
        double share = 0;    ///< Of its casts, as mana allows.

        // Damage for each point of mana: a coefficient of 6 at 30 mana is worth 0.2. A free skill
        // gets the largest double, so it sorts first and is not divided by zero.
        double Worth() const {
            return row->UseMana < 1 ? std::numeric_limits<double>::max() : coefficient / row->UseMana;
        }
    };

    template <class Stat>
    static float St(const StatMap& map, Stat stat) {
        return map.ValueOr(ToInt(stat));
    }

    static Attack AttackOf(const StatMap& stats, const StatMap& rates) {
        return {St(stats, STAT::ATTACK), St(stats, STAT::CRI_RATE), St(stats, STAT::CRI_DMG),
                St(stats, STAT::ATTACK_SPD), 1.0 + St(rates, BUFF_STAT::TOTAL_DMG)};
    }

    template <class Companion>
    static const Tables::Skill* CompanionSkill(const std::shared_ptr<Companion>& companion) {
        return companion ? SkillOf(Tables::Party::Get(companion->Key())) : nullptr;
    }

    // The first stored entry is the level, which is lowered by one for the lookup and held at zero
    // or more, so levels 0 and 1 give the same result. The second entry is passed on as it is.
    double CoefficientOf(const Tables::Skill& skill) const {
        if (!IsDamageSkill(&skill) || ObjectControl::IsInstantAllyBuffSkill(&skill)) return 0;
        const std::vector<int> levels = pf.SkillLv.ValueOr(skill.key);
        return AccountManager::GetSkillCoefficientByLevel(&skill, std::max(0, EntryOf(levels, 0) - 1),
                                                          static_cast<float>(EntryOf(levels, 1)));
    }

    /// Damage skills share the mana by their worth; each of the others is weighed against all that is left.
    void PlanSkills() {
        const float pool = St(pf.FinalStat, STAT::MP);
        const float reduction = Clamp(pf.CoolRate, 0, ZrBalanceConfig::CapRules() ? ZrBalanceConfig::CDR_CAP : 1);
        for (const int key : pf.SkillSet.ValueOr(pf.SkillSetNum, pf.SkillSet.ValueOr(0))) {
            const Tables::Skill* skill = Tables::Skill::Get(key);
            // A skill that costs more than the full mana pool could not be cast even once, so it
            // is left out of the plan.
            if (!skill || skill->CoolTime <= 0 || static_cast<float>(skill->UseMana) > pool) continue;
            // The shortened cooldown is cut down to hundredths of a second: 7 seconds with a
            // reduction of 0.125 is 6.125 and becomes 6.12. MIN_COOL then bounds it from below.
            const float cool = std::floor((1 - reduction) * static_cast<float>(skill->CoolTime) * 100) / 100;
            skills.push_back({skill, std::max<double>(MIN_COOL, cool), CoefficientOf(*skill)});
        }
        // The sort must come before the mana is handed out, as the first skills take their part
        // first. Being stable, it keeps the order of the skill set between equals.
        std::ranges::stable_sort(skills, std::greater(), &PlannedSkill::Worth);

        // A full pool counts as spread over the window: 600 mana over 60 seconds adds 10 a second
        // to the regeneration.
        double income = std::max(0.0, St(pf.FinalStat, STAT::MP_GEN) + pool / WINDOW);
        for (PlannedSkill& skill : skills) {
            if (skill.coefficient > 0) skill.share = PayMana(income, skill.row->UseMana / IntervalOf(skill));
        }
        for (PlannedSkill& skill : skills) {
            // Each skill gets a fresh copy of the remainder, so these skills do not reduce one
            // another's share.
            double left = income;
            if (skill.coefficient <= 0) skill.share = PayMana(left, skill.row->UseMana / IntervalOf(skill));
        }
    }

    double IntervalOf(const PlannedSkill& skill) const { return model.CastInterval(*skill.row, skill.cool); }

    // Returns a factor from 1 up to 1 plus the linear cap, where that cap is positive: a bonus of
    // 0.8 under a cap of 0.5 gives 1.5. A result that is not finite counts as 1. A negative raw
    // cooldown rate falls back to the profile's ordinary one.
    double Overcap() const {
        const OvercapStats stats{
            .crit = St(pf.FinalStat, STAT::CRI_RATE),
            .aspd = St(pf.FinalStat, STAT::ATTACK_SPD),
            .cdr = pf.CoolRateRaw >= 0 ? pf.CoolRateRaw : pf.CoolRate,
            .res = St(pf.PermRate, BUFF_STAT::DMG_RESIST),
            .sres = St(pf.PermRate, BUFF_STAT::SKILL_RESIST),
            .hpMax = St(pf.FinalStat, STAT::HP),
            .defV = St(pf.FinalStat, STAT::DEFENSE),
            .cdm = St(pf.FinalStat, STAT::CRI_DMG),
            .gemAtkRaw = pf.GemAtkDownRaw,
            .gemDefRaw = pf.GemDefDownRaw,
        };
        double multiplier = ZrBalanceConfig::OcBonusProfile(model.balance, stats) + 1;
        if (model.balance.convLinCap > 0) multiplier = std::min(multiplier, model.balance.convLinCap + 1.0);
        return std::isfinite(multiplier) ? std::max(1.0, multiplier) : 1;
    }

    void AddHero(SnapResult& r) const {
        const BalanceParams& p = model.balance;
        Attack attack = AttackOf(pf.FinalStat, pf.PermRate);
        double basicMul = 1;
        double skillMul = 1;
        if (ZrBalanceConfig::CapRules()) {
            const bool overcap = p.overcapAll && p.ocArena && pf.ResT >= 0;
            if (overcap) skillMul = Overcap() * p.ocAllG;
            // The basic factor builds on the skill factor. An overcap of 1.2 with ocAllG 1.5 and
            // ocBasicC 0.5 gives skills 1.8 and normal attacks 0.9. If overcap is off or limited
            // to skills, normal attacks use the stored factor, at least 1.
            basicMul = overcap && !p.ocSkillOnly ? skillMul * p.ocBasicC : std::max(1.0f, pf.ConvMulSnap);
            attack.spd = std::min<double>(attack.spd, ZrBalanceConfig::AS_CAP);
        }
        // The speed must be capped before this line, because the number of hits is worked out from
        // it.
        r.heroBasic = basicMul * Basic(attack, model.ZrHits(attack.spd));

        for (const PlannedSkill& skill : skills)
            r.heroSkill += skill.share * attack.atk * skill.coefficient / skill.cool;
        r.heroSkill *= skillMul * attack.mul * (p.enabled ? p.skillMul : 1);
    }

    void AddCompanions(SnapResult& r) const {
        const PowerTuning& t = model.tuning;
        // A companion needs both its record and its stats; if either is absent, its terms stay
        // zero.
        if (pf.Mercenary && !pf.MercStat.empty()) {
            const Attack attack = AttackOf(pf.MercStat, pf.MercRate);
            r.merc = Basic(attack, model.CompanionHits(attack.spd, t.rateMerc, t.clipMerc, t.mercOcc)) * t.mercAutoCal;
            if (const Tables::Skill* skill = CompanionSkill(pf.Mercenary); IsDamageSkill(skill)) {
                const double coefficient = AccountManager::GetSkillCoefficientByLevel(
                    skill, std::max(0, pf.Mercenary->Level - 1), static_cast<float>(pf.Mercenary->AwakenCount));
                r.mercSkill = attack.mul * attack.atk * coefficient * model.MercCastsPerSecond(skill) * t.mercSkillCal;
            }
        }
        if (pf.Pet && !pf.PetStat.empty()) {
            const Attack attack = AttackOf(pf.PetStat, pf.PetRate);
            r.pet = Basic(attack, model.CompanionHits(attack.spd, t.ratePet, t.clipPet, 1));
        }
    }

    double Ehp() const {
        const UnitResult hero{.hp = St(pf.FinalStat, STAT::HP),
                              .def = St(pf.FinalStat, STAT::DEFENSE),
                              .resist = St(pf.PermRate, BUFF_STAT::DMG_RESIST)};
        // Without stuns the result is the same for each rank of monster, so there is nothing to
        // average.
        if (!model.tuning.stunOn) return model.EhpCore(hero.hp, hero.def, hero.resist, 0);

        ByRank stuns{};
        // The share divided by the interval is casts a second: half the casts of a skill with a
        // 10-second interval make 0.05.
        for (const PlannedSkill& skill : skills)
            AddStun(stuns, skill.row, skill.share / IntervalOf(skill), pf.StunBonus);
        const Tables::Skill* mercenarySkill = CompanionSkill(pf.Mercenary);
        const Tables::Skill* petSkill = CompanionSkill(pf.Pet);
        AddStun(stuns, mercenarySkill, model.MercCastsPerSecond(mercenarySkill), pf.MercStunBonus);
        AddStun(stuns, petSkill, model.PetCastsPerSecond(petSkill), pf.PetStunBonus);
        return model.EhpUnder(hero, stuns);
    }

    // Both are references, so this object must not outlive the model or the profile it was made
    // from.
    const PowerModel& model;
    const RankerInfo::extraDetailInfo& pf;
    std::vector<PlannedSkill> skills;
};

PowerModel::SnapResult PowerModel::FromProfile(const RankerInfo::extraDetailInfo& pf) const {
    return pf.FinalStat.empty() ? SnapResult() : Profile(*this, pf).Evaluate();
}

}  // namespace vorlane
