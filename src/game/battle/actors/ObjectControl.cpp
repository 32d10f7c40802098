/*
 * Prepares an actor for a spawn and works out the combat numbers that hold at a given moment. Init
 * clears the state and stores plain numbers from the actor's row; AttackSpeed, Defense, MoveSpeed
 * and Dodge then apply buffs on each call, so a stored field is a starting point and not the value
 * in force. ObjectType picks the branch nearly everywhere, and the virtual StatOf and row getters
 * supply the subclass's data, so both must be right before Init runs.
 */
#include "game/battle/actors/ObjectControl.h"

#include <algorithm>

#include "base/Numbers.h"
#include "engine/animation/ClipPlayer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {
namespace {

// A starting capacity, not a limit: with more buffed stats the buffer simply grows.
constexpr std::size_t kUsualBuffedStats = 8;

}  // namespace

ObjectControl::ObjectControl() {
    _buffKeyBuf.reserve(kUsualBuffedStats);
}

void ObjectControl::OnCloned() {
    tagControl = {};
    // The list holds shared pointers, so a copied one would point at the source's own states, and
    // timers run on one actor would also advance the other's.
    BuffList.clear();
}

void ObjectControl::OnStart() {
    SetBodyRenderer();
    BossBreakBarValue = Tables::Define::Float("ChallengeBoss_Break", BossBreakBarValue);
    if (ObjectType == OBJ_TYPE::PLAYER || ObjectType == OBJ_TYPE::MONSTER || ObjectType == OBJ_TYPE::ELITE) {
        tagControl.SetActiveTags(true);
    }
}

void ObjectControl::BindModel(Ref<AniEventListener> model) {
    // The holder outlives a change of model, so effects pooled under it stay available to the next
    // one.
    if (!EffectPoolTrans) EffectPoolTrans = node->AddChild("EffectPool");
    listener = model;
    if (!model) return;

    model->m_Object = this;
    m_Animation = model->node->Get<ClipPlayer>();
    SetBodyRenderer(model->bodyRenderer);
}

void ObjectControl::Init() {
    m_isDead = false;
    m_isAutoPlay = true;
    ClearStatusEffects();
    m_MoveVector = Vec3::Zero;
    m_DirVector = Vec3::Forward;
    ResetBuff();
    ResetCombatNumbers();
}

// The first case whose row and kind both fit wins. Health is not filled here.
void ObjectControl::ResetCombatNumbers() {
    if (const Tables::Character* hero = CharacterRow(); hero && IsHeroKind()) {
        AttackRange = hero->AttackRange;
        movespeed = static_cast<float>(StatOf(STAT::MOVE_SPD));
        attackSpeed = static_cast<float>(StatOf(STAT::ATTACK_SPD));
        defense = SatLong(StatOf(STAT::DEFENSE));
    } else if (const Tables::Monster* monster = MonsterRow(); monster && IsMonsterOrGoblin()) {
        // Only defence goes through StatOf, where the stage's level raises it; reach and speeds
        // are the row's own.
        AttackRange = monster->AttackRange;
        movespeed = monster->MoveSpeed;
        attackSpeed = monster->AttackSpeed;
        defense = SatLong(StatOf(STAT::DEFENSE));
    } else if (const Tables::Party* companion = PartyRow()) {
        // Move speed and defence keep their old values; Defense() gives 0 for companions anyway.
        AttackRange = companion->AttackRange;
        attackSpeed = companion->AttackSpeed;
    }
}

int ObjectControl::SenderSkillLevel(int senderKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? account->GetSkillLevel(senderKey) : 0;
}

float ObjectControl::SenderSkillAwake(int senderKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? account->GetSkillAwakeOffsetInfo(senderKey) : 0;
}

float ObjectControl::CurGameSpeed() const {
    const GameManager* session = GameManager::Instance.Get();
    if (!session) return kStandardGameSpeed;
    // IsEnemyObject leaves out treasure goblins and the opponent's companions, so these run at the
    // fever's speed.
    return session->isFever && IsEnemyObject() ? session->baseGameSpeedBeforeFever : session->m_gameSpeed;
}

