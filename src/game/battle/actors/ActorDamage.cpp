// How an actor takes a normal attack, and the multipliers that skills share with it.

#include <algorithm>
#include <optional>

#include "base/Numbers.h"
#include "base/Random.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/Hit.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/content/cosmetics/CostumeSpecialEffects.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {
namespace {

constexpr int kGemAtkDownBuff = 53701;
constexpr int kGemDefDownBuff = 53801;
constexpr int kFirstWorld6Stage = 6000000;
constexpr int kLastWorld6Stage = 6999999;
/// The least share of a hit that resistance lets through.
constexpr double kResistKeep = 0.2;
constexpr float kFeverHitEffectScale = 1.5f;

/// An attacker's numbers for one normal attack, with its buffs.
struct AttackNumbers {
    std::int64_t attack = 0;
    float criticalRate = 0;
    float criticalDamage = 0;
    std::optional<float> hit;  ///< Without it the attack cannot miss.
};

BUFF_TARGET_MONSTER GradeOf(const ObjectControl& victim) {
    // Buffs can be limited to a grade of monster, and whatever is neither boss nor elite counts as
    // common.
    if (victim.ObjectType == OBJ_TYPE::BOSS) return BUFF_TARGET_MONSTER::BOSS;
    return victim.ObjectType == OBJ_TYPE::ELITE ? BUFF_TARGET_MONSTER::ELITE : BUFF_TARGET_MONSTER::COMMON;
}

AttackNumbers NumbersOf(ObjectControl& attacker, const ObjectControl& victim) {
    const auto buffed = [&](double value, BUFF_STAT stat) {
        return static_cast<float>(attacker.BuffValueCalculation(value, stat, &attacker));
    };

    if (const Tables::Monster* row = attacker.MonsterRow(); row && attacker.IsMonsterOrGoblin()) {
        const double base = attacker.StatOf(STAT::ATTACK);
        const double attack = attacker.BuffValueCalculation(base, BUFF_STAT::ATTACK, &attacker);
        // Debuffs cannot press a monster's attack below a share of its base. With a base of 1000
        // and a floor rate of 0.4, an attack debuffed to 250 still counts as 400.
        return {ObjectControl::SatLong(std::max(attack, base * attacker.StatDebuffFloorRate())),
                buffed(row->CriticalRate, BUFF_STAT::CRITICAL_RATE),
                buffed(row->CriticalDamage, BUFF_STAT::CRITICAL_DAMAGE), buffed(row->Hit, BUFF_STAT::HIT)};
    }
    // Any other attacker gets zeros and no hit value. Its blow cannot miss, and
    // ApplyPostMitigationD still gives it at least 1.
    if (!attacker.IsAlly() && !attacker.IsArenaSide()) return {};

    // Allies are graded by their victim. An arena enemy takes ALL, and others on the arena side
    // stay at COMMON.
    BUFF_TARGET_MONSTER grade = BUFF_TARGET_MONSTER::COMMON;
    if (attacker.IsAlly()) grade = GradeOf(victim);
    if (attacker.ObjectType == OBJ_TYPE::ARENA_ENEMY) grade = BUFF_TARGET_MONSTER::ALL;
    return {ObjectControl::SatLong(attacker.BuffedStat(STAT::ATTACK, BUFF_STAT::ATTACK, grade)),
            buffed(attacker.StatOf(STAT::CRI_RATE), BUFF_STAT::CRITICAL_RATE),
            buffed(attacker.StatOf(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE),
            buffed(attacker.StatOf(STAT::HIT), BUFF_STAT::HIT)};
}

float AttackDefenseFactor(ObjectControl& victim, std::int64_t attackDamage) {
    const float factor = Hit::DefenseFactor(victim, ZrBalanceConfig::DefAtkMul() * static_cast<float>(attackDamage),
                                            ArenaFlowRules::DefFloorAuto(ArenaFlowRules::DEF_FLOOR_AUTO));
    const bool isRaidBoss = victim.ObjectType == OBJ_TYPE::BOSS && CrystalManager::IsCrystalBattle();
    // The factor multiplies the damage, so the floor guarantees the share that gets through a raid
    // boss's defense.
    return isRaidBoss ? std::max(factor, CrystalManager::RaidDefFloor()) : factor;
}

bool CarriesGemDebuffs(const ObjectControl& attacker, const ObjectControl& victim) {
    if (attacker.ObjectType == OBJ_TYPE::PLAYER) return victim.IsEnemyObject();
    return attacker.ObjectType == OBJ_TYPE::ARENA_ENEMY && victim.ObjectType == OBJ_TYPE::PLAYER;
}

/// One normal attack never kills a hero who has more than half of their health.
bool SurvivesAnyBlow(ObjectControl& victim) {
    const bool guarded = victim.ObjectType == OBJ_TYPE::PLAYER ||
                         (victim.ObjectType == OBJ_TYPE::ARENA_ENEMY && ArenaFlowRules::OneShotBoth());
    // The half is a whole-number division: of 1001 health, 501 is already guarded. Exactly half is
    // not.
    return guarded && victim.HealthPoint > victim.BuffedMaxHealth() / 2;
}

void ShowAttackEffects(ObjectControl& attacker, ObjectControl& victim) {
    if (victim.isCri && victim.CritObject) victim.SetEffect(victim.CritObject, false);

    const Vec3 at = victim.node->Position();
    if (victim.ObjectType == OBJ_TYPE::BOSS) {
        // In a sleeping battle the effect would go straight back to its pool, so taking it out is
        // skipped.
        if (victim.PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT_BOSS)) return;
        const float scale = MonsterManager::Instance ? MonsterManager::Instance->scaleBoss : 1;
        victim.PlayEffectAt(victim.PopEffect(EFFECT_OBJ::HIT_BOSS), at, scale);
    } else {
        if (attacker.PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT)) return;
        const bool feverish = attacker.ObjectType == OBJ_TYPE::PLAYER && BattleState::InFever();
        attacker.PlayEffectAt(attacker.PopEffect(EFFECT_OBJ::HIT), at, feverish ? kFeverHitEffectScale : 1);
    }
}

