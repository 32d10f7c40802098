// The normal attacks of ranged attackers, from launch to impact.

#include <algorithm>

#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/EffectSystems.h"
#include "game/battle/actors/companions/MercSpearAoe.h"
#include "game/battle/actors/visuals/ProjectileOrigin.h"

namespace vorlane {
namespace {

constexpr float kLongestStep = 3;
constexpr float kStrikeDistance = 0.1f;

/// Puts an effect on the field, free of its actor. Gives its duration.
float PlaceOnField(Node& effect, Vec3 position, Quat rotation) {
    effect.SetParent(GameManager::Instance->EffectTrans, Keep::Local);
    effect.SetLocalScale(1);
    effect.SetRotation(rotation);
    effect.SetPosition(position);
    return PaceEffect(effect, GameManager::Instance->m_gameSpeed / ObjectControl::kClipSpeed);
}

}  // namespace

void AniEventListener::LaunchMissile() {
    const Ref<Node> body = GameManager::Instance ? m_Object->PopEffect(EFFECT_OBJ::PROJECTILE) : nullptr;
    if (!body) return;
    const float duration = PlaceOnField(*body, m_Object->node->Position(), node->Rotation());
    if (!isRangeAttacker) {
        ReturnAfter(body, duration);
        return;
    }

    const Ref<ObjectControl> target = m_Object->m_TargetObject;
    const Vec3 targetPos = target->node->Position();
    missiles.push_back({.body = body, .target = target, .targetPos = targetPos});
    body->SetPosition(node->Position() + Vec3::Up);
    ProjectileOrigin::Apply(this, body);
    body->LookAt(targetPos);
}

void AniEventListener::OnFixedStep() {
    if (missiles.empty() || !GameManager::Instance || BattleState::IsOver()) return;

    // A strike can end the stage, and with that empty the list.
    for (std::size_t index = 0; index < missiles.size();) {
        Missile& missile = missiles[index];
        if (missile.body && !FlyMissile(missile, GameManager::Instance->m_gameSpeed)) {
            ++index;
            continue;
        }
        const Missile arrived = missile;
        missiles.erase(missiles.begin() + static_cast<std::ptrdiff_t>(index));
        if (arrived.body) Strike(arrived);
    }
}

bool AniEventListener::FlyMissile(Missile& missile, float gameSpeed) {
    const Ref<ObjectControl> target = missile.target;
    missile.stepLength = std::min(missile.stepLength + Time::Delta() * gameSpeed, kLongestStep);
    if (target && target->IsReadyBattle()) missile.targetPos = target->node->Position();

    const Vec3 aim = missile.targetPos + Vec3::Up;
    const Vec3 position = Vec3::MoveTowards(missile.body->Position(), aim, missile.stepLength);
    missile.body->SetPosition(position);
    missile.body->LookAt(aim);

    // A monster that has gone back to its pool, or is gone altogether, is no longer where the missile is
    // flying: the missile ends at the point it was flying to.
    if (position == aim) return true;
    return target && target->GetTargetDistanceToUp(position, target) <= kStrikeDistance;
}

void AniEventListener::Strike(const Missile& missile) {
    const Vec3 at = missile.body->Position();
    PushEffect(missile.body);
    if (!m_Object) return;
    if (missile.target && missile.target->IsReadyBattle()) LandShot(missile.target, at);
    if (BattleState::EffectsOn()) ShowMissileHit(at);
}

void AniEventListener::LandShot(Ref<ObjectControl> target, Vec3 at) {
    target->SetDamage(m_Object);
    MercSpearAoe::OnImpact(m_Object, target, at);
}

void AniEventListener::ShowMissileHit(Vec3 at) {
    // The hit may have ended the battle and hidden this model, which could then not take the effect back.
    const Ref<Node> burst = node->ActiveInHierarchy() ? m_Object->PopEffect(EFFECT_OBJ::HIT) : nullptr;
    if (burst) ReturnAfter(burst, PlaceOnField(*burst, at - Vec3::Up, node->Rotation()));
}

void AniEventListener::ReturnAfter(Ref<Node> instance, float seconds) {
    RunEffectList.push_back(instance);
    Start(DestroyEffect(instance, seconds));
}

void AniEventListener::RemoveProjectile() {
    for (const Missile& missile : std::exchange(missiles, {})) PushEffect(missile.body);
}

}  // namespace vorlane
