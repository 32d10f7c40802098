#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "arcade/CombatTuning.h"
#include "engine/Ref.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/stats/power/ExpectedStats.h"
#include "game/stats/power/PowerTuning.h"

namespace vorlane {

class PlayerControl;

/// One evaluation of combat power, at one game speed and under one balance record. It keeps nothing: make one,
/// ask it, and drop it.
class PowerModel {
public:
    static constexpr double STD_SPEED = 2.9;
    static constexpr double MIN_COOL = 0.5;
    static constexpr double RESIST_CAP = 0.8;
    static constexpr double DEF_FLOOR = 0.3;  ///< The least share of a hit that gets through defence.
    static constexpr double WINDOW = 60;      ///< The seconds over which the mana pool counts as income.
    static constexpr double CRIT_RANK_MAX = 5;

    /// A value for each rank of monster: common, elite, boss.
    using ByRank = std::array<double, 3>;
    static constexpr std::array RANKS = {BUFF_TARGET_MONSTER::COMMON, BUFF_TARGET_MONSTER::ELITE,
                                         BUFF_TARGET_MONSTER::BOSS};
    /// The least share of its attack and defence that gems leave a monster.
    static constexpr ByRank RANK_FLOOR = {0.1, 0.3, 0.5};

    /// A value for each of the hero's skill slots.
    using BySlot = std::array<double, ObjectControl::kSkillSlots>;

    /// What one member of the party brings. Damage is a second's worth; an absent member is all zeros.
    struct UnitResult {
        ByRank b{};  ///< Normal attacks.
        double skill = 0;
        double dot = 0;
        double uptime = 0;  ///< The share of the skill damage that mana allows.
        double busy = 0;    ///< The share of the time spent casting.
        double hp = 0;
        double def = 0;
        double resist = 0;
        double ehp = 0;
        double aGem = 0;  ///< The share of the monsters' attack that gems take away.
        ByRank su{};      ///< The share of the time that a monster is stunned.
    };

    struct TeamResult {
        UnitResult hero;
        double zrShare = 1;  ///< The hero's share of the damage.
        std::int64_t power = 0;
    };

    /// The terms of a ranking profile.
    struct SnapResult {
        double heroBasic = 0;
        double heroSkill = 0;
        double merc = 0;
        double mercSkill = 0;
        double pet = 0;
        double res = 0;
        double ehp = 0;
        double d = 0;
        std::int64_t power = 0;
    };

    /// @param preview a balance record to use in place of the current one.
    explicit PowerModel(double gameSpeed = STD_SPEED, const BalanceParams* preview = nullptr);

    // ---- The team (PowerTeam.cpp) ----

    /// Blends a damage rate and an effective health.
    std::int64_t Power(double d, double ehp, double zrShare) const;
    double EhpWeight(double zrShare) const;
    TeamResult Team(Ref<PlayerControl> pc) const;
    std::int64_t HeroPower(const UnitResult& hero) const { return Power(HeroD(hero), hero.ehp, 1); }
    /// @param forPower averages over the ranks; else against the hero's present target.
    double TeamD(Ref<PlayerControl> pc, const UnitResult& hero, bool forPower) const;
    double HeroD(const UnitResult& hero) const;
    ByRank Weights() const;
    double RankAvg(const ByRank& values) const;
    /// What lowering a monster's defence by that share adds to damage, as a factor.
    double DefMul(double rate, std::size_t rank) const;
    static double GemRate(bool atk);
    /// What resonance adds to the companions' damage.
    static double ResonanceExtra(double ally);

    // ---- Its members (PowerHero.cpp, PowerCompanions.cpp) ----

    UnitResult Hero(Ref<PlayerControl> pc) const;
    UnitResult Merc() const;
    UnitResult Pet() const;
    /// The share of each slot's casts that mana allows: buffs first, then damage by its worth, then the rest.
    BySlot ManaPlan(Ref<PlayerControl> pc) const;
    /// The hero's stats under its own and the mercenary's skill buffs.
    static ExpectedStats CollectTemp(Ref<PlayerControl> pc, const BySlot& plan);
    /// The middle of a skill buff's range, at the sender's level and awakening.
    static float MeanBuffCoefficient(const Tables::BuffData& buff, Ref<ObjectControl> sender, int skillKey);
    // The actors of the companions in the party; empty for none.
    static Ref<ObjectControl> JoinedMercenary();
    static Ref<ObjectControl> JoinedPet();

    // ---- Survival (PowerSurvival.cpp) ----

    /// @param a the share of the monsters' damage that never comes.
    double EhpCore(double hp, double def, double resist, double a) const;
    /// Adds a skill that is cast `cps` times a second to the stun uptimes.
    static void AddStun(ByRank& u, const Tables::Skill* sk, double cps, double bonus);

    // ---- Other players (PowerProfile.cpp) ----

    SnapResult FromProfile(const RankerInfo::extraDetailInfo& pf) const;

private:
    /// What decides the damage of normal attacks.
    struct Attack {
        double atk = 0;
        double criRate = 0;
        double criDmg = 0;
        double spd = 0;
        double mul = 1;
    };

    /// How the hero's time divides between casting and swinging.
    struct Rotation {
        BySlot castsPerSecond{};
        double atkFactor = 1;
        double busy = 0;
    };

    class Profile;

    static bool IsDamageSkill(const Tables::Skill* sk);
    static double CritRank(double criRate);
    /// The share of a companion's damage that resonance adds.
    static double ResonanceGain(double rate, double amplification);
    /// Takes as much of a demand from the income as it covers, and returns that share.
    static double PayMana(double& income, double demand);
    static double Basic(const Attack& attack, double hitsPerSecond);

    double ZrHits(double spd) const;
    double CompanionHits(double spd, double rate, double clip, double occupancy) const;
    /// An instant buff is not cast again while it lasts.
    double CastInterval(const Tables::Skill& sk, double cool) const;
    double HeroCool(Ref<PlayerControl> pc, const Tables::Skill& sk) const;
    double HeroInterval(Ref<PlayerControl> pc, const Tables::Skill& sk) const;
    double SkillCastSec(Ref<PlayerControl> pc, const Tables::Skill& sk) const;
    std::optional<Rotation> Rotate(Ref<PlayerControl> pc, const BySlot& plan, double hits) const;
    double DotDps(Ref<ObjectControl> caster, double atk, const Tables::Skill* sk, double castsPerSec) const;
    /// Fills in the skill damage before multipliers, the damage over time and the stuns.
    void AddHeroSkills(Ref<PlayerControl> pc, const BySlot& plan, const std::optional<Rotation>& rotation, double atk,
                       UnitResult& r) const;
    double BasicBalanceMul() const;
    double SkillBalanceMul() const;
    bool Converts() const;

    UnitResult Companion(Ref<ObjectControl> unit, double rate, double fallbackClip, double occupancy) const;
    double MercCastsPerSecond(const Tables::Skill* sk) const;
    double PetCastsPerSecond(const Tables::Skill* sk) const;
    static const Tables::Skill* SkillOf(const Tables::Party* row);

    void Survival(Ref<ObjectControl> unit, UnitResult& r) const;
    double CombA(double aGem, double u, std::size_t rank) const;
    /// The effective health under those stun uptimes, averaged over the ranks.
    double EhpUnder(const UnitResult& r, const ByRank& stuns) const;
    double TeamStunEhp(const UnitResult& hero) const;

    const PowerTuning& tuning;
    const BalanceParams* preview;
    const BalanceParams& balance;
    double speed;
    double speedRatio;  ///< Of the standard speed. Cooldowns and durations shrink by it.
};

}  // namespace vorlane