/// The hardiness of monsters in the late worlds and in the tower.
double AfterMonsterResistance(double damage, Ref<ObjectControl> monster, Ref<ObjectControl> attacker) {
    const Tables::Stage* stage = BattleState::Stage();
    const bool inWorld6 = stage && stage->key >= kFirstWorld6Stage && stage->key <= kLastWorld6Stage;
    // World 6 is hardened in the normal mode only. The tower's rule comes on top of whichever
    // world's rule applied.
    if (inWorld6 && BattleState::Mode() == GAME_MODE::NORMAL) {
        damage = ObjectControl::DClip(damage * (1 - ObjectControl::WORLD6_MONSTER_DMG_RESIST));
    } else if (World7Rules::InWorld7Now()) {
        damage = ObjectControl::DClip(World7Rules::ApplyMonsterTakenD(damage, stage, monster, attacker));
    }
    return InfiniteTower::Active() ? ObjectControl::DClip(InfiniteTower::ApplyMonsterTakenD(damage)) : damage;
}

}  // namespace

// The victim runs this. The blow is worked out in full first, then its debuffs take hold, and only
// then is health taken and the number shown.
void ObjectControl::SetDamage(Ref<ObjectControl> attacker) {
    if (!attacker || !IsReadyBattle()) return;
    if (ObjectType == OBJ_TYPE::SAFEOBJECT && !tagControl.hpGaugeTag) return;

    const AttackNumbers numbers = NumbersOf(*attacker, *this);
    // A miss ends here, so it neither touches the critical state nor brings any debuffs.
    if (numbers.hit && IsDodgeOrMiss(*numbers.hit, Dodge(), attacker)) return;

    // The spread is rolled once, and the same result feeds the critical, the total and the
    // defense.
    const std::int64_t attackDamage = SatLong(static_cast<float>(numbers.attack) * Hit::RollSpread());
    // GetFullCriticalDamageD only ever sets this to true, so the last blow's result has to be
    // cleared first.
    isCri = false;
    const double extra = GetFullCriticalDamageD(numbers.criticalRate, numbers.criticalDamage, attackDamage);
    const double total = DClip(extra + static_cast<double>(attackDamage));

    // Defense is weighed against the blow without its critical part, then applied to the whole.
    double damage = DClip(AttackDefenseFactor(*this, attackDamage) * static_cast<float>(total));
    damage = ApplyPostMitigationD(damage, attacker);
    if (attacker->ObjectType == OBJ_TYPE::PLAYER && !BattleState::InArena()) {
        damage = DClip(ZrBalanceConfig::ApplyAutoD(damage));
    }
    Hit hit(attacker, this, damage, false);

    AttackBuff(attacker);
    if (CarriesGemDebuffs(*attacker, *this)) {
        const GemDebuffRates rates = attacker->CurrentGemDebuffRates();
        // The damage is already fixed, so these debuffs count from the next blow on.
        ApplyGemDebuff(attacker, rates.attack, rates.defense);
    }

    // Reads the health after the debuffs, which may have changed it. With 900 of 1000 left, a blow
    // of 2000 becomes 899 and leaves 1. With 400 left it would kill.
    if (hit.damage >= HealthPoint && SurvivesAnyBlow(*this)) hit.damage = HealthPoint - 1;
    // The crystal loses one point a blow, and shows the blow as that.
    if (ObjectType == OBJ_TYPE::SAFEOBJECT) hit.FixAt(1);
    if (IsChallengeBoss()) {
        // A challenge boss loses no health here. The blow goes to the challenge's count instead.
        hit.CountForChallenge();
    } else {
        hit.TakeHealth();
    }

    if (BattleState::EffectsOn()) ShowAttackEffects(*attacker, *this);
    hit.ShowNumber(criticalType, SKILLPROPERTILS::ATTACK, 0);
}

