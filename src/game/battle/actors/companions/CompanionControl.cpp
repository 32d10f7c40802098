/*
 * Gives a companion its stats, its name tag, its target and its place beside the hero. The hero
 * sets the pace: the companion follows its spot, copies its target and rests when it falls.
 * RestsForFallenHero, MayFight, TakeHeroTarget and KeepPaceWithHero read the hero without a check,
 * so they need one on the field.
 */
#include "game/battle/actors/CompanionControl.h"

#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/ArenaEnemyControl.h"

namespace vorlane {
namespace {

constexpr int kHeroRow = 1;
constexpr float kSlowerThanHero = 1.5f;

// Following the hero.
constexpr float kJumpDistance = 30;
constexpr float kShareOfWayPerStep = 0.05f;
constexpr float kArrivalDistance = 0.3f;

}  // namespace

void CompanionControl::InitAs(OBJ_TYPE type) {
    if (Joined()) Stat = Tables::Party::Get(JoinedKey());
    // A hero speed of 5 gives 3.5. Like the row and the type, it is set before the base Init runs.
    if (const Tables::Character* hero = Tables::Character::Get(kHeroRow)) movespeed = hero->MoveSpeed - kSlowerThanHero;
    ObjectType = type;
    ObjectControl::Init();
}

void CompanionControl::OnStart() {
    ObjectControl::OnStart();
    ResetTag();
}

void CompanionControl::ResetTag() {
    const CompanionInfo* joined = Joined();
    if (!joined) return;

    tagControl.SetActiveTags(true);
    if (tagControl.nicknameTag) tagControl.nicknameTag->SetTagText(ObjName);
    if (tagControl.levelTag) tagControl.levelTag->SetTagText(std::to_string(joined->Level));
}

void CompanionControl::InitForGameMode() {
    ClearStatusEffects();
    m_TargetObject = nullptr;
    StopAllRoutines();
    if (listener) {
        listener->StopAllRoutines();
        listener->PushAll();
        listener->RemoveProjectile();
    }
    ChangeState(OBJ_STATE::IDLE);
    if (PlayerControl::Instance) node->SetLocalPosition(SpotBesideHero());
    // The companion is left switched off, so whoever starts the mode has to switch it on again.
    node->SetActive(false);
    ResetTag();
}

bool CompanionControl::RestsForFallenHero() {
    if (!PlayerControl::Instance->m_isDead) return false;
    if (m_ObjectState != OBJ_STATE::IDLE) ChangeState(OBJ_STATE::IDLE);
    return true;
}

bool CompanionControl::MayFight() {
    const PlayerControl& hero = *PlayerControl::Instance;
    // Outside the arena there is no limit. In the arena the battle must have begun and the hero
    // must be on auto play.
    return !BattleState::InArena() || (hero.isBattleStart && hero.m_isAutoPlay);
}

void CompanionControl::TakeHeroTarget() {
    m_TargetObject = PlayerControl::Instance->m_TargetObject;
    // With no target from the hero, only the arena offers a substitute: the opponent, if still
    // alive.
    if (m_TargetObject || !BattleState::InArena()) return;

    const Ref<ObjectControl> opponent = ArenaEnemyControl::Instance;
    if (opponent && !opponent->m_isDead) m_TargetObject = opponent;
}

// Picks the nearest monster that is ready, and of two equally near the later in the list. If none
// is ready, an earlier target stays.
void CompanionControl::CheckTarget() {
    m_TargetDist = kUnmeasured;
    const MonsterManager* spawner = MonsterManager::Instance.Get();
    if (!spawner || spawner->MonsterList.empty() || BattleState::IsOver()) return;

    for (const Ref<MonsterControl>& monster : spawner->MonsterList) {
        if (!monster || !monster->IsReadyBattle()) continue;
        const float distance = Vec3::Distance(node->LocalPosition(), monster->node->LocalPosition());
        if (distance > m_TargetDist) continue;
        m_TargetDist = distance;
        m_TargetObject = monster;
    }

    if (m_TargetObject) {
        SetLocalRotation(OBJ_STATE::MAX);
    } else {
        ChangeState(OBJ_STATE::IDLE);
    }
}

// Moves one step and tells whether there is still way to go. From 10 away it covers 0.5 and
// returns true; beyond 30 it jumps to the spot and returns false.
bool CompanionControl::ApproachSpot() {
    const Vec3 spot = SpotBesideHero();
    const Vec3 from = node->LocalPosition();
    const Vec3 to = Vec3::Distance(from, spot) > kJumpDistance ? spot : Vec3::Lerp(from, spot, kShareOfWayPerStep);
    node->SetLocalPosition(to);
    return Vec3::Distance(to, spot) > kArrivalDistance;
}

void CompanionControl::KeepPaceWithHero(bool isOnItsWay) {
    // The hero's own walking counts too, so a companion already at its spot does not stand idle
    // beside a moving hero.
    const bool walks = isOnItsWay || PlayerControl::Instance->m_ObjectState == OBJ_STATE::MOVE;
    ChangeState(walks ? OBJ_STATE::MOVE : OBJ_STATE::IDLE);
}

}  // namespace vorlane
