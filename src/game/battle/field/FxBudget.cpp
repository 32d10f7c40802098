/*
 * Limits the load of effects in two separate ways. TryPlay keeps a list of admitted effects, drops
 * those no longer active, and refuses a new one when the list is full. ApplyLod lowers the
 * particle counts and trails of a single effect, after an FxLodMemo on its node has noted the
 * original values for a later restore. MuteIfIdle blanks an effect outright while the battle
 * sleeps.
 */
#include "game/battle/field/FxBudget.h"

#include <algorithm>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/field/LowSpecMode.h"

namespace vorlane {
namespace {

/// Admitted, and perhaps still playing.
std::vector<Ref<Node>>& Live() {
    static std::vector<Ref<Node>> live;
    [[maybe_unused]] static const bool kept = RunState::Keep(live);
    return live;
}

// Max can be set to anything, so it is clamped on use: 0 counts as 4, and 500 as 200.
int WantedCap() {
    return Clamp(FxBudget::Max, FxBudget::MIN_CAP, FxBudget::MAX_CAP);
}

}  // namespace

bool FxBudget::TryPlay(Ref<Node> effect) {
    if (!effect) return false;
    Prune();

    // Ultra mode can only lower the cap: 20 becomes 12, while 8 stays 8.
    const int cap = LowSpecMode::UltraOn() ? std::min(WantedCap(), LowSpecMode::ULTRA_MAX_FX) : WantedCap();
    // An effect that is played again before its place was freed must not hold two.
    std::erase(Live(), effect);
    // The effect itself is off the list by now, so with a cap of 20 and 20 live, one of those 20
    // may still be replayed.
    if (Active() >= cap) {
        ++SkippedTotal;
        return false;
    }
    Live().push_back(effect);
    return true;
}

void FxBudget::Prune() {
    // An effect under a hidden parent also gives up its place, even if its own switch is on.
    std::erase_if(Live(), [](const Ref<Node>& effect) { return !effect || !effect->ActiveInHierarchy(); });
}

// Counts as of the last prune, so effects hidden since then are still included.
int FxBudget::Active() {
    return static_cast<int>(Live().size());
}

bool FxBudget::IsIdle() {
    return BattleState::IsAsleep();
}

void FxBudget::MuteIfIdle(Ref<Node> effect) {
    if (!effect || !IsIdle()) return;
    for (const Ref<ParticleSystem>& system : effect->GetAllInChildren<ParticleSystem>()) {
        system->StopAndClear(ParticleSystem::Scope::Alone);
    }
    // The renderers stay off until they are enabled again, as FxPool::ResetForPlay does for a
    // reused effect.
    for (const Ref<Renderer>& renderer : effect->GetAllInChildren<Renderer>()) renderer->SetEnabled(false);
}

void FxBudget::ApplyLod(Ref<Node> effect) {
    if (!effect) return;
    const Ref<FxLodMemo> memo = effect->Get<FxLodMemo>();
    if (!LowSpec) {
        if (memo) memo->Restore();
        return;
    }

    if (memo) {
        // Capturing again here could record reduced values as the originals, so the first record
        // is kept and only marked for restoring.
        memo->MarkApplied();
    } else {
        // Must run before the loops below overwrite the values it records.
        effect->Add<FxLodMemo>()->Capture();
    }
    for (const Ref<ParticleSystem>& system : effect->GetAllInChildren<ParticleSystem>()) {
        system->maxParticles = std::min(system->maxParticles, LowSpecMaxParticles);
        system->trails = false;
    }
    for (const Ref<TrailRenderer>& trail : effect->GetAllInChildren<TrailRenderer>()) trail->SetEnabled(false);
}

void FxBudget::Reset() {
    Live().clear();
    SkippedTotal = 0;
}

std::string FxBudget::StatLine() {
    return Format("[FxBudget] 활성 {0}/{1} / 상한초과 생략 {2} / 저사양 {3}", Active(), WantedCap(), SkippedTotal,
                  LowSpec);
}

void FxLodMemo::Capture() {
    systems.clear();
    trails.clear();
    for (const Ref<ParticleSystem>& system : node->GetAllInChildren<ParticleSystem>()) {
        systems.push_back({system, system->maxParticles, system->trails});
    }
    for (const Ref<TrailRenderer>& trail : node->GetAllInChildren<TrailRenderer>()) {
        trails.push_back({trail, trail->Enabled()});
    }
    _dirty = true;
}

void FxLodMemo::Restore() {
    // Restores once for each reduction, so that later calls do not overwrite changes made to the
    // effect in the meantime.
    if (!std::exchange(_dirty, false)) return;
    for (const SystemDetail& detail : systems) {
        if (!detail.system) continue;
        detail.system->maxParticles = detail.maxParticles;
        detail.system->trails = detail.trails;
    }
    for (const TrailDetail& detail : trails) {
        if (detail.trail) detail.trail->SetEnabled(detail.enabled);
    }
}

}  // namespace vorlane
