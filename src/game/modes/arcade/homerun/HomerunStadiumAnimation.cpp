// The stadium coming alive: the fans bob and hop, the placards breathe and flash, the fireworks burst.

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "game/modes/arcade/homerun/HomerunStadium.h"

namespace vorlane {
namespace {

/// The fans' light, from above and behind the catcher.
constexpr Vec3 kFanLight{-0.37139064f, 0.7427813f, -0.557086f};
// The crowd's hopping and the fireworks both run on this length, so they end together.
constexpr float kCelebrationSeconds = 2.1f;
constexpr float kBigHitSeconds = 0.65f;
constexpr float kFlashSeconds = 0.7f;

// Stays in the range from 0 up to 1 for negative input too, because floor rounds down: -0.25 gives
// 0.75.
float Fraction(float value) {
    return value - std::floor(value);
}

}  // namespace

// Needs both pointers set, as HasContent checks. The box starts from the first placement rather
// than an empty one, so the world origin is not drawn into it.
Bounds HomerunCrowdDraw::WorldBounds() const {
    Bounds all = mesh->LocalBounds().Transformed(matrices->front());
    for (const Mat4& matrix : *matrices) all.Include(mesh->LocalBounds().Transformed(matrix));
    return all;
}

void HomerunCrowdDraw::Submit(RenderQueue& queue) const {
    if (!queue.BeginShapes(*this)) return;
    const std::span<const MeshVertex> vertices = mesh->Vertices();
    const std::span<const std::uint32_t> indices = mesh->Indices();
    const Color tint = SharedMaterial()->values.color;
    for (const Mat4& matrix : *matrices) {
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const MeshVertex& vertex = vertices[i];
            // Placements squash and scale the fans, so the normal must be brought back to unit
            // length after the matrix. The floor at zero leaves faces turned away at the ambient
            // 0.55, while one facing the light squarely gets 1.05.
            const float light = std::max(0.0f, Vec3::Dot(matrix.Vector(vertex.normal).Normalized(), kFanLight));
            const Color lit = vertex.color.ToColor() * tint * (0.55f + 0.5f * light);
            const std::uint32_t index =
                queue.AddVertex(matrix.Point(vertex.position), vertex.uv, Color(lit.r, lit.g, lit.b, 1));
            // Mesh indices count from zero, so each fan's triangles are shifted by the queue index
            // of its own first vertex. This relies on the queue numbering a fan's vertices
            // consecutively.
            if (i == 0) first = index;
        }
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            queue.AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
        }
    }
}

void HomerunStadium::PlacardPassed(bool fenceZone, float clock) {
    (fenceZone ? flashX2At : flashX15At) = clock;
}

// The contact comes in stage space, but seats and sparks are placed in scenery space, so it is
// converted once here: (30, 2, 60) is kept as (20, 2, 40).
void HomerunStadium::Celebrate(float clock, Vec3 contact) {
    celebrateAt = clock;
    celebrationPoint = ToScenery(contact);
}

void HomerunStadium::ReactToBigHit(float clock, Vec3 contact) {
    bigHitAt = clock;
    bigHitPoint = ToScenery(contact);
}

// A start time of -100 puts both effects long past their end for a clock that starts at zero. The
// sparks are hidden at once, so FireworksShown is false without waiting for the next Tick.
void HomerunStadium::ResetPresentation() {
    bigHitAt = -100;
    celebrateAt = -100;
    if (sparkRenderer) sparkRenderer->SetEnabled(false);
}

bool HomerunStadium::FireworksShown() const {
    return sparkRenderer && sparkRenderer->Enabled();
}

Color HomerunStadium::PlacardColor(bool fenceZone) const {
    const std::shared_ptr<Material>& material = fenceZone ? placardX2 : placardX15;
    return material ? material->GetColor("_BaseColor") : Color::White;
}

// Reads the matrices left by the last DrawCrowd. Fan 10 is material 1, index 3; a number outside 0
// to 125 throws from at().
Vec3 HomerunStadium::FanPosition(int fan) const {
    return fanMatrices.at(static_cast<std::size_t>(fan % 3)).at(static_cast<std::size_t>(fan / 3)).Translation();
}

