#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace vorlane {

class ParticleSystem;

/// A number drawn evenly between two ends.
struct FloatRange {
    constexpr FloatRange(float both = 0) : min(both), max(both) {}
    constexpr FloatRange(float low, float high) : min(low), max(high) {}

    constexpr float At(float fraction) const { return min + (max - min) * fraction; }

    float min;
    float max;
};

/// Where particles are born and which way they leave, in the space of the system's node.
struct ParticleShape {
    enum class Kind {
        Sphere,      ///< Outwards in all directions.
        Hemisphere,  ///< Outwards and up.
        Circle,      ///< In the ground plane, outwards.
        Cone,        ///< From a circle in the ground plane, upwards within `angle`.
        Edge,        ///< Along z from -radius to radius, upwards.
    };

    Kind kind = Kind::Sphere;
    Vec3 offset;
    float radius = 0;
    /// The share of the radius, from the rim inwards, in which particles are born.
    float thickness = 1;
    /// Degrees of a circle or cone that are used, centred on +z.
    float arc = 360;
    /// Degrees between a cone's side and its axis.
    float angle = 25;
    /// Spaces each burst evenly around the arc or along the edge.
    bool even = false;
};

/// One particle as it was born. Its motion is a function of its age, worked out only when it is drawn.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size = 1;
    /// Degrees, and degrees a second.
    float rotation = 0;
    float spin = 0;
    float lifetime = 1;
    float age = 0;
    /// Its own pick, 0..1, for whatever varies between particles after birth.
    float random = 0;
};

/// Draws the particles of the system on its node. Systems that share a material share a draw call.
class ParticleRenderer : public Renderer {
public:
    enum class Mode {
        Billboard,  ///< Faces the camera.
        Upright,    ///< Stands upright and turns to the camera.
        Flat,       ///< Lies in the ground plane, the picture's top towards +z.
        Stretched,  ///< Points its top along its motion.
        Mesh,       ///< A copy of `mesh`, turned about y.
    };

    Mode mode = Mode::Billboard;
    /// The part of the texture that each particle shows.
    Rect uv{0, 0, 1, 1};
    MeshPtr mesh;
    /// Multiplies the size along each of a particle's own axes.
    Vec3 aspect = Vec3::One;
    /// Shifts a picture along its own axes, in sizes: (0, 0.5) stands it on its position.
    Vec2 pivot;
    /// Draws a billboard this many sizes nearer to the camera, looking the same, so that the ground does not cut it.
    float pull = 0;
    /// Seconds of motion by which a stretched particle is lengthened.
    float stretch = 0.05f;
    /// Where set, a picture is drawn as this convex part of itself (`SeenOutline`), points from 0 to 1 across `uv`
    /// going round as a quad's corners do, and not as a whole quad: its clear corners then cost nothing to draw.
    std::vector<Vec2> outline;
    /// Below 1, only the particles whose own random value is under it are drawn: where many faint ones add up, a share
    /// of them with a picture as much brighter gives the same light for that share of the pixels.
    float drawnShare = 1;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) const override;
    bool HasContent() const override;

private:
    friend class ParticleSystem;
    struct Pose;

    Pose PoseOf(const Particle& particle, const Mat4& toWorld) const;
    void SubmitPicture(RenderQueue& queue, const Pose& pose, Quat orientation) const;
    void SubmitMesh(RenderQueue& queue, const Pose& pose, Quat orientation) const;
    void SubmitTrail(RenderQueue& queue, const Pose& pose, Vec3 tail) const;

    Ref<ParticleSystem> system;
};

/// Emits and ages particles, with or without a graphics device. Every field can be changed while it plays, and all
/// lengths scale with the node. Deactivating it stops and clears it.
class ParticleSystem : public Component {
public:
    struct Burst {
        float time = 0;
        int count = 1;
    };
    /// Whether an operation also reaches the systems below this one's node.
    enum class Scope { WithChildren, Alone };

    // ---- The system ----

    /// Seconds of emission, or of one loop.
    float duration = 1;
    float startDelay = 0;
    bool loop = false;
    bool playOnEnable = true;
    float simulationSpeed = 1;
    bool unscaledTime = false;
    /// Particles stay where they were born instead of moving with the node.
    bool worldSpace = false;
    int maxParticles = 100;
    /// Called when emission has ended and the last particle is gone. Clones do not inherit it.
    std::function<void()> onStopped;

    // ---- Birth ----

