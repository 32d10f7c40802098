/*
 * Emits, ages and removes the particles of a system, and works out where each one is at a given
 * age. A late frame calls Simulate, which ages them, erases the dead, and then adds the births
 * owed by bursts, time and distance. Births go through Emit, which holds the limit and wakes a
 * resting system. Ages and lifetimes lie in arrays beside the particles, so whatever adds or
 * removes a particle must change all three together. Random picks come from the system's own
 * state, seeded from its node's path on the first draw.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/RunState.h"
#include "engine/Time.h"
#include "engine/internal/World.h"

namespace vorlane {
namespace {

/// Keeps a loop of no length from never ending a step.
constexpr float kShortestLoop = 0.01f;

template <class Action>
void VisitTree(const Node& root, Action& action) {
    for (Component* component : root.ComponentsInPlace()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(component)) action(*system);
    }
    for (const Node* child : root.ChildrenInPlace()) VisitTree(*child, action);
}

/// How many systems at each path have begun drawing in this run.
std::unordered_map<std::string, std::uint32_t>& DrawsBegun() {
    static std::unordered_map<std::string, std::uint32_t> begun;
    // Registered once, on first use. Clearing the counts lets a new run give each system the same
    // draws as the run before.
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { begun.clear(); });
    return begun;
}

std::string PathOf(const Node& node) {
    std::string path = node.Name();
    for (Ref<Node> parent = node.Parent(); parent; parent = parent->Parent()) path = parent->Name() + "/" + path;
    return path;
}

/// The first state of a system's draws: from its path and how many systems there began before it, never from what
/// else the run has made, so that building a window or a button does not move the field's effects.
std::uint32_t FirstState(const Node& node) {
    const std::string path = PathOf(node);
    std::uint32_t state = 2166136261U;
    // An FNV-1a hash of the path; unsigned arithmetic wraps by design.
    for (const char letter : path) state = (state ^ static_cast<unsigned char>(letter)) * 16777619U;
    // The first system at a path adds nothing and the next adds one step, so that twins of the
    // same name draw differently. The shifts and products below spread that difference over all
    // the bits.
    state += DrawsBegun()[path]++ * 0x9e3779b9U;
    state ^= state >> 16;
    state *= 0x7feb352dU;
    state ^= state >> 15;
    state *= 0x846ca68bU;
    state ^= state >> 16;
    // Never 0, which would leave the generator stuck and also means that the draws have not begun.
    return state | 1;
}

// 0 degrees is +z and 90 is +x.
Vec3 Compass(float degrees) {
    return {std::sin(degrees * Math::kDegToRad), 0, std::cos(degrees * Math::kDegToRad)};
}

}  // namespace

template <class Action>
void ParticleSystem::Visit(Scope scope, Action action) {
    if (scope == Scope::Alone) return action(*this);
    VisitTree(*node, action);
}

Ref<ParticleRenderer> ParticleSystem::GetRenderer() {
    const Ref<ParticleRenderer> renderer = node->GetOrAdd<ParticleRenderer>();
    // Set on each call, so that a renderer already on the node draws this system too.
    renderer->system = this;
    return renderer;
}

void ParticleSystem::OnCloned() {
    StopAndClear(Scope::Alone);
    onStopped = nullptr;
    stopPending = false;
    resting = false;
    // Makes the clone take a first state from its own path at its first draw, instead of repeating
    // the original's picks.
    randomState = 0;
}

void ParticleSystem::OnEnable() {
    // Enabling puts it in the late frames' walk awake.
    resting = false;
    stopPending = false;
    if (playOnEnable) Play(Scope::Alone);
}

void ParticleSystem::Play(Scope scope) {
    Visit(scope, [](ParticleSystem& system) {
        // The pause is lifted in either case, but only a system that still emits or has particles
        // goes on from where it was; a paused one with nothing left starts afresh.
        const bool resumes = std::exchange(system.paused, false) && system.IsAlive(Scope::Alone);
        if (resumes || system.emitting || !system.IsActiveAndEnabled()) return;
        system.emitting = system.stopPending = true;
        // A delay of 2 starts the clock at -2, and nothing is emitted until it passes 0.
        system.clock = -system.startDelay;
        system.owedByTime = system.owedByDistance = 0;
        // Forgetting the last place keeps a move made while stopped from being paid out as
        // particles along the path.
        system.lastPosition.reset();
        system.Wake();
    });
}

void ParticleSystem::Pause(Scope scope) {
    Visit(scope, [](ParticleSystem& system) { system.paused = true; });
}

void ParticleSystem::Stop(Scope scope) {
    // Lifting the pause lets the remaining particles age and die. `stopPending` stays, so
    // `onStopped` is still called after the last one.
    Visit(scope, [](ParticleSystem& system) { system.emitting = system.paused = false; });
}

void ParticleSystem::StopAndClear(Scope scope) {
    Stop(scope);
    Clear(scope);
}

void ParticleSystem::Clear(Scope scope) {
    Visit(scope, [](ParticleSystem& system) {
        system.particles.clear();
        system.ages.clear();
        system.lifetimes.clear();
    });
}

std::span<const Particle> ParticleSystem::Particles() const {
    // The age inside a stored particle is out of date until this copy; `ages` holds the true one.
    for (std::size_t i = 0; i < particles.size(); ++i) particles[i].age = ages[i];
    return particles;
}

bool ParticleSystem::IsAlive(Scope scope) const {
    bool alive = emitting || !particles.empty();
    auto include = [&](const ParticleSystem& system) { alive = alive || system.IsAlive(Scope::Alone); };
    if (!alive && scope == Scope::WithChildren) VisitTree(*node, include);
    return alive;
}

void ParticleSystem::OnLateFrame() {
    if (!paused) Simulate((unscaledTime ? Time::UnscaledDelta() : Time::Delta()) * simulationSpeed);
    RestIfIdle();
}

void ParticleSystem::RestIfIdle() {
    // A stop not yet reported keeps the system awake, since only Simulate calls `onStopped`.
    if (resting || emitting || stopPending || !particles.empty()) return;
    resting = true;
    World::Get().RestLateFrames(*this, true);
}

void ParticleSystem::Wake() {
    if (!std::exchange(resting, false)) return;
    World::Get().RestLateFrames(*this, false);
}

void ParticleSystem::Simulate(float seconds) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    // Each age is its own sum, a step at a time, in single precision: the step decides the frame a particle dies in.
    // A place past the last particle never reaches its lifetime, whatever it adds up.
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = std::int32_t __attribute__((vector_size(16)));
    const Lanes step = Lanes{} + seconds;
    float* const age = ages.data();
    const float* const lifetime = lifetimes.data();
    const std::size_t count = ages.size();
    Mask died{};
    for (std::size_t i = 0; i < count; i += 4) {
        Lanes four;
        // Copied in and out because the vector's storage need only be aligned for a float, not for
        // four.
        std::memcpy(&four, age + i, sizeof four);
        four += step;
        std::memcpy(age + i, &four, sizeof four);
        Lanes ends;
        std::memcpy(&ends, lifetime + i, sizeof ends);
        died |= four >= ends;
    }
    const bool anyDied = (died[0] | died[1] | died[2] | died[3]) != 0;
    // Done before the births, so the dead make room under `maxParticles` in the same step, and the
    // newborn are not aged by it.
    if (anyDied) EraseTheDead();

    if (emitting) {
        const float length = std::max(duration, kShortestLoop);
        const float end = clock + seconds;
        // Cut to the part of the step inside the loop: from a clock of -0.1, a step of 0.3 emits
        // for 0 to 0.2. During the delay the range is empty.
        EmitBetween(std::max(clock, 0.0f), std::min(end, length));
        if (end > 0 && !(rateOverDistance <= 0)) EmitAlongPath();
        clock = end;
        if (end >= length) {
            // Whole loops that one step passes over would not be seen, and are skipped.
            emitting = loop;
            // With a length of 1, a step of 0.3 from 0.9 has emitted up to 1; the clock becomes
            // 0.2, and a looping system emits for 0 to 0.2 as well.
            clock = std::fmod(end, length);
            if (loop) EmitBetween(0, clock);
        }
    }
    if (stopPending && !IsAlive(Scope::Alone)) {
        stopPending = false;
        // The flag is cleared first so that a callback may call Play and be told of the next stop.
        // The copy keeps the function alive if the callback replaces `onStopped`.
        if (const auto callback = onStopped) callback();
    }
}

void ParticleSystem::EraseTheDead() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        if (ages[i] >= lifetimes[i]) continue;
        if (kept != i) {
            particles[kept] = particles[i];
            ages[kept] = ages[i];
            lifetimes[kept] = lifetimes[i];
        }
        ++kept;
    }
    particles.resize(kept);
    // Rounds up to fours: 5 kept fill 8 places. The last three may hold values of erased
    // particles, and must be reset or they would count as deaths later.
    const std::size_t filled = (kept + 3) / 4 * 4;
    ages.resize(filled);
    lifetimes.resize(filled);
    std::fill(ages.begin() + static_cast<std::ptrdiff_t>(kept), ages.end(), 0.0f);
    std::fill(lifetimes.begin() + static_cast<std::ptrdiff_t>(kept), lifetimes.end(), INFINITY);
}

void ParticleSystem::Append(const Particle& particle) {
    const std::size_t i = particles.size();
    // At a multiple of four there is no filler left to take over, so the arrays grow; otherwise
    // the particle takes the next filler place.
    if (i % 4 == 0) {
        // Four places at once, each pushed: a resize with a value goes through the library's general insertion.
        for (int place = 0; place < 4; ++place) {
            ages.push_back(0.0f);
            lifetimes.push_back(INFINITY);
        }
    }
    particles.push_back(particle);
    // The place has been gathering age as filler, so its age must be written even for a newborn.
    ages[i] = particle.age;
    lifetimes[i] = particle.lifetime;
}

void ParticleSystem::EmitBetween(float from, float to) {
    if (to <= from) return;
    if (!bursts.empty()) EmitBursts(from, to);
    // The cap keeps a long step from owing more than the system can hold.
    owedByTime = std::min(owedByTime + rateOverTime * (to - from), static_cast<float>(maxParticles));
    if (owedByTime >= 1) EmitOwed();
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const Burst& burst : bursts) {
        // The start counts and the end does not, so a burst on the border of two steps fires once.
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    }
}

void ParticleSystem::EmitOwed() {
    while (owedByTime >= 1) {
        // What remains owed tells how long ago the birth was: 2.5 owed at 10 a second gives ages
        // of 0.15 and 0.05, and 0.5 is carried over.
        owedByTime -= 1;
        Particle particle = NewParticle(NextRandom());
        // Born during the step and not at its end, which keeps a stream even at any frame rate.
        particle.age = rateOverTime > 0 ? std::min(owedByTime / rateOverTime, particle.lifetime / 2) : 0;
        Emit(particle);
    }
}

void ParticleSystem::EmitAlongPath() {
    if (rateOverDistance <= 0) return;
    const Vec3 position = node->Position();
    // Points from here to the last place; on the first call after Play it is zero, so nothing is
    // owed yet.
    const Vec3 back = lastPosition.value_or(position) - position;
    lastPosition = position;

    const float due = back.Length() * rateOverDistance;
    owedByDistance = std::min(owedByDistance + due, static_cast<float>(maxParticles));
    while (owedByDistance >= 1) {
        owedByDistance -= 1;
        Particle particle = NewParticle(NextRandom());
        // Spreads the births back along the way travelled: over 2 units at 1 a unit, with nothing
        // owed before, the first lands halfway back and the second at the node. In local space
        // they would move with the node anyway.
        if (worldSpace && due > 0) particle.position += back * std::min(owedByDistance / due, 1.0f);
        Emit(particle);
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i) {
        // Four even births on a full circle take places 0.125 to 0.875, which are headings of
        // -135, -45, 45 and 135.
        Emit(NewParticle(shape.even ? (static_cast<float>(i) + 0.5f) / static_cast<float>(count) : NextRandom()));
    }
}

void ParticleSystem::Emit(const Particle& particle) {
    // The one gate for births. It refuses a lifetime of zero, below zero or NaN, so age over
    // lifetime can be divided elsewhere.
    if (ParticleCount() >= maxParticles || !(particle.lifetime > 0)) return;
    Append(particle);
    Wake();
}

Particle ParticleSystem::NewParticle(float place) {
    using Kind = ParticleShape::Kind;
    const float heading = (place - 0.5f) * shape.arc;
    const Vec3 outward = Compass(heading);
    const float inner = 1 - shape.thickness;
    // The root spreads births evenly over the area, as outer rings hold more of it: at full
    // thickness a draw of 0.25 gives half the radius. A thickness of 0 puts them all on the rim.
    const float share = std::sqrt(Math::Lerp(inner * inner, 1, NextRandom()));

    Vec3 position = outward * (shape.radius * share);
    Vec3 direction = outward;
    if (shape.kind == Kind::Sphere || shape.kind == Kind::Hemisphere) {
        const float height = shape.kind == Kind::Sphere ? NextRandom() * 2 - 1 : NextRandom();
        // The root keeps the direction at length 1: a height of 0.6 leaves 0.8 for the horizontal
        // part.
        direction = outward * std::sqrt(1 - height * height) + Vec3::Up * height;
        position = direction * (shape.radius * share);
    } else if (shape.kind == Kind::Cone) {
        // The lean grows with the distance from the axis: straight up at the centre, the full
        // angle at the rim.
        const float lean = shape.angle * share * Math::kDegToRad;
        direction = outward * std::sin(lean) + Vec3::Up * std::cos(lean);
    } else if (shape.kind == Kind::Edge) {
        position = Vec3::Forward * (shape.radius * (place * 2 - 1));
        direction = Vec3::Up;
    }

    // Braces evaluate their members in order, so the draws come in a fixed order; adding or moving
    // one changes the picks of what follows.
    Particle particle{.position = position + shape.offset,
                      .velocity = direction * startSpeed.At(NextRandom()) + startVelocity,
                      .color = startColor.Evaluate(clock / std::max(duration, kShortestLoop), NextRandom()),
                      .size = startSize.At(NextRandom()),
                      .rotation = startRotation.At(NextRandom()) + (faceOutwards ? heading : 0),
                      .spin = spin.At(NextRandom()),
                      .lifetime = startLifetime.At(NextRandom()),
                      .random = NextRandom()};
    // From here on the particle no longer depends on the node, so place, velocity and size all
    // take its transform once, at birth.
    if (worldSpace) {
        const Mat4& world = node->WorldMatrix();
        particle.position = world.Point(particle.position);
        particle.velocity = world.Vector(particle.velocity);
        particle.size *= world.Column(0).Length();
    }
    return particle;
}

Vec3 ParticleSystem::PositionAt(const Particle& particle, float age) const {
    // With drag the velocity carries a particle no further than 1 / drag seconds' worth: at a drag
    // of 2, half a second of it.
    const float travel = drag > 0 ? (1 - std::exp(-drag * age)) / drag : age;
    Vec3 position = particle.position + particle.velocity * travel + Vec3::Down * (gravity * age * age / 2);
    if (noise > 0) {
        const float phase = particle.random * 100;
        const Vec3 stray(std::sin(age * 3.1f + phase), std::sin(age * 2.3f + phase * 2),
                         std::cos(age * 2.7f + phase * 3));
        // Grows from nothing over the first half second, so that a particle starts exactly where
        // it was born.
        position += stray * (noise * std::min(age * 2, 1.0f));
    }
    return orbit == 0 || worldSpace ? position : Quat::AngleAxis(orbit * age, Vec3::Up) * position;
}

void ParticleSystem::BeginDraws() {
    // Runs at the first draw, so the path is the one the node has then; moving or renaming it
    // later does not disturb the sequence.
    randomState = FirstState(*node);
}

float ParticleSystem::NextRandom() {
    if (randomState == 0) [[unlikely]] {
        BeginDraws();
    }
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never 1.
    return static_cast<float>(randomState >> 8) / (1 << 24);
}

}  // namespace vorlane
