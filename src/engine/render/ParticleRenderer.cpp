/*
 * Turns the living particles of one system into quads, polygons, mesh copies and trail triangles
 * in a render queue. Submit works out a Pose for each particle, in world space, from its birth
 * values and its age, then passes it on to be drawn by mode, after its trail if it has one. No
 * state is kept between frames: places come from the system's PositionAt, sizes and colours from
 * its ramps. ParticleSystem::GetRenderer sets the system, and without one there is no content.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

namespace vorlane {

/// A particle at this moment, in world space.
struct ParticleRenderer::Pose {
    Vec3 position;
    /// Only worked out for stretched particles.
    Vec3 velocity;
    Vec3 size;
    float rotation;
    Color color;
};

namespace {

const Mat4& SpaceOf(const ParticleSystem& system) {
    return system.worldSpace ? Mat4::Identity : system.node->WorldMatrix();
}

}  // namespace

bool ParticleRenderer::HasContent() const {
    return system && system->ParticleCount() > 0;
}

Bounds ParticleRenderer::WorldBounds() const {
    if (!HasContent()) return {node->Position(), {}};

    // Starting at 1 keeps room for the birth size: keys of 0.2 and 0.5 give 1, keys of 0.5 and 3
    // give 3.
    float growth = 1;
    for (const auto& key : system->sizeOverLife.keys) growth = std::max(growth, key.value);
    // The farthest that a corner of the mesh's box can lie from its origin, so it holds however a
    // copy is turned: centre (1, 0, 0) with extents (2, 4, 0) gives (3, 4, 0), a reach of 5.
    const float meshReach = mesh ? (mesh->LocalBounds().center.Abs() + mesh->LocalBounds().extents).Length() : 1;
    const float reach = growth * meshReach * std::max({aspect.x, aspect.y, aspect.z});

    // Starting from a particle and not from an empty box keeps the origin out of the bounds.
    const Particle& first = system->Particles().front();
    Bounds bounds{system->PositionAt(first, first.age), {}};
    for (const Particle& particle : system->Particles()) {
        bounds.Include(Bounds{system->PositionAt(particle, particle.age), Vec3::One * (particle.size * reach)});
    }
    return bounds.Transformed(SpaceOf(*system));
}

void ParticleRenderer::Submit(RenderQueue& queue) const {
    if (!queue.BeginShapes(*this)) return;
    const Mat4& toWorld = SpaceOf(*system);
    const Quat orientation = system->worldSpace ? Quat::Identity : node->Rotation();
    for (const Particle& particle : system->Particles()) {
        // A particle keeps its pick for life, so the same ones stay hidden from frame to frame
        // instead of flickering.
        if (particle.random >= drawnShare) continue;
        const Pose pose = PoseOf(particle, toWorld);
        if (pose.color.a < 0.01f || pose.size.x <= 0) continue;
        if (system->trails) {
            // A particle younger than the trail time has its trail begin where it was born.
            const float earlier = std::max(particle.age - system->trailTime, 0.0f);
            SubmitTrail(queue, pose, toWorld.Point(system->PositionAt(particle, earlier)));
        }
        if (mode == Mode::Mesh) {
            SubmitMesh(queue, pose, orientation);
        } else {
            SubmitPicture(queue, pose, orientation);
        }
    }
}

ParticleRenderer::Pose ParticleRenderer::PoseOf(const Particle& particle, const Mat4& toWorld) const {
    const float life = particle.age / particle.lifetime;
    const Vec3 position = system->PositionAt(particle, particle.age);
    // The length of the x column stands for the node's scale. In world space the matrix is the
    // identity and adds nothing, as NewParticle has already scaled the size.
    Pose pose{.position = toWorld.Point(position),
              .size = aspect * (particle.size * system->sizeOverLife.Evaluate(life) * toWorld.Column(0).Length()),
              .rotation = particle.rotation + particle.spin * particle.age,
              .color = particle.color * system->colorOverLife.Evaluate(life, particle.random)};
    pose.size.y *= system->heightOverLife.Evaluate(life);
    if (mode == Mode::Stretched) {
        constexpr float kMoment = 0.01f;
        // Measured between two places a moment apart, so that gravity, drag, noise and orbit
        // count, which the velocity at birth leaves out.
        pose.velocity = toWorld.Vector(system->PositionAt(particle, particle.age + kMoment) - position) / kMoment;
    }
    return pose;
}

void ParticleRenderer::SubmitPicture(RenderQueue& queue, const Pose& pose, Quat orientation) const {
    Vec3 right = queue.CameraRotation() * Vec3::Right;
    Vec3 up = queue.CameraRotation() * Vec3::Up;
    float height = pose.size.y;
    if (mode == Mode::Upright) {
        up = Vec3::Up;
    } else if (mode == Mode::Flat) {
        right = orientation * Vec3::Right;
        up = orientation * Vec3::Forward;
    } else if (mode == Mode::Stretched && pose.velocity.SqrLength() > 1e-6f) {
        const Vec3 sight = (pose.position - queue.CameraPosition()).Normalized();
        // Only motion across the view lengthens the picture: one flying straight at the camera
        // keeps its height, while 10 units a second seen sideways add 0.5 at a stretch of 0.05.
        const Vec3 seen = Vec3::ProjectOnPlane(pose.velocity, sight);
        up = seen.Normalized();
        right = Vec3::Cross(up, sight);
        height += seen.Length() * stretch;
    }

    // Clockwise as seen, which for a flat picture is a positive turn about y.
    const float sine = std::sin(pose.rotation * Math::kDegToRad);
    const float cosine = std::cos(pose.rotation * Math::kDegToRad);
    const Vec3 across = (right * cosine - up * sine) * pose.size.x;
    const Vec3 along = (right * sine + up * cosine) * height;
    const Vec3 sight = pose.position + across * pivot.x + along * pivot.y - queue.CameraPosition();
    const float pulled = mode == Mode::Billboard ? pull * std::max(pose.size.x, height) : 0;
    // Moving the centre nearer and shrinking the sides by the same factor looks the same on
    // screen: pulled by 2 from a distance of 10, both take 0.8. The floor of 0.5 keeps the picture
    // from reaching the camera.
    const float nearer = pulled > 0 ? std::max(1 - pulled / sight.Length(), 0.5f) : 1;
    const Vec3 center = queue.CameraPosition() + sight * nearer;
    if (outline.empty()) return queue.AddQuad(center, across * (nearer / 2), along * (nearer / 2), uv, pose.color);
    queue.AddPolygon(center, across * (nearer / 2), along * (nearer / 2), uv, outline, pose.color);
}

void ParticleRenderer::SubmitMesh(RenderQueue& queue, const Pose& pose, Quat orientation) const {
    // A mesh kept on the device only has no vertices here once uploaded, and so draws nothing.
    if (!mesh || mesh->Vertices().empty()) return;
    const Mat4 placement = Mat4::TRS(pose.position, orientation * Quat::AngleAxis(pose.rotation, Vec3::Up), pose.size);
    std::uint32_t end = 0;
    for (const MeshVertex& vertex : mesh->Vertices()) {
        end = 1 + queue.AddVertex(placement.Point(vertex.position), uv.Min() + vertex.uv * uv.Size(),
                                  vertex.color.ToColor() * pose.color);
    }
    // Relies on the queue numbering vertices in a row: four that end at 13 leave `end` at 14 and
    // `first` at 10.
    const std::uint32_t first = end - static_cast<std::uint32_t>(mesh->Vertices().size());
    const auto indices = mesh->Indices();
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        queue.AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
    }
}

void ParticleRenderer::SubmitTrail(RenderQueue& queue, const Pose& pose, Vec3 tail) const {
    constexpr float kHalfWidth = 0.15f;
    // Square to both the motion and the line of sight, so the streak shows its full width to the
    // camera.
    const Vec3 across = Vec3::Cross(tail - pose.position, pose.position - queue.CameraPosition()).Normalized();
    const Vec3 half = across * (pose.size.x * kHalfWidth);
    const std::uint32_t first = queue.AddVertex(pose.position - half, uv.Center(), pose.color);
    queue.AddVertex(pose.position + half, uv.Center(), pose.color);
    // The tip is clear, so the single triangle fades out towards where the particle was.
    queue.AddVertex(tail, uv.Center(), pose.color.WithAlpha(0));
    queue.AddTriangle(first, first + 1, first + 2);
}

}  // namespace vorlane