void HomerunStadium::Tick(float clock) {
    if (disposed) return;
    DrawCrowd(clock);
    PulsePlacards(clock);
    DrawFireworks(clock);
}

void HomerunStadium::DrawCrowd(float clock) {
    if (!root || !fanDraws[0]) return;
    float age = clock - celebrateAt;
    // Full strength until the last quarter second, then a quick fade: at age 1.975 the factor is
    // 0.5. A start time still ahead of the clock gives 0.
    const float celebration = age >= 0 ? Math::Clamp01((kCelebrationSeconds - age) * 4) : 0;
    age = std::max(age, 0.0f);
    const float bigHit = clock >= bigHitAt ? Math::Clamp01(1 - (clock - bigHitAt) / kBigHitSeconds) : 0;
    const Mat4& toWorld = root->WorldMatrix();
    const Quat rootRotation = root->Rotation();
    for (int i = 0; i < CrowdCount; ++i) {
        const Vec3 seat = fanSeats[i];
        const float phase = fanPhase[i];
        const float nearness = Math::Clamp01(1 - Vec3::Distance(seat, celebrationPoint) / 26);
        // Position within the current hop, from 0 to 1. Fans near the celebration point hop
        // faster, from 2.1 up to 3.88 hops a second, and the phase keeps neighbours out of step.
        const float hop =
            Math::Clamp01(Fraction(age * (2.1f + 1.3f * nearness + 0.12f * static_cast<float>(i % 5)) + phase));
        const float arc = std::sin(Math::kPi * hop);
        // Two sharp spikes, one at take-off and one at landing, which are practically zero in
        // mid-air.
        const float e1 = std::exp(-24 * hop);
        const float e2 = std::exp(-24 * (1 - hop));
        float lift = (1.3f + 1.9f * nearness + 0.2f * static_cast<float>(i % 4)) * celebration * arc;
        if (i % 4 == 0 && Vec3::Distance(seat, bigHitPoint) <= 65) {
            lift += bigHit * std::fabs(std::sin(11 * (clock - bigHitAt) + phase)) * 0.48f;
        }
        // The idle bob runs from 0 to 0.12 and never goes negative, so it cannot push a fan below
        // its seat.
        lift += (std::sin(2 * clock + phase) + 1) * 0.06f;
        float heading = fanYaw[i];
        // One turn a second while the celebration is at full strength; as the factor fades to zero
        // the heading runs back to the seat's own yaw.
        if (nearness > 0.35f && i % 4 == 0) heading += age * celebration * 360;
        const Quat local =
            Quat::AngleAxis(heading, Vec3::Up) * Quat::AngleAxis(4 * std::sin(1.7f * clock + phase), Vec3::Forward);
        // At the top of a hop this is about 0.14, a stretch; on the ground about -0.2, which makes
        // the fan 0.8 times as tall and 1.1 times as wide.
        const float squash = celebration * (0.14f * arc - 0.2f * (e1 + e2));
        const Vec3 scale = Vec3(1 - 0.5f * squash, 1 + squash, 1 - 0.5f * squash) * fanScale[i];
        // The seat goes through the root's whole matrix but the fan takes only the root's
        // rotation, so a scale on the root spreads the seats without stretching the fans.
        const Vec3 position = toWorld.Point(seat + Vec3(0, lift, 0));
        fanMatrices[static_cast<std::size_t>(i % 3)][static_cast<std::size_t>(i / 3)] =
            Mat4::TRS(position, rootRotation * local, scale) * fanModel;
    }
}

void HomerunStadium::PulsePlacards(float clock) {
    if (!placardX2) return;
    const auto pulse = [clock](const std::shared_ptr<Material>& material, float speed, float offset, float flashAt,
                               float alphaBase) {
        const float p = 0.75f + 0.25f * (0.5f + 0.5f * std::sin(speed * clock + offset));
        // The flash drops from 1 to 0 over kFlashSeconds and then stays at 0, leaving only the
        // slow breathing.
        const float f = Math::Clamp01(1 - (clock - flashAt) / kFlashSeconds);
        const float red = Math::Lerp(0.85f + 0.15f * p, 1.8f, f);
        const float green = Math::Lerp(0.95f + 0.05f * p, 1.9f, f);
        material->SetColor("_BaseColor", {red, green, 1 + f, alphaBase + (1 - alphaBase) * f});
    };
    pulse(placardX2, 2.6f, 0, flashX2At, 0.92f);
    pulse(placardX15, 2.1f, 1.3f, flashX15At, 0.88f);
}

