/*
 * Hands out effect instances and takes them back for reuse. Get pops an idle instance of the
 * template or clones a new one, stamps its PooledFx mark with an expiry time, restarts it and
 * lists it as handed out. Return reverses this: it cleans the instance, hides it under the pool's
 * own node and pushes it on its template's stack. OnFrame calls Return for whatever has outstayed
 * its time, so a caller that forgets an effect does not leak it.
 */
#include "game/battle/field/FxPool.h"

#include <algorithm>
#include <unordered_map>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CostumeElementFx.h"

namespace vorlane {
namespace {

constexpr float kShortestTtl = 1;

// An instance moves between the two: Return takes its mark off handedOut before pushing its node
// on an idle stack.
struct Instances {
    std::unordered_map<Ref<Node>, std::vector<Ref<Node>>> idle;  ///< A stack for each template.
    std::vector<Ref<PooledFx>> handedOut;
};

Instances& All() {
    static Instances instances;
    [[maybe_unused]] static const bool kept = RunState::Keep(instances);
    return instances;
}

Ref<Node> PopIdle(Ref<Node> prefab) {
    std::vector<Ref<Node>>& stack = All().idle[prefab];
    Ref<Node> instance;
    // Idle instances may have been destroyed in the meantime. Such entries are dropped until a
    // live one turns up or the stack is empty.
    while (!instance && !stack.empty()) {
        instance = stack.back();
        stack.pop_back();
    }
    return instance;
}

void ClearTrails(Ref<Node> effect) {
    for (const Ref<TrailRenderer>& trail : effect->GetAllInChildren<TrailRenderer>()) trail->Clear();
}

}  // namespace

void FxPool::EnsureRoot() {
    if (!_inst) _inst = Scene::AddPersistent<FxPool>("[FxPool]");
}

Ref<Node> FxPool::Get(Ref<Node> prefab, float ttl) {
    if (!prefab) return nullptr;
    // A plain clone carries no mark, so it does not expire, and Return destroys it even if the
    // pool is enabled again by then.
    if (!Enabled) {
        ++StatInstantiated;
        return prefab->Clone();
    }
    // The root also runs OnFrame, without which nothing handed out would expire.
    EnsureRoot();

    Ref<Node> effect = PopIdle(prefab);
    ++(effect ? StatReused : StatInstantiated);
    if (!effect) effect = prefab->Clone();

    const Ref<PooledFx> mark = effect->GetOrAdd<PooledFx>();
    mark->prefab = prefab;
    mark->pooled = false;
    // Unscaled time lets effects expire at the same pace in a slowed or paused game. A ttl of 0
    // still gives one second.
    mark->expireAt = Time::Unscaled() + std::max(ttl, kShortestTtl);

    effect->SetParent(nullptr, Keep::Local);
    // The last user may have resized the instance.
    effect->SetLocalScale(prefab->LocalScale());
    effect->SetActive(true);
    ResetForPlay(effect);
    // Must follow ResetForPlay, which enables the renderers and starts the particles and would
    // undo the muting.
    FxBudget::MuteIfIdle(effect);
    All().handedOut.push_back(mark);
    return effect;
}

void FxPool::Return(Ref<Node> effect) {
    if (!effect) return;
    const Ref<PooledFx> mark = effect->Get<PooledFx>();
    if (!Enabled || !mark || !mark->prefab) {
        effect->Destroy();
        return;
    }
    // A second Return stops here. Otherwise the instance would be on the stack twice and could go
    // to two users at once.
    if (std::exchange(mark->pooled, true)) return;

    CostumeElementFx::Untint(effect);
    std::erase(All().handedOut, mark);
    ResetForPool(effect);

    EnsureRoot();
    effect->SetActive(false);
    effect->SetParent(_inst->node, Keep::Local);
    All().idle[mark->prefab].push_back(effect);
    ++StatReturned;
}

void FxPool::ResetForPlay(Ref<Node> effect) {
    ClearTrails(effect);
    for (const Ref<Renderer>& renderer : effect->GetAllInChildren<Renderer>()) renderer->SetEnabled(true);
    for (const Ref<ParticleSystem>& system : effect->GetAllInChildren<ParticleSystem>()) {
        system->StopAndClear(ParticleSystem::Scope::Alone);
        system->Play(ParticleSystem::Scope::Alone);
    }
}

void FxPool::ResetForPool(Ref<Node> effect) {
    ClearTrails(effect);
    for (const Ref<ParticleSystem>& system : effect->GetAllInChildren<ParticleSystem>()) {
        system->StopAndClear(ParticleSystem::Scope::Alone);
    }
    // A routine left over from the last use could otherwise go on acting on the instance during
    // its next one.
    for (const Ref<Component>& component : effect->GetAllInChildren<Component>()) component->StopAllRoutines();
}

void FxPool::OnFrame() {
    std::vector<Ref<PooledFx>>& handedOut = All().handedOut;
    if (handedOut.empty()) return;
    std::erase(handedOut, nullptr);

    const double now = Time::Unscaled();
    // Runs backwards because Return erases the entry from this very list, which shifts only
    // entries already visited.
    for (std::size_t i = handedOut.size(); i-- > 0;) {
        // Taking one back may take others with it.
        if (i >= handedOut.size() || !handedOut[i] || handedOut[i]->expireAt > now) continue;
        ++StatTtlReclaimed;
        Return(handedOut[i]->node);
    }
}

void FxPool::MuteAllActive() {
    std::erase(All().handedOut, nullptr);
    for (const Ref<PooledFx>& mark : All().handedOut) FxBudget::MuteIfIdle(mark->node);
}

void FxPool::ClearPool() {
    // The map is emptied before anything is destroyed. Instances still handed out are untouched,
    // and go onto new stacks when they return.
    for (const auto& [prefab, stack] : std::exchange(All().idle, {})) {
        for (const Ref<Node>& effect : stack) Destroy(effect);
    }
}

int FxPool::ActiveCount() {
    return static_cast<int>(All().handedOut.size());
}

int FxPool::PooledTotal() {
    std::size_t total = 0;
    for (const auto& [prefab, stack] : All().idle) total += stack.size();
    return static_cast<int>(total);
}

std::string FxPool::StatLine() {
    return Format("[FxPool] 생성 {0} / 재사용 {1} / 회수 {2} / TTL강제회수 {3} / 활성 {4} / 풀보유 {5}",
                  StatInstantiated, StatReused, StatReturned, StatTtlReclaimed, ActiveCount(), PooledTotal());
}

void FxPool::ResetStats() {
    StatInstantiated = StatReused = StatReturned = StatTtlReclaimed = 0;
}

}  // namespace vorlane
