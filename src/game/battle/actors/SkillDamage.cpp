// How an actor takes a skill's hit.

#include <algorithm>
#include <optional>

#include "base/Numbers.h"
#include "game/battle/actors/ActorHud.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/Elements.h"
#include "game/battle/actors/Hit.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/MercSkillHitLearn.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/SkillDmgPassive.h"

namespace vorlane {
namespace {

/// A hero's defence halves a skill when it is this many times the caster's attack.
constexpr float kSkillDefenseScale = 3;
constexpr float kBreakStunSeconds = 10;

/// What a skill brings to a hit.
struct Cast {
    float coefficient = 0;
    PROPERTY_TYPE element = PROPERTY_TYPE::NONE;
};

Cast CastOf(const Tables::Skill& skill, float coefficient) {
    return {coefficient, static_cast<PROPERTY_TYPE>(skill.SkillProperties)};
}

/// At the level that the player's account has for `ownerKey`.
Cast AccountCast(const Tables::Skill& skill, int ownerKey) {
    // The coefficient is looked up under `ownerKey`: the skill's own key for a hero, the key of
    // the table row for a monster or companion.
    return CastOf(skill, AccountManager::Instance()->GetSkillCoefficient(&skill, ownerKey));
}

/// At the levels of the opponent's snapshot.
Cast SnapshotCast(ObjectControl& caster, const Tables::Skill& skill, int awakeKey) {
    const int level = caster.SenderSkillLevel(skill.key);
    return CastOf(skill, AccountManager::GetSkillCoefficientByLevel(&skill, level, caster.SenderSkillAwake(awakeKey)));
}

// A number within the slot range is only ever read as a slot, even when that slot is empty.
// Anything else is compared with the keys of the filled slots, so callers may pass either kind.
const Tables::Skill* SkillInSlots(const ObjectControl& hero, int slotOrKey) {
    if (slotOrKey >= 0 && slotOrKey < ObjectControl::kSkillSlots) return hero.Skills[slotOrKey];
    for (const Tables::Skill* skill : hero.Skills) {
        if (skill && skill->key == slotOrKey) return skill;
    }
    return nullptr;
}

// The two kinds of hero differ when no skill is found. An arena enemy still hits with a
// coefficient of 1 and no element, while any other hero's hit is dropped.
std::optional<Cast> HeroCast(ObjectControl& hero, int skillNum, Ref<ObjectControl> victim) {
    const Tables::Skill* skill = SkillInSlots(hero, skillNum);
    if (hero.ObjectType == OBJ_TYPE::ARENA_ENEMY) {
        return skill ? SnapshotCast(hero, *skill, skill->key) : Cast{.coefficient = 1};
    }
    if (!skill) return std::nullopt;
    // This comes after the arena enemy has returned, so its hits never reach the learning call.
    MercSkillHitLearn::OnZrHit(skill->key, victim);
    return AccountCast(*skill, skill->key);
}

// A monster's skill comes from its own table row. The number that was passed to the hit plays no
// part.
std::optional<Cast> MonsterCast(const ObjectControl& monster) {
    const Tables::Monster* row = monster.MonsterRow();
    const Tables::Skill* skill = row ? Tables::Skill::Get(TruncToInt(row->Skill)) : nullptr;
    if (!skill) return std::nullopt;
    return AccountCast(*skill, row->key);
}

std::optional<Cast> CompanionCast(ObjectControl& companion, int skillNum, Ref<ObjectControl> victim) {
    const Tables::Party* row = companion.PartyRow();
    const Tables::Skill* skill = row ? Tables::Skill::Get(row->skill) : nullptr;
    // A mercenary must name the key of its own skill, so a hit sent under a slot number is
    // ignored. Other companions get the skill of their row whatever the number.
    if (!skill || (companion.IsMercenaryKind() && skillNum != skill->key)) return std::nullopt;

    if (companion.IsArenaSide()) return SnapshotCast(companion, *skill, row->key);
    if (companion.IsMercenaryKind()) MercSkillHitLearn::OnHit(victim);
    return AccountCast(*skill, row->key);
}

/// Nothing when `skillNum` names no skill of the caster's, and the hit is to be ignored.
std::optional<Cast> FindCast(Ref<ObjectControl> caster, int skillNum, Ref<ObjectControl> victim) {
    if (caster->IsHeroKind()) return HeroCast(*caster, skillNum, victim);
    if (caster->IsMonsterObjType()) return MonsterCast(*caster);
    if (ObjectControl::IsArenaAlly(caster)) return CompanionCast(*caster, skillNum, victim);
    // Other casters are not ignored: their hit goes on with a coefficient of 0 and no element.
    return Cast{};
}

// Attack times coefficient, then the element factor for heroes and monsters only. With a buffed
// attack of 200, a coefficient of 1.5 and a factor of 2, a hero comes to 600 and a companion,
// which returns early, stays at 300.
double BaseDamage(ObjectControl& caster, const Cast& cast, float elementFactor) {
    double damage = ObjectControl::DClip(caster.BuffedStat(STAT::ATTACK, BUFF_STAT::ATTACK) * cast.coefficient);
    if (caster.IsMonsterObjType()) {
        // The floor is taken from StatOf rather than BuffedStat, so that a lowered attack cannot
        // push a monster's skill below this share.
        const double floor = cast.coefficient * caster.StatOf(STAT::ATTACK) * ObjectControl::FLOOR_NORMAL;
        damage = std::max(damage, ObjectControl::DClip(floor));
    } else if (!caster.IsHeroKind()) {
        return damage;
    }
    return ObjectControl::DClip(elementFactor * static_cast<float>(damage));
}

// Each step works on the result of the one before, so their order is part of the formula. In the
// arena only the immortal bonus and the passive count.
double WithHeroSkillBonuses(double damage) {
    const bool inArena = BattleState::InArena();
    if (!inArena) damage = ObjectControl::DClip(GrowthPointEffects::ApplySkillDamageD(damage));
    damage = ObjectControl::DClip(ImmortalSkillBonus::ApplyD(damage));
    damage = ObjectControl::DClip(SkillDmgPassive::ApplyD(damage));
    if (GameManager::Instance && !inArena) damage = ObjectControl::DClip(ZrBalanceConfig::ApplySkillD(damage));
    return damage;
}

void ShowSkillHitEffect(ObjectControl& caster, const ObjectControl& victim, PROPERTY_TYPE element) {
    const bool hasSkillEffects = caster.ObjectType == OBJ_TYPE::PLAYER || caster.IsMonsterObjType();
    const EFFECT_OBJ first = hasSkillEffects ? EFFECT_OBJ::SKILL1_HIT : EFFECT_OBJ::HIT;
    // The pool check has to ask about the effect that will be played, so a missing first template
    // is noticed before anything is taken out.
    const bool fallsBack = hasSkillEffects && caster.listener && !caster.listener->EffectTemplate(first);
    // A tint on one that goes straight back is set again at its next play.
    if (caster.PlaysOnlyBackIntoPool(fallsBack ? EFFECT_OBJ::SKILL1_TARGET_FX : first)) return;
    Ref<Node> effect = caster.PopEffect(first);
    if (!effect && hasSkillEffects) effect = caster.PopEffect(EFFECT_OBJ::SKILL1_TARGET_FX);

    ObjectControl::ApplySkillPropertyTint(effect, element);
    caster.PlayEffectAt(effect, victim.node->Position());
}

/// The damage at full break factor that would empty the whole bar.
float BreakBarSize(const ObjectControl& boss) {
    // Outside a crystal battle the bar is a share of the boss's health: a value of 0.2 with
    // 1,000,000 health gives a bar of 200,000. A crystal battle takes the full health from its HUD
    // instead.
    if (!CrystalManager::IsCrystalBattle()) return boss.BossBreakBarValue * static_cast<float>(boss.HealthPoint);
    const double fullHealth = CrystalBattleHud::BossHpMax();
    // While the full health is unknown, the largest float makes a hit's share of the bar
    // practically nothing and keeps the division sound.
    return fullHealth > 0 ? static_cast<float>(fullHealth * boss.BossBreakBarValue) : std::numeric_limits<float>::max();
}

// The drop is a share of the bar. With a factor of 0.5, a hit of 40,000 on a bar of 200,000 takes
// off 0.1.
void WearDownBreakBar(ObjectControl& boss, std::int64_t damage, PROPERTY_TYPE element) {
    const Tables::Monster* row = boss.MonsterRow();
    const float size = BreakBarSize(boss);
    float drop = 0;
    if (row && size > 0) {
        const float factor = Elements::BreakFactor(element, static_cast<PROPERTY_TYPE>(row->MonsterProperties));
        drop = factor * static_cast<float>(damage) / size;
    }
    // The bar is asked even when the drop is 0, and a result of zero or less stuns the boss.
    if (ActorHud::MoveBreakBar(-drop) <= 0) boss.Stun(kBreakStunSeconds);
}

}  // namespace

// Settles one hit on this actor, the victim. The cast is found first, since without one nothing
// may be shown or taken. Then come base damage and spread, defence, the later reductions and the
// player's own bonuses, and only the finished figure goes into the Hit.
void ObjectControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {
    if (!attacker || !IsReadyBattle()) return;
    const std::optional<Cast> cast = FindCast(attacker, skillNum, this);
    if (!cast) return;

    const auto element = static_cast<SKILLPROPERTILS>(cast->element);
    const float elementFactor = GetPropertiesDamage(element);
    double damage = DClip(Hit::RollSpread() * BaseDamage(*attacker, *cast, elementFactor));

    // An attack of 100 is passed on as 300, the defence at which the skill is halved.
    const float throughDefense = Hit::DefenseFactor(*this, kSkillDefenseScale * AttackerAttack(attacker),
                                                    ArenaFlowRules::DefFloorSkill(ArenaFlowRules::DEF_FLOOR_SKILL));
    damage = ApplyPostMitigationD(DClip(throughDefense * static_cast<float>(damage)), attacker);
    // An arena enemy is a hero too, but it is not of type PLAYER, so the account's bonuses do not
    // strengthen the opponent.
    if (attacker->ObjectType == OBJ_TYPE::PLAYER) damage = WithHeroSkillBonuses(damage);
    const Hit hit(attacker, this, damage, true);

    if (BattleState::EffectsOn()) ShowSkillHitEffect(*attacker, *this, cast->element);
    // A challenge boss pays with its break bar and loses no health here.
    if (IsChallengeBoss()) {
        WearDownBreakBar(*this, hit.CountForChallenge(), cast->element);
    } else {
        hit.TakeHealth();
    }
    hit.ShowNumber(CRITICAL_TYPE::NONE, element, TruncToInt(elementFactor - 1));
}

// Asked of the victim. The factor is a neutral 1 in the arena, for anything but a monster or
// goblin, and for a victim without a monster row.
float ObjectControl::GetPropertiesDamage(SKILLPROPERTILS element) const {
    const Tables::Monster* row = MonsterRow();
    if (!row || !IsMonsterOrGoblin() || BattleState::InArena()) return 1;
    return Elements::DamageFactor(static_cast<PROPERTY_TYPE>(element),
                                  static_cast<PROPERTY_TYPE>(row->MonsterProperties));
}

// Reads the attack of `actor`, not of the object it is called on. No actor, or one of another
// kind, counts as 0.
float ObjectControl::AttackerAttack(Ref<ObjectControl> actor) {
    if (!actor || !(actor->IsAlly() || actor->IsArenaSide() || actor->IsMonsterOrGoblin())) return 0;
    return static_cast<float>(actor->BuffedStat(STAT::ATTACK, BUFF_STAT::ATTACK));
}

}  // namespace vorlane
