/*
 * Runs the mercenary in the party: each fixed step it either follows the hero or takes a target,
 * tries its skill and then carries out its state. The skill's cooldown is counted here and shown
 * on the tag's gauge, with figures from MercSkillScale. GetStat combines table row, level growth
 * and equipment into the stats that the shared companion code turns into power. The party's
 * mercenary and the owned list are both read from AccountManager on demand.
 */
#include "game/battle/actors/MercenaryControl.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/power/MercSkillHitLearn.h"

namespace vorlane {
namespace {

constexpr float kShortestCooldown = 0.01f;
/// A mercenary's row counts its critical damage per level in hundreds.
constexpr float kCriticalGrowthUnit = 100;

/// Turns about the vertical axis only.
void TurnTo(Ref<Node> turning, Vec3 point) {
    turning->LookAt(point.WithY(turning->Position().y));
}

}  // namespace

void MercenaryControl::OnCreate() {
    if (!Instance) Instance = this;
    Init();
    tagControl.InitTags(this, {TAG_TYPE::COOLTIME_SKILL, TAG_TYPE::NICKNAME, TAG_TYPE::LEVEL});
}

void MercenaryControl::Init() {
    CoolTime = 0;
    InitAs(OBJ_TYPE::MERCENARY);
}

void MercenaryControl::ResetTag() {
    if (!Joined()) return;
    // The skill has to be chosen before its cooldown is read on the next line. Without a row the
    // former skill stays.
    if (Stat) Skills[0] = Tables::Skill::Get(Stat->skill);
    CoolTime = MercSkillScale::Cool(Skills[0]);
    CompanionControl::ResetTag();
    ShowCooldown(0);
}

void MercenaryControl::RestartCooldown() {
    CoolTime = Skills[0] ? MercSkillScale::Cool(Skills[0]) : 0;
    ShowCooldown(0);
}

const CompanionInfo* MercenaryControl::Joined() const {
    return AccountManager::Instance()->Mercenary.get();
}

int MercenaryControl::JoinedKey() const {
    const MercenaryInfo* joined = AccountManager::Instance()->Mercenary.get();
    return joined ? joined->Key() : 0;
}

// The returned pointer doesn't own the record, so don't keep it past a change of the list. A key
// that isn't owned gives null.
const CompanionInfo* MercenaryControl::Owned(int key) const {
    return FindRecord(AccountManager::Instance()->MercenaryList, &MercenaryInfo::MercenaryKey, key).get();
}

Vec3 MercenaryControl::SpotBesideHero() const {
    return PlayerControl::Instance->MercenaryPosition->Position();
}

double MercenaryControl::PowerSpeedFactor() const {
    return MercPowerNormalize::SpeedFactor(Stat);
}

void MercenaryControl::OnFixedStep() {
    // FollowHero and SpotBesideHero use the hero without a check, so this test has to come first.
    if (!Joined() || !PlayerControl::Instance || RestsForFallenHero()) return;
    BuffCheck();
    if (!MayFight()) {
        FollowHero();
        return;
    }

    TakeHeroTarget();
    SetSkill();
    // SetSkill has already run by now, so a target found here can't draw the skill before the next
    // step.
    if (!m_TargetObject || !m_TargetObject->IsReadyBattle()) CheckTarget();
    Execute();
}

void MercenaryControl::FollowHero() {
    const PlayerControl& hero = *PlayerControl::Instance;
    const bool isOnItsWay = ApproachSpot();
    // The mercenary turns to the hero's target only once the hero has it within attack range;
    // until then it looks towards its own place.
    const bool heroFights = hero.m_TargetObject && hero.m_TargetDist <= static_cast<float>(hero.AttackRange);
    TurnTo(node, heroFights ? hero.m_TargetObject->node->Position() : SpotBesideHero());

    KeepPaceWithHero(isOnItsWay);
    if (isOnItsWay && listener) TurnTo(listener->node, hero.node->Position());
}

void MercenaryControl::SetSkill() {
    const Tables::Skill* skill = Skills[0];
    if (!node->ActiveInHierarchy() || !skill) return;

    // A ready skill waits at zero while the target is out of range or the mercenary is silenced or
    // stunned. It returns without counting down, and goes off in the first step that allows it.
    if (CoolTime <= 0 && m_TargetObject) {
        if (!isSilence && !isStun && m_TargetDist <= MercSkillScale::RangeF(this, skill)) Cast(*skill);
        return;
    }
    // The countdown follows the game speed: at twice the standard speed it runs twice as fast.
    CoolTime = CoolTime < 0 ? 0 : CoolTime - Time::Delta() * (CurGameSpeed() / kStandardGameSpeed);
    // The gauge shows the share already recovered: 2 seconds left of 8 gives 0.75. The lower bound
    // keeps a skill without a cooldown from dividing by zero.
    ShowCooldown(1 - CoolTime / std::max(MercSkillScale::Cool(skill), kShortestCooldown));
}

void MercenaryControl::Cast(const Tables::Skill& skill) {
    const Vec3 aim = m_TargetObject->node->Position();
    TurnTo(node, aim);
    // The skill goes where the model faces, and the model has just been carried round with the actor.
    if (listener) TurnTo(listener->node, aim);

    ChangeState(OBJ_STATE::SKILL1, skill.key);
    MercSkillHitLearn::OnCast(skill.key, m_TargetObject);
    CoolTime = MercSkillScale::Cool(&skill);
    ShowCooldown(1);
}

void MercenaryControl::ShowCooldown(float filled) {
    if (tagControl.coolTimeSkill) tagControl.coolTimeSkill->SetGauge(filled);
}

double MercenaryControl::GetStat(STAT stat, int key) {
    const Subject who = SubjectOf(stat, key);
    const auto worn = [&](ITEM_ABILITY type) { return GetEquipAbility(who.key, type); };
    const auto factor = [&](BUFF_STAT option) { return 1 + GetEquipOption(who.key, option); };

    // Without a mercenary in the party, gold is merely not increased; one unknown by key has no stats at all.
    if (stat == STAT::ADD_GOLD && who.isJoinedForm) return factor(BUFF_STAT::GOLD);
    // Defence and health come from equipment alone, so they need no row. For an unknown key the
    // worn sum is 0, and so is the result.
    if (stat == STAT::DEFENSE) return worn(ITEM_ABILITY::DEFENCE) * factor(BUFF_STAT::DEFENSE);
    if (stat == STAT::HP) return worn(ITEM_ABILITY::HP) * factor(BUFF_STAT::HP_MAX);
    if (!who.row) return 0;

    const Tables::Party& row = *who.row;
    // In this form the factor raises only the equipment's hit. With 20 worn, 10 in the row and a
    // factor of 1.5 this gives 40, while the joined form below gives 45. It stands before the
    // record check, so a mercenary not owned still shows its row's hit.
    if (stat == STAT::HIT && !who.isJoinedForm) return factor(BUFF_STAT::HIT) * worn(ITEM_ABILITY::HIT) + row.Hit;
    if (!who.info) return 0;

    switch (stat) {
        case STAT::ATTACK: {
            const double attack = worn(ITEM_ABILITY::ATTACK) + who.Growth(row.AttackIncrease) + row.Attack;
            // Narrowing to float loses single units above 16,777,216, so very large attacks move
            // in steps.
            return static_cast<float>(RoundHalfEven(factor(BUFF_STAT::ATTACK) * attack));
        }
        case STAT::ADD_GOLD: return factor(BUFF_STAT::GOLD);
        case STAT::HIT: return factor(BUFF_STAT::HIT) * (worn(ITEM_ABILITY::HIT) + row.Hit);
        case STAT::ATTACK_SPD:
            return factor(BUFF_STAT::ATTACK_SPEED) * (worn(ITEM_ABILITY::ATTACK_SPEED) + row.AttackSpeed);
        case STAT::CRI_RATE:
            return factor(BUFF_STAT::CRITICAL_RATE) *
                   (worn(ITEM_ABILITY::CRI_RATE) + who.Growth(row.CriticalRateIncrease) + row.CriticalRate);
        case STAT::CRI_DMG: {
            // An increase of 0.5 at level 11 gives 0.5 * 10 * 100 = 500.
            const float growth = who.Growth(row.CriticalDamageIncrease) * kCriticalGrowthUnit;
            const double damage = worn(ITEM_ABILITY::CRI_DAMAGE) + growth + row.CriticalDamage;
            return RoundHalfEven(factor(BUFF_STAT::CRITICAL_DAMAGE) * damage);
        }
        default: return 0;
    }
}

}  // namespace vorlane