bool ObjectControl::IsDodgeOrMiss(float hit, float dodgeValue, Ref<ObjectControl> attacker) {
    if (attacker && attacker->isBlind) hit *= BLIND_HIT_RATE;
    hit = std::max(hit, 0.0f);
    // With a hit of 90 and a dodge of 10 the roll runs from 0 to 100, and about one blow in ten
    // misses. With no dodge the blow lands even at a hit of 0.
    if (hit >= Random::Range(0.0f, hit + dodgeValue)) return false;

    if (const Ref<CharacterInfoTag> tag = tagControl.hpGaugeTag) {
        tag->SetDamage(0, CRITICAL_TYPE::NONE, HIT_TYPE::MISS, SKILLPROPERTILS::ATTACK, 0, attacker);
    }
    return true;
}

double ObjectControl::GetFullCriticalDamageD(float criticalRate, float criticalDamage, std::int64_t attackDamage) {
    constexpr int kPercent = 100;
    constexpr int kMostMultiple = ToInt(CRITICAL_TYPE::PENTA);
    const int roll = Random::Range(1, kPercent + 1);

    // Each full hundred is a certain multiple, and the rest is the chance of one more.
    const int rate = Clamp(TruncToInt(criticalRate), 0, kMostMultiple * kPercent);
    // A rate of 250 gives two for certain, and a third on a roll of 50 or less.
    const int multiple = rate / kPercent + (roll <= rate % kPercent ? 1 : 0);

    // The values of CRITICAL_TYPE have to equal their multiples for this cast to hold.
    criticalType = static_cast<CRITICAL_TYPE>(multiple);
    if (multiple == 0) return 0;
    isCri = true;
    // This is the extra alone, and SetDamage adds the plain blow. An attack of 100 with critical
    // damage of 50 and a multiple of 2 gives 300 here, and 400 in all.
    return DClip(DClip(static_cast<float>(attackDamage) + criticalDamage) * multiple);
}

// Applies what comes after defense: the attacker's bonuses first, then the victim's resistance,
// then the rules for monsters. Without an attacker the bonuses are left out.
double ObjectControl::ApplyPostMitigationD(double damage, Ref<ObjectControl> attacker) {
    const bool byHero = attacker && attacker->ObjectType == OBJ_TYPE::PLAYER;
    if (attacker) damage = DClip(attacker->BuffValueCalculation(damage, BUFF_STAT::TOTAL_DMG, attacker));
    if (byHero) damage = DClip(GrowthPointEffects::ApplyConditionalDamageD(damage, this));

    const double resist = BuffValueCalculation(1, BUFF_STAT::DMG_RESIST, this) - 1;
    if (resist > 0) {
        // A resistance of 0.3 lets 0.7 through, while 0.9 is held at the least share of 0.2. For
        // heroes the arena's rules may set another least share.
        const double keep = IsHeroKind() ? ArenaFlowRules::ResistKeepMin(kResistKeep) : kResistKeep;
        damage = DClip(damage * std::max(keep, 1 - resist));
    }
    if (IsMonsterObjType()) damage = AfterMonsterResistance(damage, this, attacker);

    if (byHero) CostumeSpecialEffects::OnPlayerDealt(damage <= 0 ? 0 : DFinal(damage));
    // A blow that was not dodged always does at least 1, whatever the resistances left of it.
    return damage > 0 ? damage : 1;
}

void ObjectControl::ApplyGemDebuff(Ref<ObjectControl> sender, float atkRate, float defRate) {
    // A rate of 0 means no such gem. The sender key is a fixed one, so where the buff is stored, a
    // further blow renews it instead of stacking, even from another attacker.
    if (atkRate > 0) AddBuff(Tables::BuffData::Get(kGemAtkDownBuff), kGemAtkDownSender, sender, atkRate);
    if (defRate > 0) AddBuff(Tables::BuffData::Get(kGemDefDownBuff), kGemDefDownSender, sender, defRate);
}

void ObjectControl::LoadPanelTween() {
    const Ref<GameManager> session = GameManager::Instance;
    if (!session) return;
    // Cleared first, so that ChangeGameMode runs with no dungeon set.
    session->CurrentDungeonTb = nullptr;
    session->ChangeGameMode();
}

}  // namespace vorlane
