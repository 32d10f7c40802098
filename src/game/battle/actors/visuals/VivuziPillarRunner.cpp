/*
 * Plays a drop of pillars as one coroutine. PlayFall ends the drop before, copies the points and
 * starts Fall, which launches the pillars one after another, advances those in the air or on the
 * ground each frame and, at a landing, shows a ring and shakes the camera once. Pillars and rings
 * are cloned when first needed and kept by index, so pillar i, ring i, its routine and point i
 * belong together.
 */
#include "game/battle/actors/visuals/VivuziPillarRunner.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "game/battle/actors/EffectSystems.h"
#include "game/battle/actors/companions/VivuziPillarSkill.h"
#include "game/battle/actors/visuals/VivuziPillarField.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/MonsterManager.h"
#include "game/ui/SetShown.h"

namespace vorlane {
namespace {

constexpr float kLeastScale = 0.1f;
constexpr float kShortestFade = 0.05f;
constexpr Color kRingGold{1, 0.82f, 0.32f};
constexpr float kRingFirstShare = 0.25f;
constexpr float kRingLingers = 1.6f;

void GildRing(ParticleSystem& system) {
    system.playOnEnable = false;
    system.loop = false;
    system.startColor = kRingGold.WithAlpha(system.startColor.color.a);
    // A plain colour over life is left as it is; anything else gives way to a white fade, so that
    // only the gold tints the ring.
    if (system.colorOverLife.mode == ColorSource::Mode::Color) return;
    system.colorOverLife =
        Gradient{{0, Color::White}, {0.5f, Color::White.WithAlpha(0.8f)}, {1, Color::White.WithAlpha(0)}};
}

}  // namespace

void VivuziPillarRunner::PlayFall(std::span<const Vec3> points, float scale, float skyHeight, float peak, float hold,
                                  float fade) {
    if (points.empty() || !Template) return;
    StopAllPillars();
    // Hiding the pillars is not enough: the old routine would go on launching, and it must not run
    // on with its old count once the points are replaced.
    _runFall.Stop();
    CancelParentScale();
    _pts.assign(points.begin(), points.end());
    // The pools are arrays of this size, so points beyond it are dropped.
    _pts.resize(std::min(_pts.size(), kMaxPillars));
    TakeBudget();

    _runFall = Start(Fall({.scale = std::max(scale, kLeastScale),
                           .skyHeight = skyHeight,
                           .peak = std::max(peak, 0.0f),
                           .hold = std::max({hold, peak, 0.0f}),
                           .fade = std::max(fade, kShortestFade)}));
}

void VivuziPillarRunner::StopAllPillars() {
    for (const Ref<FallingPillar>& pillar : _pool) SetShown(pillar, false);
    SetShown(_token, false);
}

void VivuziPillarRunner::CancelParentScale() {
    constexpr float kTiny = 0.0001f;
    // Under a parent at scale 2 the node gets 0.5, so that a pillar's scale holds in world units.
    // The tiny floor prevents a division by zero.
    const Vec3 inherited = Vec3::Max(node->Parent() ? node->Parent()->WorldScale() : Vec3::One, Vec3::One * kTiny);
    node->SetLocalScale({1 / inherited.x, 1 / inherited.y, 1 / inherited.z});
}

/// The drop shows where the damage falls, so it plays even when the budget has no room for it.
void VivuziPillarRunner::TakeBudget() {
    if (!_token) _token = node->AddChild("BudgetToken");
    _token->SetActive(false);
    // The token's active state records the budget's answer; a refusal leaves it off and the drop
    // goes on.
    _token->SetActive(FxBudget::TryPlay(_token));
}

Ref<FallingPillar> VivuziPillarRunner::Get(std::size_t i) {
    Ref<FallingPillar>& pillar = _pool.at(i);
    if (!pillar) {
        pillar = Template->Clone(node)->Add<FallingPillar>();
        pillar->node->SetName("Pillar_" + std::to_string(i));
        pillar->node->SetActive(false);
    }
    return pillar;
}

Routine VivuziPillarRunner::Fall(FallingPillar::Look look) {
    const std::size_t count = _pts.size();
    // Spreads the launches so that the last falls at the end of the window: five pillars start a
    // quarter of it apart. A single one has no gap, which avoids dividing by zero.
    const float stagger = count < 2 ? 0 : VivuziPillarSkill::DROP_WINDOW / static_cast<float>(count - 1);
    const double start = Time::Now();
    std::size_t launched = 0;
    bool hasShaken = false;

    for (bool isRunning = true; isRunning; co_await NextFrame()) {
        // The loop goes on while pillars are still to be launched or one is still active.
        isRunning = launched < count;
        for (std::size_t i = 0; i < count; ++i) {
            const float seconds = static_cast<float>(Time::Now() - start) - static_cast<float>(i) * stagger;
            // Later pillars start later still, so the rest can be skipped.
            if (seconds < 0) break;
            // Launches go in index order, and after a long frame several can happen in one pass.
            if (i == launched) Get(launched++)->Launch(_pts[i], look);
            // An inactive pillar here has finished or was hidden from outside.
            if (!_pool[i] || !_pool[i]->node->ActiveSelf()) continue;

            isRunning = true;
            if (!_pool[i]->Advance(seconds)) continue;
            ShowRing(i, look.scale * VivuziPillarField::SIGIL_SIZE * VivuziPillarField::SIGIL_VIS);
            // The flag is set at the first landing, so later ones leave the camera alone.
            if (!std::exchange(hasShaken, true) && CameraControl::Instance) CameraControl::Instance->PlayQuake();
        }
    }
    SetShown(_token, false);
}

Ref<Node> VivuziPillarRunner::Ring(std::size_t i, Ref<Node> ringTemplate) {
    Ref<Node>& ring = _rings.at(i);
    if (!ring) {
        ring = ringTemplate->Clone(node);
        ring->SetName("VivuziRing_" + std::to_string(i));
        ring->SetActive(false);
        // Done only when the ring is made, since the changes stay with the clone.
        ForEachParticleSystem(*ring, GildRing);
        // A ring is seen, not heard: the spawn that lends it its effect keeps its sound.
        for (const Ref<Voice>& voice : ring->GetAllInChildren<Voice>()) voice->SetEnabled(false);
    }
    return ring;
}

void VivuziPillarRunner::ShowRing(std::size_t i, float diameter) {
    const Ref<Node> ringTemplate = MonsterManager::Instance ? MonsterManager::Instance->spawnImpactEffectObj : nullptr;
    if (!ringTemplate) return;

    const Ref<Node> ring = Ring(i, ringTemplate);
    ring->SetPosition(_pts[i]);
    ring->SetRotation(Quat::Identity);
    ring->SetActive(true);
    ForEachParticleSystem(*ring, [](ParticleSystem& system) {
        system.StopAndClear(ParticleSystem::Scope::Alone);
        system.Play(ParticleSystem::Scope::Alone);
    });
    // The ring may still be playing for the drop before.
    ringRoutines[i].Stop();
    ringRoutines[i] = Start(SpreadRing(ring, diameter));
}

Routine VivuziPillarRunner::SpreadRing(Ref<Node> ring, float diameter) {
    const float fullScale = std::max(diameter / RING_BASE, kLeastScale);
    for (const double start = Time::Now(); Time::Now() - start < RING_SPREAD; co_await NextFrame()) {
        const float left = 1 - static_cast<float>(Time::Now() - start) / RING_SPREAD;
        // The ring opens quickly and then slows: at half its time, 1 - 0.25 = 0.75 of the growth
        // is done, which gives about 0.81 of the full scale.
        ring->SetLocalScale(Lerp(kRingFirstShare * fullScale, fullScale, 1 - left * left));
    }
    ring->SetLocalScale(fullScale);
    // The ring stays at full size while its particles fade, and is then switched off for the next
    // drop.
    co_await Seconds(kRingLingers);
    ring->SetActive(false);
}

}  // namespace vorlane
