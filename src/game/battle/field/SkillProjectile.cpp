/*
 * Carries out a skill's damage on the field. Set arms a node as a projectile or a ticking field,
 * and OnFrame then drives it, through Fly to a pierce, an explosion or a plain impact, or through
 * TickField until its life runs out. ReturnToPool ends a pooled use: it drops the actors and the
 * skill and gives back the node and its effects. A hit can bring that about in the middle of a
 * call, and nodes are used again, so _gen tells one use from the next. SkillSummon is a simpler
 * field, whose node is destroyed instead.
 */
#include "game/battle/field/SkillProjectile.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/WaitCache.h"

namespace vorlane {
namespace {

/// A projectile this close to its target's body has arrived.
constexpr float kArrivalReach = 0.2F;
constexpr float kFlightHeight = 1;
/// A frame's step is the time in flight divided by this, so a projectile gathers speed.
constexpr float kFlightInertia = 5;
constexpr float kLeastImpactSeconds = 1.5F;
constexpr float kShortLinger = 0.1F;

float GameSpeed() {
    return GameManager::Instance->GameSpeed();
}

/// One second of frames, on a clock that runs at the game's speed.
float TickInterval() {
    return Time::Scale() * GameSpeed();
}

bool HasLeftParty(Ref<ObjectControl> host) {
    return (host->ObjectType == OBJ_TYPE::MERCENARY && !AccountManager::Instance()->Mercenary) ||
           (host->ObjectType == OBJ_TYPE::PET && !AccountManager::Instance()->Pet);
}

/// Visits the monsters that can be hit. A visit may kill, and so change the list.
template <class Visit>
void ForEachMonster(Visit visit) {
    const MonsterManager::Monsters& list = MonsterManager::Instance->MonsterList;
    for (std::size_t i = 0; i < list.size();) {
        const Ref<MonsterControl> monster = list[i];
        // The list also holds those whose entrance is still to come.
        if (monster && monster->IsReadyBattle()) visit(monster);
        // i moves on only if the visited monster still stands at i. With A, B and C in the list
        // and B killed at 1, C slides down to 1 and is visited next, where a plain ++i would pass
        // it over.
        if (i < list.size() && list[i] == monster) ++i;
    }
}

void Attach(Ref<Node> effect, Ref<Node> parent) {
    effect->SetParent(parent, Keep::Local);
    effect->SetLocalPose(Vec3::Zero, Quat::Identity, effect->LocalScale());
}

}  // namespace

void SkillProjectile::Set(Ref<ObjectControl> caster, Ref<ObjectControl> victim, Ref<Node> trail, Ref<Node> impact,
                          const Tables::Skill* row) {
    skill = row;
    host = caster;
    target = victim;
    trailEffect = trail;
    targetEffect = impact;
    isPiercing = false;
    isMoveSkill = static_cast<bool>(trail);
    summonTime = 0;
    time = 0;
    // TickField asks for more than a full interval, so at a steady speed this start makes the
    // first tick fall in the second frame instead of about a second later.
    tickTime = TickInterval();
    destroyTime = kLeastImpactSeconds;
    monsters.clear();
    // A new number and no routines: a wait left over from the last use can no longer return the
    // node in this one.
    ++_gen;
    StopAllRoutines();

    if (trailEffect) Attach(trailEffect, node);
    if (targetEffect) AttachTargetEffect();

    if (isMoveSkill) {
        targetPos = target->node->Position() + Vec3::Up;
        node->SetPosition(node->Position().WithY(kFlightHeight));
    } else {
        node->SetPosition(target->node->Position().Flat());
        node->SetRotation(Quat::Identity);
    }
    isOn = true;
}

void SkillProjectile::AttachTargetEffect() {
    constexpr float kLeastGameSpeed = 0.01F;
    Attach(targetEffect, node);
    for (const Ref<ParticleSystem>& system : targetEffect->GetAllInChildren<ParticleSystem>()) {
        system->simulationSpeed = GameSpeed();
        // The longest of the effect's systems sets the time, but never less than the constant:
        // durations of 1 and 2.4 give 2.4, and 1 alone gives 1.5.
        destroyTime = std::max(destroyTime, system->duration);
        GameManager::Instance->SetEffectOption(system);
    }
    // A projectile's impact is a single burst, which must wait for the arrival.
    if (isMoveSkill || !BattleState::EffectsOn()) targetEffect->SetActive(false);

    const auto fieldSeconds = static_cast<float>(skill->FieldTick);
    // Counted down at the game's speed, so it is multiplied by that first: 5 seconds at speed 2
    // give 10, used up at 2 a second. Below 1 the field lasts as long as its effect, which is why
    // destroyTime must be settled by now.
    summonTime = fieldSeconds >= 1 ? std::max(GameSpeed(), kLeastGameSpeed) * fieldSeconds : destroyTime;
}

void SkillProjectile::OnFrame() {
    if (!isOn) return;
    if (!host || !target || HasLeftParty(host)) {
        ReturnToPool();
        return;
    }

    const float delta = Time::Delta() * GameSpeed();
    if (isMoveSkill) {
        Fly(delta);
    } else {
        TickField(delta);
    }
}

void SkillProjectile::Fly(float delta) {
    const auto type = static_cast<SKILL_TYPE>(skill->SkillType);
    // An exploding shot follows its target to the end, and a piercing one only until it has gone
    // through, as its extended end point would be overwritten otherwise. The other types keep the
    // point that Set took.
    if (type == SKILL_TYPE::SHOOT_Exp || (type == SKILL_TYPE::SHOOT_Pier && !isPiercing)) {
        targetPos = target->node->Position() + Vec3::Up;
    }
    // Taken before the move: once the node is at targetPos there is no direction left, and Pierce
    // needs one to fly on.
    nomal = (targetPos - node->Position()).Normalized().Flat();
    time += delta;
    // The step is for a whole frame: half a second into the flight it is 0.5 / 5 = 0.1 units.
    node->SetPosition(Vec3::MoveTowards(node->Position(), targetPos, time / kFlightInertia));
    node->LookAt(targetPos);

    if (type == SKILL_TYPE::SHOOT_Pier) {
        Pierce();
    } else if (ReachTo(target) > kArrivalReach) {
        return;
    } else if (type == SKILL_TYPE::SHOOT_Exp) {
        Explode();
    } else {
        ShowTargetEffect();
        DestroyThis(kShortLinger);
    }
}

void SkillProjectile::Pierce() {
    if (isPiercing) {
        if (Vec3::Near(node->Position(), targetPos)) Finish();
    } else if (ReachTo(target) <= kArrivalReach) {
        isPiercing = true;
        // Moves the end point on past the target by the skill's width; from here on only reaching
        // that point ends the flight.
        targetPos += nomal * static_cast<float>(skill->SkillWidth);
    }
    // Runs after Finish as well, which leaves host and skill in place, so the end point gets a
    // last sweep.
    if (!HitDestructible(0)) HitMonsters(Repeat::Spare);
}

void SkillProjectile::Explode() {
    if (!HitDestructible(0)) HitMonsters(Repeat::Hit);
    Finish();
}

void SkillProjectile::TickField(float delta) {
    summonTime -= delta;
    if (summonTime > 0) {
        if (tickTime > TickInterval()) {
            const bool harmless = skill->SkillType == ToInt(SKILL_TYPE::BUFF);
            if (!HitDestructible(kArrivalReach) && !harmless) HitMonsters(Repeat::Hit);
            ShowTargetEffect();
            tickTime = 0;
        }
        tickTime += delta;
    } else if (summonTime < -TickInterval()) {
        ReturnToPool();
    }
}

float SkillProjectile::ReachTo(Ref<ObjectControl> actor) const {
    return target->GetTargetDistanceToUp(node->Position(), actor);
}

bool SkillProjectile::HitDestructible(float extraRadius) {
    if (GameManager::Instance->CurrentGameMode != GAME_MODE::PIECE || !host->IsAlly()) return false;
    const Ref<ObjectControl> box = MonsterManager::Instance->DestroyObjectControl;
    if (ReachTo(box) <= static_cast<float>(skill->SkillRadius) + extraRadius) box->SetSkillDamage(host, skill->key);
    return true;
}

void SkillProjectile::HitMonsters(Repeat repeat) {
    if (host->IsMonsterOrGoblin()) return;

    // ReturnToPool clears skill, host and target, so each visit compares this number before it
    // reads them. Visits that find it changed do nothing.
    const int use = _gen;
    ForEachMonster([&](const Ref<MonsterControl>& monster) {
        // A kill can end the battle, and this projectile with it.
        if (_gen != use || ReachTo(monster) > static_cast<float>(skill->SkillRadius)) return;
        if (repeat == Repeat::Spare && std::ranges::find(monsters, monster) != monsters.end()) return;

        const std::size_t before = MonsterManager::Instance->MonsterList.size();
        monster->SetSkillDamage(host, skill->key);
        // One that this hit killed has left the field: should it come back in a later wave, it is a new monster.
        if (repeat == Repeat::Spare && _gen == use && MonsterManager::Instance->MonsterList.size() == before) {
            monsters.push_back(monster);
        }
    });
}

void SkillProjectile::Finish() {
    if (trailEffect) trailEffect->SetActive(false);
    ShowTargetEffect();
    DestroyThis(destroyTime);
    isOn = false;
}

void SkillProjectile::ShowTargetEffect() const {
    if (targetEffect) targetEffect->SetActive(BattleState::EffectsOn());
}

void SkillProjectile::DestroyThis(float seconds) {
    Start(ReturnAfter(seconds));
}

Routine SkillProjectile::ReturnAfter(float seconds) {
    const int use = _gen;
    co_await WaitCache::Get(seconds);
    if (_gen == use) ReturnToPool();
}

void SkillProjectile::ReturnToPool() {
    isOn = false;
    ++_gen;
    StopAllRoutines();
    monsters.clear();
    host = nullptr;
    target = nullptr;
    skill = nullptr;
    for (const Ref<Node>& effect : {std::exchange(trailEffect, nullptr), std::exchange(targetEffect, nullptr)}) {
        // One that has outlived its time is back in the pool, or with somebody else, by now.
        if (effect && effect->Parent() == node) FxPool::Return(effect);
    }
    FxPool::Return(node);
}

void SkillSummon::Set(Ref<ObjectControl> caster, Ref<ObjectControl> victim, Ref<Node> fieldEffect,
                      const Tables::Skill* row) {
    host = caster;
    target = victim;
    effect = fieldEffect;
    skill = row;
    time = 0;
    isOn = true;
    node->SetPosition(target->node->Position());
    for (const Ref<ParticleSystem>& system : effect->GetAllInChildren<ParticleSystem>()) {
        system->simulationSpeed = GameSpeed();
        time = std::max(time, system->duration);
    }
    DestroyThis(time + kShortLinger);
}

void SkillSummon::OnFrame() {
    if (!isOn) return;
    if (!host || HasLeftParty(host)) {
        isOn = false;
        node->Destroy();
        return;
    }

    const float delta = Time::Delta() * GameSpeed();
    time -= delta;
    if (time <= 0) return;
    // tickTime begins at 0, so unlike a projectile's field this one does not hit at once. A life
    // of 3 gives two rounds, shortly after 1 and after 2, since nothing is dealt once time has run
    // out.
    if (tickTime > 1) {
        ForEachMonster([&](const Ref<MonsterControl>& monster) {
            if (monster->GetTargetDistanceToUp(node->Position(), monster) <= static_cast<float>(skill->SkillRadius)) {
                monster->SetSkillDamage(host, skill->key);
            }
        });
        tickTime = 0;
    }
    tickTime += delta;
}

}  // namespace vorlane