    float rateOverTime = 0;
    float rateOverDistance = 0;
    std::vector<Burst> bursts;
    ParticleShape shape;
    FloatRange startLifetime = 1;
    FloatRange startSpeed = 0;
    FloatRange startSize = 1;
    FloatRange startRotation = 0;
    /// Adds the compass direction in which a particle leaves the shape to its rotation.
    bool faceOutwards = false;
    FloatRange spin = 0;
    ColorSource startColor;
    /// Added to the velocity that the shape gives.
    Vec3 startVelocity;

    // ---- Life ----

    /// Downward acceleration, in units a second squared.
    float gravity = 0;
    /// The rate at which the starting velocity dies away, per second.
    float drag = 0;
    /// Degrees a second about the node's y axis; only in local space.
    float orbit = 0;
    /// How far particles stray from their path.
    float noise = 0;
    ScaleRamp sizeOverLife;
    /// Scales a particle's y axis further.
    ScaleRamp heightOverLife;
    ColorSource colorOverLife;
    /// Draws a streak behind each particle, as long as its last `trailTime` seconds of motion.
    bool trails = false;
    float trailTime = 0.12f;

    /// Made on first use.
    Ref<ParticleRenderer> GetRenderer();

    /// Starts from the beginning, or goes on after Pause. A system that is still emitting is left alone.
    void Play(Scope scope = Scope::WithChildren);
    void Pause(Scope scope = Scope::WithChildren);
    /// Ends the emission and lets the particles live on.
    void Stop(Scope scope = Scope::WithChildren);
    void StopAndClear(Scope scope = Scope::WithChildren);
    /// Removes the particles; emission goes on.
    void Clear(Scope scope = Scope::WithChildren);
    /// Whether it still emits or has particles.
    bool IsAlive(Scope scope = Scope::WithChildren) const;
    bool IsPlaying() const { return !paused && IsAlive(Scope::Alone); }

    /// Adds particles from the shape, or one as given (in world space if `worldSpace`), up to `maxParticles`.
    void Emit(int count);
    void Emit(const Particle& particle);
    /// Moves this system alone on by that many of its own seconds.
    void Simulate(float seconds);

    int ParticleCount() const { return static_cast<int>(particles.size()); }
    /// The living particles, each with its age as it is now.
    std::span<const Particle> Particles() const;
    /// Where a particle is at that age, in the space it was born in.
    Vec3 PositionAt(const Particle& particle, float age) const;

private:
    void OnCloned() override;
    void OnCreate() override { GetRenderer(); }
    void OnEnable() override;
    void OnDisable() override { StopAndClear(Scope::Alone); }
    void OnLateFrame() override;
    /// After everything that may move the node.
    int LatePriority() const override { return 1000; }

    template <class Action>
    void Visit(Scope scope, Action action);
    /// The births of the bursts and of the rate over time between two moments of the loop: the rare work, the births,
    /// lies apart, so that a frame that owes no particle asks only what it owes.
    void EmitBetween(float from, float to);
    [[gnu::noinline]] void EmitBursts(float from, float to);
    [[gnu::noinline]] void EmitOwed();
    void EmitAlongPath();
    /// `place` is where on the arc or edge, in 0..1.
    Particle NewParticle(float place);
    float NextRandom();
    /// The first state of the draws, from the system's path: apart from the draws, which it would keep from inlining.
    [[gnu::noinline]] void BeginDraws();
    /// With nothing to emit, no particles and no stop to report, a late frame changes nothing: such a system rests
    /// until it is played or given a particle, and its frames pass it by.
    void RestIfIdle();
    void Wake();

    void Append(const Particle& particle);
    /// Removes the particles that have reached their lifetimes, keeping the others in their order.
    [[gnu::noinline]] void EraseTheDead();

    /// The particles as they were born. Their ages and lifetimes lie apart in the particles' order, filled out to a
    /// whole number of fours, so that a step ages four at a time; a place past the last particle holds an age of 0 and
    /// a lifetime that never ends. `Particles()` copies the ages into the particles.
    mutable std::vector<Particle> particles;
    std::vector<float> ages;
    std::vector<float> lifetimes;
    /// Seconds into the loop; negative during the delay.
    float clock = 0;
    /// The parts of a particle that the two rates have not yet emitted.
    float owedByTime = 0;
    float owedByDistance = 0;
    std::optional<Vec3> lastPosition;
    bool emitting = false;
    bool paused = false;
    bool stopPending = false;
    bool resting = false;
    /// Apart from the game's random numbers, so that effects never change what happens.
    std::uint32_t randomState = 0;
};

}  // namespace vorlane
