/*
 * Moves one pillar through a cast as a small state machine: Falling, Landed, SigilFrozen,
 * Dissolving. Launch resets the pooled object and puts it in the sky; after that its runner calls
 * Advance with the total seconds since launch, not a frame's delta, and the pose follows from that
 * time. Advance reports the landing once and switches the node off when the afterglow is over,
 * which is how the runner learns that the pillar is done. The smoke system is left out of the
 * general preparing and replaying, because StoneDissolve alone drives it.
 */
#include "game/battle/actors/visuals/FallingPillar.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"
#include "base/RunState.h"
#include "game/battle/actors/EffectSystems.h"
#include "game/battle/actors/companions/VivuziPillarSkill.h"
#include "game/battle/actors/monsters/MonsterDissolveEffect.h"

namespace vorlane {
namespace {

constexpr const char* kSmoke = "RimSmoke";
constexpr const char* kSigil = "Sigil";
constexpr const char* kBeam = "Beam";

constexpr float kLeastTilt = 20;
constexpr float kGreatestTilt = 45;
constexpr float kLeastDescent = 0.2f;
/// The share of the stone's length that ends up in the ground.
constexpr float kBuriedShare = 0.25f;
/// Seconds for which a pillar outlasts its stone.
constexpr float kAfterglow = 0.8f;
constexpr float kSlowestSigil = 0.05f;

constexpr float kSmokeRate = 90;
/// How far the stone has dissolved when its smoke ends.
constexpr float kSmokeEnd = 0.8f;

// One stream serves all pillars, and it is handed to RunState once, at the first roll.
float Roll(float min, float max) {
    static RandomStream show;
    [[maybe_unused]] static const bool kept = RunState::Keep(show);
    return show.Range(min, max);
}

/// Null without the shader.
const MaterialPtr& DissolveMaterial() {
    // Built at the first call and then shared by all stones. A missing shader is remembered too,
    // so the lookup is not repeated.
    static const MaterialPtr _dissolveMat = []() -> MaterialPtr {
        const Shader* shader = Shader::Find(MonsterDissolveEffect::kShaderName);
        if (!shader) return nullptr;
        auto material = std::make_shared<Material>(*shader, "Vivuzi_StoneDissolve(런타임)");
        material->SetColor("_BaseColor", {1, 0.86f, 0.52f});
        material->SetColor("_EdgeColor", {2.2f, 1.7f, 0.6f});
        material->SetFloat("_EdgeWidth", 0.12f);
        material->SetFloat("_DissolveScale", 12);
        return material;
    }();
    return _dissolveMat;
}

template <class Visit>
void ForEachSigil(const Node& pillar, const Visit& visit) {
    ForEachParticleSystem(pillar, [&visit](ParticleSystem& system) {
        if (system.node->Name() == kSigil) visit(system);
    });
}

}  // namespace

Vec3 FallingPillar::RandomFlightDir() {
    const float tilt = Roll(kLeastTilt, kGreatestTilt);
    // The tilt sets the slope and the turn about the vertical only the heading, so the downward
    // part is the cosine of the tilt, from about 0.94 at 20 degrees to 0.71 at 45.
    return Quat::Euler(tilt, Roll(0, 360), 0) * Vec3::Down;
}

void FallingPillar::Launch(Vec3 target, const Look& dropLook) {
    look = dropLook;
    point = target;
    direction = RandomFlightDir();
    stage = Stage::Falling;

    // The order matters: the landing effects are switched off before the node is shown, StonePlant
    // needs the new direction, Advance(0) needs the Falling stage to place the pillar at the top,
    // and Replay skips whatever is not yet active.
    PrepPillar(true);
    StonePlant();
    Advance(0);
    node->SetActive(true);
    Replay();
}

bool FallingPillar::Advance(float seconds) {
    bool hasLanded = false;
    if (stage == Stage::Falling) {
        const float fallen = Clamp01(seconds / VivuziPillarSkill::LAND_SEC);
        // The slanted way is longer than the height: 20 up at a tilt of 45 degrees gives about
        // 28.3. The lower bound keeps a nearly level direction from stretching it without limit.
        const float wholeWay = look.skyHeight / std::max(-direction.y, kLeastDescent);
        // The cube makes the fall speed up: halfway through the time, 1 - 0.125 = 0.875 of the way
        // is still left.
        node->SetPosition(point - direction * ((1 - fallen * fallen * fallen) * wholeWay));
        if (fallen < 1) return false;

        // The sigil's nodes must be active before Replay, which passes over inactive ones.
        PrepPillar(false);
        Replay();
        stage = Stage::Landed;
        hasLanded = true;
    }

    // The frame of the landing is already its first on the ground.
    const float age = seconds - VivuziPillarSkill::LAND_SEC;
    // These are separate checks, not alternatives, so that one long frame can go through several
    // stages. With a peak of 0.25 and a hold of 0.6, a landed pillar advanced to age 0.7 freezes,
    // releases and starts to dissolve in the same call.
    if (stage != Stage::Dissolving && age < WOBBLE_SEC) Wobble(age);
    if (stage == Stage::Landed && age >= look.peak) FreezeSigils();
    if (stage == Stage::SigilFrozen && age >= look.hold) ReleaseSigils();
    if (stage == Stage::Dissolving) {
        // The fade must be above zero, which the runner sees to. The quotient goes past 1 during
        // the afterglow, and StoneDissolve copes with that.
        StoneDissolve((age - look.hold) / look.fade);
        if (age >= look.hold + look.fade + kAfterglow) node->SetActive(false);
    }
    return hasLanded;
}

void FallingPillar::PrepPillar(bool falling) {
    node->SetLocalScale(look.scale);
    ForEachParticleSystem(*node, [&](ParticleSystem& system) {
        if (system.node->Name() == kSmoke) {
            system.StopAndClear();
            return;
        }
        // Undoes the slowdown that ReleaseSigils left on a pillar that is used again.
        system.worldSpace = false;
        system.simulationSpeed = 1;
        // The root's system only times the effect, and the stone hangs from it.
        if (system.node != node) system.node->SetActive(!falling && system.node->Name() != kBeam);
    });
}

void FallingPillar::Replay() {
    ForEachParticleSystem(*node, [](ParticleSystem& system) {
        if (!system.node->ActiveInHierarchy() || system.node->Name() == kSmoke) return;
        system.StopAndClear();
        // The loop reaches the child systems by itself, so each is started alone.
        system.Play(ParticleSystem::Scope::Alone);
    });
}

void FallingPillar::StonePlant() {
    constexpr float kNearlyVertical = 0.99f;
    stone = node->Find("Stone");
    if (!stone) return;

    stone->SetActive(true);
    stoneRenderer = stone->Get<MeshRenderer>();
    if (stoneRenderer) {
        // Taken only once: at a later launch the renderer may still wear the dissolving material,
        // which must not be mistaken for the stone's own.
        if (!_stoneMat) _stoneMat = stoneRenderer->SharedMaterial();
        stoneRenderer->SetSharedMaterial(_stoneMat);
        stoneRenderer->overrides.Clear();
    }

    // A look rotation needs an up vector that is not parallel to the direction, hence the other
    // axis for a steep flight.
    const Vec3 up = std::abs(direction.y) > kNearlyVertical ? Vec3::Forward : Vec3::Up;
    stoneRotation = Quat::Look(direction, up) * Quat::Euler(0, 0, Roll(0, 360));
    stone->SetLocalRotation(stoneRotation);

    float setBack = STONE_HEIGHT * (1 - kBuriedShare);
    if (stoneRenderer && stoneRenderer->mesh) {
        const Bounds& bounds = stoneRenderer->mesh->LocalBounds();
        // The stone's z axis points along the flight. A mesh from -1.5 to 1.5 at scale 1 gives 1.5
        // - 0.25 * 3 = 0.75, so its tip ends 0.75 beyond the target, a quarter of its length.
        setBack = (bounds.Max().z - kBuriedShare * bounds.Size().z) * stone->LocalScale().z;
    }
    stone->SetLocalPosition(-direction * setBack);
}

void FallingPillar::Wobble(float age) {
    if (!stone) return;
    // The swing dies away with the square of the time left: halfway, at 0.2 seconds, 9 degrees
    // have become 2.25.
    const float left = 1 - age / WOBBLE_SEC;
    const float swing = WOBBLE_DEG * left * left;
    // Two frequencies out of step, so that the top traces no plain line.
    const Quat shake = Quat::Euler(std::sin(55 * age) * swing, std::cos(43 * age) * 0.6f * swing, 0);
    // Starts from the rest rotation, not the current one, so the shakes do not add up.
    stone->SetLocalRotation(stoneRotation * shake);
}

void FallingPillar::FreezeSigils() {
    // Paused particles stay in view, which holds the sigil at its peak until ReleaseSigils.
    ForEachSigil(*node, [](ParticleSystem& sigil) { sigil.Pause(); });
    stage = Stage::SigilFrozen;
}

/// The rest of their life is slowed down to last as long as the stone.
void FallingPillar::ReleaseSigils() {
    float lifeLeft = kSlowestSigil;
    // The sigils have already played for the peak's length at normal speed, so that much is taken
    // off the longest lifetime.
    ForEachSigil(*node,
                 [&](ParticleSystem& sigil) { lifeLeft = std::max(lifeLeft, sigil.startLifetime.max - look.peak); });
    ForEachSigil(*node, [&](ParticleSystem& sigil) {
        // With 0.3 seconds of life left and a fade of 0.6, they run at half speed. The upper bound
        // means that a short fade does not speed them up.
        sigil.simulationSpeed = Clamp(lifeLeft / look.fade, kSlowestSigil, 1);
        sigil.Play();
    });
    stage = Stage::Dissolving;
}

void FallingPillar::StoneDissolve(float k) {
    if (!stoneRenderer) return;
    if (!DissolveMaterial()) {
        // Without the shader the stone stays whole and vanishes when the fade is over.
        stone->SetActive(k < 1);
        return;
    }
    stoneRenderer->SetSharedMaterial(DissolveMaterial());
    // The progress goes into the renderer's overrides, because the material is shared by stones at
    // different stages.
    stoneRenderer->overrides.SetFloat("_DissolveValue", Clamp01(k));

    const Ref<ParticleSystem> smoke = stone->Find<ParticleSystem>(kSmoke);
    if (!smoke) return;
    // The smoke thins evenly: at k = 0.4 the rate is 45, and from 0.8 on it is zero.
    smoke->rateOverTime = kSmokeRate * Clamp01(1 - k / kSmokeEnd);
    if (k < kSmokeEnd) {
        smoke->Play();
    } else {
        smoke->Stop();
    }
}

}  // namespace vorlane
