// Playing the effects of an actor's pool. AniEventListener fills the pool and takes effects back.

#include <algorithm>

#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/EffectSystems.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/BoneFollowers.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {
namespace {

void ApplyEffectSetting(ParticleSystem& system) {
    if (GameManager::Instance) GameManager::Instance->SetEffectOption(&system);
}

auto Named(std::string_view name) {
    return [name](const Ref<Node>& effect) { return effect && effect->Name() == name; };
}

}  // namespace

float PaceEffect(const Node& effect, float speed) {
    float longest = 0;
    ForEachParticleSystem(effect, [&](ParticleSystem& system) {
        system.simulationSpeed = speed;
        ApplyEffectSetting(system);
        longest = std::max(longest, system.duration);
    });
    return longest;
}

Ref<Node> ObjectControl::GetEffect(std::string_view name, bool pop) {
    if (!listener) return nullptr;
    std::erase_if(EffectPool, [](const Ref<Node>& pooled) { return !pooled; });

    Ref<Node> effect;
    if (const auto pooled = std::ranges::find_if(EffectPool, Named(name)); pooled != EffectPool.end()) {
        effect = *pooled;
        if (pop) EffectPool.erase(pooled);
    } else {
        const auto original = std::ranges::find_if(listener->EffectList, Named(name));
        if (original == listener->EffectList.end()) return nullptr;
        effect = (*original)->Clone(EffectPoolTrans);
        effect->SetName(std::string(name));
        if (!pop) EffectPool.push_back(effect);
    }

    effect->SetRotation(listener->node->Rotation());
    effect->SetPosition(listener->node->Position());
    FxFollowMouth::Ride(*this, effect);
    effect->SetActive(true);
    CostumeElementFx::Tint(this, effect);
    return effect;
}

Ref<Node> ObjectControl::PopEffect(EFFECT_OBJ slot) {
    const Ref<Node> original = listener ? listener->EffectTemplate(slot) : nullptr;
    return original ? GetEffect(original->Name(), true) : nullptr;
}

void ObjectControl::SetEffect(Ref<Node> effect, bool isAttack) {
    if (!effect) {
        Debug::LogError("Prefabs is Null");
        return;
    }
    if (BattleState::IsAsleep()) return;

    effect->SetActive(true);
    const float speed = isAttack ? CurGameSpeed() * AttackSpeed() : CurGameSpeed() / kClipSpeed;
    ForEachParticleSystem(*effect, [speed](ParticleSystem& system) {
        system.Stop(ParticleSystem::Scope::Alone);
        system.simulationSpeed = speed;
        if (BattleState::EffectsOn()) {
            system.Play(ParticleSystem::Scope::Alone);
        } else {
            ApplyEffectSetting(system);
        }
    });
}

Ref<Node> ObjectControl::ShowAttachedEffect(std::string_view name, bool isAttack) {
    const Ref<Node> effect = name.empty() ? nullptr : GetEffect(name, false);
    if (effect) SetEffect(effect, isAttack);
    return effect;
}

void ObjectControl::PlayEffect(Ref<Node> effect) {
    if (!effect || !listener) return;
    const Ref<GameManager> session = GameManager::Instance;
    if (session) effect->SetParent(session->EffectTrans);

    if (BattleState::IsAsleep() || !FxBudget::TryPlay(effect)) {
        listener->PushEffect(effect);
        return;
    }
    FxBudget::ApplyLod(effect);
    const float duration = PaceEffect(*effect, CurGameSpeed() / kClipSpeed);
    listener->RunEffectList.push_back(effect);

    if (node->ActiveInHierarchy()) {
        Start(listener->DestroyEffect(effect, duration));
    } else if (session) {
        session->Start(listener->DestroyEffect(effect, duration));
    }
}

void ObjectControl::PlayEffectAt(Ref<Node> effect, Vec3 position, float scale) {
    PlayEffect(effect);
    // One that was refused is back in the pool, and must stay as it is.
    if (!effect || !effect->ActiveSelf()) return;
    effect->SetLocalScale(scale);
    effect->SetPosition(position);
}

bool ObjectControl::PlaysOnlyBackIntoPool(EFFECT_OBJ slot) {
    // A sleeping battle refuses every effect, which goes back to its actor's pool at once: under the pool's holder,
    // at rest, hidden. Only the instance's place in the pool's list and among the holder's children would move, and
    // the instances of one template are alike. One the pool does not hold would be made, so that takes the whole way.
    if (!BattleState::IsAsleep() || !listener || listener->m_Object != this) return false;
    const Ref<Node> original = listener->EffectTemplate(slot);
    if (!original) return false;
    const auto pooled = std::ranges::find_if(EffectPool, Named(original->Name()));
    if (pooled == EffectPool.end()) return false;
    // Taking it out would have given it its follower, which stays.
    FxFollowMouth::Ride(*this, *pooled);
    return true;
}

void ObjectControl::ApplySkillPropertyTint(Ref<Node> effect, PROPERTY_TYPE property) {
    if (!effect) return;
    const Color tint = GetSkillPropertyColor(property);
    ForEachParticleSystem(*effect, [tint](ParticleSystem& system) { system.startColor = tint; });
}

}  // namespace vorlane
