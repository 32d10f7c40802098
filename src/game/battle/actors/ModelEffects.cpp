// The effect instances of a model: made once, lent out, and parked while the model is away from an actor.

#include <algorithm>

#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"

namespace vorlane {
namespace {

/// Hits and missiles overlap, so several of each are made ahead.
constexpr int kOverlappingCopies = 5;

/// The hidden holder of every model's parked effects.
Ref<Node> ParkRoot() {
    static constinit Ref<Node> _parkRoot;
    if (!_parkRoot) {
        _parkRoot = Node::Create("[MonsterFxPark]");
        _parkRoot->SetActive(false);
        // Pooled models outlive the scene.
        _parkRoot->KeepAcrossScenes();
    }
    return _parkRoot;
}

void PutInPool(ObjectControl& actor, Ref<Node> instance) {
    instance->SetActive(false);
    instance->SetParent(actor.EffectPoolTrans, Keep::Local);
    instance->ResetLocalPose();
    if (std::ranges::count(actor.EffectPool, instance) == 0) actor.EffectPool.push_back(instance);
}

void DropDestroyed(std::vector<Ref<Node>>& instances) {
    std::erase_if(instances, [](const Ref<Node>& instance) { return !instance; });
}

}  // namespace

Ref<Node> AniEventListener::EffectTemplate(EFFECT_OBJ slot) const {
    const int index = ToInt(slot);
    return index >= 0 && index < std::ssize(EffectList) ? EffectList[index] : nullptr;
}

void AniEventListener::CreatePool() {
    if (!m_Object || RestoreParked()) return;

    // Made under a hidden holder, so that they do not begin to play.
    const Ref<Node> workshop = ParkRoot();
    for (int index = 0; index < std::ssize(EffectList); ++index) {
        const Ref<Node> original = EffectList[index];
        if (!original) continue;

        const bool overlaps = index == ToInt(EFFECT_OBJ::HIT) || index == ToInt(EFFECT_OBJ::PROJECTILE);
        for (int made = 0; made < (overlaps ? kOverlappingCopies : 1); ++made) {
            const Ref<Node> instance = original->Clone(workshop);
            instance->SetName(original->Name());
            PutInPool(*m_Object, instance);
        }
    }
}

void AniEventListener::AddRunEffect(Ref<Node> instance) {
    if (!BattleState::EffectsOn()) return;
    DropDestroyed(RunEffectList);
    RunEffectList.push_back(instance);
}

void AniEventListener::PushEffect(Ref<Node> instance) {
    std::erase(RunEffectList, instance);
    if (!instance) return;
    if (m_Object) {
        PutInPool(*m_Object, instance);
    } else {
        instance->Destroy();
    }
}

void AniEventListener::PushAll() {
    for (const Ref<Node>& instance : std::exchange(RunEffectList, {})) PushEffect(instance);
    if (!m_Object) return;

    DropDestroyed(m_Object->EffectPool);
    for (const Ref<Node>& instance : m_Object->EffectPool) instance->SetActive(false);
    if (m_Object->CritObject) m_Object->CritObject->SetActive(false);
}

Routine AniEventListener::DestroyEffect(Ref<Node> instance, float time) {
    // The routine may run on another component and outlast this model, which a costume can replace.
    const Ref<ObjectControl> actor = m_Object;
    co_await Seconds(time);

    // A hidden one has been taken back already.
    const Ref<AniEventListener> model = actor ? actor->listener : nullptr;
    if (model && instance && instance->ActiveSelf()) model->PushEffect(instance);
}

void AniEventListener::ParkEffects(Ref<Node> poolHolder) {
    if (!poolHolder) return;
    for (int index = poolHolder->ChildCount() - 1; index >= 0; --index) {
        const Ref<Node> instance = poolHolder->Child(index);
        if (_parked.size() >= PARK_MAX) {
            instance->Destroy();
            continue;
        }
        instance->SetActive(false);
        instance->SetParent(ParkRoot(), Keep::Local);
        _parked.push_back(instance);
    }
}

bool AniEventListener::RestoreParked() {
    if (!m_Object || !m_Object->EffectPoolTrans) return false;

    DropDestroyed(_parked);
    const bool any = !_parked.empty();
    for (const Ref<Node>& instance : _parked) PutInPool(*m_Object, instance);
    _parked.clear();
    return any;
}

void AniEventListener::OnDestroy() {
    for (const Ref<Node>& instance : std::exchange(_parked, {})) Destroy(instance);
}

void AniEventListener::CloneData(Ref<AniEventListener> next) {
    if (!next || next == this) return;
    next->m_Object = PlayerControl::Instance;
    next->isRangeAttacker = isRangeAttacker;
    next->EffectList = EffectList;
    next->RunEffectList = std::exchange(RunEffectList, {});
    next->missiles = std::exchange(missiles, {});
}

}  // namespace vorlane
