/*
 * Brings a boss into battle in two steps: SetBossMonster initialises and places it and hangs the
 * spawn effect on it, then ActivateBossObj puts it into the fight, at once or partway through the
 * effect. The steps share secondsMaxGenEffectBoss, which AttachGenEffect sets and where 0 means no
 * wait. SkipGenEffect therefore has to be called between the two to have the boss appear at once.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/World7Curse.h"
#include "game/ui/SetShown.h"

namespace vorlane {
namespace {

/// The boss's point is given along the map's axes, which are turned against the world's.
constexpr float kMapYaw = 45;
constexpr float kGenEffectScale = 0.1f;
// Stands in for the effect's length when there is no prefab, so the boss still appears after 1 *
// 0.5 = 0.5 seconds.
constexpr float kSecondsWithoutGenEffect = 1;
/// The share of the spawn effect after which the boss is shown.
constexpr float kRevealPoint = 0.5f;
/// The room that the boss keeps from the hero, in half-diagonals of its body.
constexpr float kClearance = 1.5f;

}  // namespace

void MonsterControl::SetBossMonster(Vec3 genPos) {
    ObjectType = OBJ_TYPE::BOSS;
    Init();
    World7Curse::OnSpawn(this);

    const Quat mapTurn = Quat::AngleAxis(kMapYaw, Vec3::Up);
    node->SetLocalPosition(mapTurn * genPos);
    SetBodyRenderer();
    if (bodyRenderer && OverlapsHero()) {
        // The shift is added before the turn, so that it runs along the map's axes, as genPos
        // does.
        node->SetLocalPosition(mapTurn * (genPos + bodyRenderer->WorldBounds().Size().Flat()));
    }
    AttachGenEffect();
}

// Needs bodyRenderer, which the caller tests first. With extents of 2 by 2 on the ground the
// half-diagonal is about 2.83, so a hero nearer than about 4.24 overlaps; so does one already
// within the boss's attack range.
bool MonsterControl::OverlapsHero() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return false;
    const float distance = Vec3::Distance(node->Position(), hero->node->Position());
    return distance < kClearance * bodyRenderer->WorldBounds().extents.XZ().Length() ||
           GetTargetDistance(hero) < static_cast<float>(AttackRange);
}

void MonsterControl::AttachGenEffect() {
    const Ref<Node> effect = PoolManager::Instance()->BossGenEffectPrefab;
    if (!effect) {
        secondsMaxGenEffectBoss = kSecondsWithoutGenEffect;
        return;
    }
    // The pool's own node is moved under the boss, not cloned, so there is one effect for all
    // bosses.
    genEffectTransform = effect;
    effect->SetParent(node);
    effect->SetLocalPosition(Vec3::Zero);
    effect->SetLocalScale(kGenEffectScale);

    secondsMaxGenEffectBoss = 0;
    for (const Ref<ParticleSystem>& particles : effect->GetAllInChildren<ParticleSystem>()) {
        particles->simulationSpeed = CurGameSpeed();
        // The longest lifetime counts: systems of 1.2, 2 and 0.8 seconds give 2, and the reveal
        // comes after 1.
        secondsMaxGenEffectBoss = std::max(secondsMaxGenEffectBoss, particles->startLifetime.max);
    }
    effect->SetActive(true);
}

void MonsterControl::ActivateBossObj() {
    if (secondsMaxGenEffectBoss <= 0) {
        SetActiveBoss();
        return;
    }
    // Auto play is held off for the boss and the field alike during the wait, and
    // RevealAfterGenEffect turns both on again.
    m_isAutoPlay = false;
    SetShown(listener, false);
    MonsterManager::Instance->SetAutoPlay(false);
    Restart(genEffectBossCoroutine, RevealAfterGenEffect());
}

Routine MonsterControl::RevealAfterGenEffect() {
    co_await Seconds(secondsMaxGenEffectBoss * kRevealPoint);
    m_isAutoPlay = true;
    SetActiveBoss();
    MonsterManager::Instance->SetAutoPlay(true);
    SetShown(listener, true);
    // Cleared last, since the wait above reads it; a later ActivateBossObj then shows the boss
    // directly.
    secondsMaxGenEffectBoss = 0;
}

void MonsterControl::SetActiveBoss() {
    const GAME_MODE mode = GameManager::Instance->CurrentGameMode;
    if (listener) listener->CreatePool();
    if (mode != GAME_MODE::BOSS) {
        m_TargetObject = PlayerControl::Instance;
        PlayerControl::Instance->m_TargetObject = this;
    }
    MonsterManager::Instance->AddBossToMonsterList();
    if (mode != GAME_MODE::SAFE_OBJECT) CharacterInfoTagManager::Instance->SetCharInfoTag(this, TAG_TYPE::HP_GAUGE);
}

void MonsterControl::SkipGenEffect() {
    secondsMaxGenEffectBoss = 0;
    SetShown(genEffectTransform, false);
}

void MonsterControl::StopGenEffectCoroutine() {
    SetShown(genEffectTransform, false);
    // Stopping before the reveal also leaves out its steps, among them turning auto play and the
    // listener back on.
    genEffectBossCoroutine.Stop();
}

}  // namespace vorlane
