/*
 * Carries a monster through one life, from its spawn to its return to the pool. SetMonster picks
 * the table row, resets the state and places the body, and OnFixedStep then runs buffs, the boss
 * skill, dash and aggro before it hands over to Execute. Hits pass through NoteHit, the base
 * class's damage and AnswerHit, in that order, so the death check sees the lowered health.
 * DestroyMonster pushes the shell and its body back to the pool. The shell serves again, so state
 * that a life changes has to be reset on one of these paths.
 */
#include "game/battle/actors/MonsterControl.h"

#include "base/Random.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/monsters/MonsterDissolveEffect.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/World7Curse.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr int kFirstHardWorld = 4;
/// How far from its spawn point a monster may stand.
constexpr float kScatterRadius = 10;

// Hard rows apply in NORMAL mode alone, from difficulty 4 up. A monster without a hard row falls
// back to its plain one, and the result can still be null, which is why users of Stat test it.
const Tables::Monster* RowFor(int monsterKey) {
    const Tables::Stage* stage = BattleState::Stage();
    if (BattleState::Mode() == GAME_MODE::NORMAL && stage && stage->Dfficulty >= kFirstHardWorld) {
        const Tables::Monster* hard = Tables::Monster::Get(monsterKey + MonsterControl::HARD_MONSTER_KEY_OFFSET);
        if (hard) return hard;
    }
    return Tables::Monster::Get(monsterKey);
}

// A uniform height with a uniform turn spreads points evenly over the sphere's surface. The cube
// root then evens out the volume: a draw of 0.125 gives radius 0.5, and that inner ball holds just
// an eighth of the space.
Vec3 RandomPointInUnitSphere() {
    const float height = Random::Range(-1.0f, 1.0f);
    const float turn = Random::Range(0.0f, 2 * Math::kPi);
    const float ring = std::sqrt(1 - height * height);
    return Vec3(ring * std::cos(turn), height, ring * std::sin(turn)) * std::cbrt(Random::Value());
}

/// Undoes a tint on a material that is the body's own copy.
void ResetTint(const SkinnedMeshRenderer& body) {
    // A material without the suffix may be shared with other bodies, and a write to it would
    // recolour them as well.
    const MaterialPtr material = body.SharedMaterial();
    if (material && material->name.ends_with("(Instance)")) material->SetColor("_Color", Color::White);
}

}  // namespace

void MonsterControl::SetMonster(Ref<ObjectControl> target, Vec3 genPos, OBJ_TYPE type) {
    SkillTimer = 0;
    secondsMaxGenEffectBoss = 0;
    ObjectType = type;
    // The type and the row must both be set before Init, which works out the starting health from
    // them through GetStat.
    Stat = RowFor(m_MonsterIndex);
    Init();

    const Vec3 spot = genPos + RandomPointInUnitSphere().Flat() * kScatterRadius;
    node->SetLocalPosition(Navigation::Instance ? Navigation::Instance->NearNodePos(spot) : spot);
    m_TargetObject = target;
    isFindPlayer = false;
    m_isInit = true;

    // The shell may still hold the skill of its previous monster. An empty first slot is what
    // tells RunBossSkill that there is nothing to cast.
    Skills.fill(nullptr);
    if (Stat && Stat->Skill != 0) {
        Skills[0] = Tables::Skill::Get(TruncToInt(Stat->Skill));
        tagControl.InitTag(this, TAG_TYPE::COOLTIME_SKILL);
    }
    World7Curse::OnSpawn(this);
}