void HomerunStadium::DrawFireworks(float clock) {
    if (!sparkRenderer) return;
    const float age = clock - celebrateAt;
    const float visibility = Math::Clamp01(1 - age / kCelebrationSeconds);
    sparkRenderer->SetEnabled(visibility > 0);
    if (visibility <= 0) return;
    const Vec3 right = camera ? camera->node->Right() : Vec3::Right;
    const Vec3 up = camera ? camera->node->Up() : Vec3::Up;
    const float fade = Math::Clamp01((kCelebrationSeconds - age) / 0.15f);
    constexpr std::array<Color, 4> kColors{Color{1, 0.72f, 0.2f}, Color{1, 0.35f, 0.65f}, Color{0.35f, 1, 0.85f},
                                           Color{0.75f, 0.5f, 1}};
    for (int i = 0; i < SparkCount; ++i) {
        const int burst = i / SparksPerBurst;
        const int spark = i % SparksPerBurst;
        // Bursts start 0.19 seconds apart. The last, burst 7, starts at 1.33 and is dark by 2.05,
        // just inside the 2.1 seconds.
        float m = age - FireworkInterval * static_cast<float>(burst);
        float o = 0;
        // A burst that is not due yet is still written, with zero alpha, so its quads do not keep
        // positions and colours from an earlier celebration.
        if (m < 0) {
            m = 0;
        } else {
            o = Math::Clamp01(1 - m / 0.72f);
        }
        const int k = burst % 3;
        const float theta = 2.399963f * static_cast<float>(spark) + static_cast<float>(burst);
        const float speed = (0.8f + 0.25f * static_cast<float>(k)) * (3.8f + 0.7f * static_cast<float>(spark % 5));
        // Bursts sit at -12, -4, 4 or 12 along the camera's right and 7, 9.2 or 11.4 above the
        // contact; the squared term makes the sparks fall.
        const Vec3 center = celebrationPoint + Vec3(0, 7 + 2.2f * static_cast<float>(k), 0) +
                            right * ((static_cast<float>(burst % 4) - 1.5f) * 8) +
                            right * (std::cos(theta) * speed * m) + up * (std::sin(theta) * speed * m - 1.8f * m * m);
        // Each quad lies in the camera's plane, long in the direction the spark flies, so it
        // always faces the viewer as a streak.
        const Vec3 along = right * std::cos(theta) + up * std::sin(theta);
        const Vec3 across = up * std::cos(theta) - right * std::sin(theta);
        const float halfLength = 0.16f + 0.48f * o;
        const float halfWidth = 0.65f * (1 + 0.2f * static_cast<float>(k)) * (0.09f + 0.08f * o);
        sparkVertices[4 * i] = center - along * halfLength - across * halfWidth;
        sparkVertices[4 * i + 1] = center - along * halfLength + across * halfWidth;
        sparkVertices[4 * i + 2] = center + along * halfLength + across * halfWidth;
        sparkVertices[4 * i + 3] = center + along * halfLength - across * halfWidth;
        const Color color = kColors[burst % 4].WithAlpha(fade * o);
        for (int corner = 0; corner < 4; ++corner) sparkColors[4 * i + corner] = color;
    }
    // The loop follows the mesh's own vertex count, so the mesh must hold no more than SparkCount
    // * 4 vertices, four in a row for each spark.
    std::span<MeshVertex> vertices = sparks->EditVertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = sparkVertices[i];
        vertices[i].color = sparkColors[i];
    }
    // The sparks move every frame, so bounds from an earlier frame would no longer enclose them.
    sparks->RecalculateBounds();
}

}  // namespace vorlane