float ObjectControl::MoveGameSpeed() const {
    if (BattleState::InFever() && !IsEnemyObject() && InfiniteTower::Active()) {
        const float beforeFever = GameManager::Instance->baseGameSpeedBeforeFever;
        // A recorded speed of 0 would stop the walk, so it falls through to the current speed.
        if (beforeFever > 0) return beforeFever;
    }
    return CurGameSpeed();
}

double ObjectControl::BuffedStat(STAT stat, BUFF_STAT buffStat, BUFF_TARGET_MONSTER grade) {
    return BuffValueCalculation(StatOf(stat), buffStat, this, grade);
}

std::int64_t ObjectControl::BuffedMaxHealth() {
    if (!IsHeroKind() && !IsMonsterOrGoblin()) return 0;
    return SatLong(BuffedStat(STAT::HP, BUFF_STAT::HP_MAX));
}

float ObjectControl::AttackSpeed() {
    if (!IsAlly() && !IsArenaSide()) return attackSpeed;

    // Starts from StatOf as it is now, not from the stored field, so a changed stat counts without
    // another Init.
    const auto buffed = static_cast<float>(BuffedStat(STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED));
    // The cap comes after the buffs and binds heroes only; companions may exceed it.
    return IsHeroKind() && ZrBalanceConfig::CapRules() ? std::min(buffed, ZrBalanceConfig::AS_CAP) : buffed;
}

std::int64_t ObjectControl::Defense() {
    if (IsHeroKind()) return SatLong(std::max(0.0, BuffedStat(STAT::DEFENSE, BUFF_STAT::DEFENSE)));
    if (!IsMonsterOrGoblin() && ObjectType != OBJ_TYPE::DESTROYOBJ) return 0;

    const auto stored = static_cast<double>(defense);
    // Debuffs cannot push a monster below a share of its stored defence: with 1000 stored and a
    // floor rate of 0.1, a debuffed 40 becomes 100. A hero's floor is plain 0.
    return SatLong(std::max(BuffValueCalculation(stored, BUFF_STAT::DEFENSE, this), StatDebuffFloorRate() * stored));
}

float ObjectControl::MoveSpeed() {
    if (IsHeroKind()) return static_cast<float>(BuffedStat(STAT::MOVE_SPD, BUFF_STAT::MOVE_SPEED));
    if (IsMonsterOrGoblin()) return static_cast<float>(BuffValueCalculation(movespeed, BUFF_STAT::MOVE_SPEED, this));
    return movespeed;
}

float ObjectControl::Dodge() {
    if (IsMonsterObjType() || IsArenaAlly(this)) return dodge;
    if (!IsHeroKind()) return 0;

    const double stat = StatOf(STAT::DODGE);
    const bool withGems = ObjectType == OBJ_TYPE::PLAYER && ArenaDodgeGemOn();
    // Only the player's hero adds gems here, since the opponent's snapshot has them counted in.
    // Timed dodge buffs have no effect on either.
    return static_cast<float>(withGems ? PermanenceBuffValueCalculation(stat, BUFF_STAT::DODGE, this) : stat);
}

bool ObjectControl::ArenaDodgeGemOn() {
    // A snapshot value of 0 still switches the gems on; a negative one, or no opponent, leaves
    // them off.
    return BattleState::InArena() && ArenaEnemyControl::Instance && ArenaEnemyControl::Instance->SnapDodge >= 0;
}

Color ObjectControl::GetSkillPropertyColor(PROPERTY_TYPE property) {
    switch (property) {
        case PROPERTY_TYPE::FIRE: return {1.0f, 0.4f, 0.15f};
        case PROPERTY_TYPE::WATER: return {0.3f, 0.65f, 1.0f};
        case PROPERTY_TYPE::EARTH: return {0.8f, 0.55f, 0.25f};
        case PROPERTY_TYPE::WIND: return {0.45f, 1.0f, 0.55f};
        case PROPERTY_TYPE::LIGHT: return {1.0f, 0.95f, 0.55f};
        case PROPERTY_TYPE::DARK: return {0.7f, 0.35f, 1.0f};
        default: return {1.0f, 1.0f, 1.0f};
    }
}

}  // namespace vorlane