void MonsterControl::Init() {
    // Clears what the last death left behind: the dissolve component, and the rigid parts that
    // StartDeathDissolve switched off.
    Destroy(node->Get<MonsterDissolveEffect>());
    SetRigidPartsVisible(true);

    // The clamp keeps the value at or below 9e18, which still fits a signed 64-bit integer, so the
    // truncation cannot overflow.
    HealthPoint = TruncToInt64(ClampStat(GetStat(STAT::HP)));
    dodge = Stat ? Stat->Dodge : 0;
    dashCooldownTimer = 0;
    dashActiveTimer = 0;
    m_DashMultiplier = 1;
    isAlreadyDestroy = false;
    ObjName = Stat ? UiManager::GetText(Stat->Monster_Name) : std::string();

    ObjectControl::Init();
    ChangeState(OBJ_STATE::IDLE);
}

void MonsterControl::OnFixedStep() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (hero && hero->m_isDead && !m_isDead && m_ObjectState != OBJ_STATE::IDLE) ChangeState(OBJ_STATE::IDLE);
    if (!m_isInit || UiManager::Instance->isEnd) return;

    // Buffs and the boss skill run even for a stunned monster. The skill therefore sees the target
    // distance measured in an earlier step, since it is refreshed further down.
    BuffCheck();
    RunBossSkill();
    if (m_isAutoPlay && !isStun) {
        if (m_TargetObject) m_TargetDist = Vec3::Distance(node->LocalPosition(), m_TargetObject->node->LocalPosition());
        RunDashTimers();
        if (WaitsForTarget()) {
            if (m_ObjectState != OBJ_STATE::IDLE) ChangeState(OBJ_STATE::IDLE);
            // Leaving here skips Execute, so a waiting monster neither moves nor attacks.
            return;
        }
        FindPlayer(true);
        TryDash();
    }
    Execute();
}

// True while the monster should stand idle. A target nearer than the attack range ends the wait at
// once. In SAFE_OBJECT mode the wait is for the clock to start, and elsewhere it lasts until the
// monster has been alerted or comes within the margin of the screen.
bool MonsterControl::WaitsForTarget() const {
    if (!m_TargetObject || m_TargetDist < static_cast<float>(AttackRange)) return false;
    if (GameManager::Instance->CurrentGameMode == GAME_MODE::SAFE_OBJECT) {
        return m_TargetObject == MonsterManager::Instance->SafeObject && !UiManager::Instance->timeStart;
    }
    return !isFindPlayer && m_TargetObject == PlayerControl::Instance &&
           !CameraControl::IsOnScreen(node->Position(), SCREEN_AGGRO_MARGIN);
}

void MonsterControl::FindPlayer(bool propagate) {
    // Only the first alert of a life gets past this line, so a monster calls its pack once at
    // most.
    if (std::exchange(isFindPlayer, true)) return;
    if (propagate && m_TargetObject && m_TargetObject == PlayerControl::Instance && MonsterManager::Instance) {
        MonsterManager::Instance->WakeNearbyMonsters(this, PACK_AGGRO_RADIUS);
    }
}

void MonsterControl::WakeByPack() {
    // Sets the flag without calling FindPlayer, so a woken neighbour does not wake its own
    // neighbours and the alert stops after one ring.
    if (!m_isDead && m_isInit) isFindPlayer = true;
}

void MonsterControl::RunDashTimers() {
    if (dashCooldownTimer > 0) dashCooldownTimer -= Time::FixedDelta();
    if (dashActiveTimer <= 0) return;
    dashActiveTimer -= Time::FixedDelta();
    // The speed goes back to normal in the one step where the timer runs out. Later steps leave
    // through the check above.
    if (dashActiveTimer <= 0) m_DashMultiplier = 1;
}

void MonsterControl::TryDash() {
    if (dashActiveTimer > 0 || dashCooldownTimer > 0 || m_isDead || !m_TargetObject) return;
    if (m_TargetDist < DASH_RANGE_MIN || m_TargetDist > DASH_RANGE_MAX) return;
    m_DashMultiplier = DASH_SPEED_MULT;
    // Both timers start together, so the cooldown already runs during the dash. Both ends of the
    // distance range count as inside.
    dashCooldownTimer = DASH_COOLDOWN;
    dashActiveTimer = DASH_DURATION;
}

void MonsterControl::RunBossSkill() {
    const Tables::Skill* skill = Skills[0];
    if (ObjectType != OBJ_TYPE::BOSS || !skill || m_isDead) return;
    if (!tagControl.coolTimeSkill && CharacterInfoTagManager::Instance) {
        CharacterInfoTagManager::Instance->SetCharInfoTag(this, TAG_TYPE::COOLTIME_SKILL);
    }

    const auto cooldown = static_cast<float>(skill->CoolTime);
    SkillTimer += Time::FixedDelta();
    // A skill without a cooldown shows a full gauge instead of dividing by zero. The timer is not
    // capped while a cast is blocked: 12 seconds on a 10 second cooldown pass 1.2.
    if (tagControl.coolTimeSkill) tagControl.coolTimeSkill->SetGauge(cooldown > 0 ? SkillTimer / cooldown : 1);

    // A cast starts from IDLE only. A ready skill is kept, and goes off in the first step that
    // meets all the conditions.
    const bool canCast = m_TargetObject && m_ObjectState == OBJ_STATE::IDLE && !isSilence;
    if (!canCast || SkillTimer < cooldown || m_TargetDist > static_cast<float>(skill->SkillRange)) return;
    ChangeState(OBJ_STATE::SKILL1, skill->key);
    SkillTimer = 0;
}

void MonsterControl::SetDamage(Ref<ObjectControl> attacker) {
    // A plain hit opens the battle when the hero strikes it. A skill hit, below, opens it when
    // this monster is after the hero, whoever cast the skill.
    NoteHit(attacker, attacker == PlayerControl::Instance);
    ObjectControl::SetDamage(attacker);
    AnswerHit(attacker);
}

void MonsterControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {
    NoteHit(attacker, m_TargetObject == PlayerControl::Instance);
    ObjectControl::SetSkillDamage(attacker, skillNum);
    AnswerHit(attacker);
}

/// Keeps the hero's combat window open.
void MonsterControl::NoteHit(Ref<ObjectControl> attacker, bool opensBattle) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return;
    if (opensBattle && GameManager::Instance->CurrentGameMode != GAME_MODE::ARENA) hero->isBattleStart = true;
    if (hero->isBattleStart && attacker == hero) hero->BattleTime = 0;
}

void MonsterControl::AnswerHit(Ref<ObjectControl> attacker) {
    if (!m_isDead) CheckDead(attacker);
    // A hit alerts the monster and its pack even when it stands off screen.
    FindPlayer(true);
}

void MonsterControl::DestroyMonster() {
    // Init clears this flag, so a second call in the same life does nothing and the shell is not
    // pushed twice.
    if (std::exchange(isAlreadyDestroy, true)) return;
    PoolManager& pool = *PoolManager::Instance();
    // Left running, the death delay would send the shell's next monster back to the pool.
    returnToPool.Stop();
    if (ObjectType == OBJ_TYPE::BOSS) pool.ResetBossGenEffect();
    genEffectTransform = nullptr;
    StopAllRoutines();
    SetShown(currentCoinEffect, false);

    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->InitTag();
    tagControl.DeleteTagType({TAG_TYPE::HP_GAUGE, TAG_TYPE::COOLTIME_SKILL});

    // The body is pooled under its own name, apart from the shell. Its routines, projectiles and
    // effects are dealt with first, so that they do not follow it into its next use.
    if (listener) {
        listener->StopAllRoutines();
        listener->RemoveProjectile();
        listener->PushAll();
        listener->ParkEffects(EffectPoolTrans);
        pool.PushObj(listener->node->Name(), POOL_TYPE::MONSTER, listener->node);
    }
    EffectPool.clear();
    pool.PushObj(node->Name(), POOL_TYPE::MONSTER, node);
    if (bodyMeshRenderer) ResetTint(*bodyMeshRenderer);
}

}  // namespace vorlane
