// The fire that the wings shed: tongues of flame along the blades, embers in bursts, and the ribbons, flames and
// embers that trail behind the blade tips.

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/WingFlyPose.h"

namespace vorlane {
namespace {

constexpr int kMostTonguesAFrame = 5;
constexpr float kMostBacklog = 2;
constexpr float kTipJump = 3.5F;
constexpr float kTrailFlameRate = 22;
constexpr int kRibbon = WingFire::TRAIL_N + 1;

float Clamped01(float x) {
    return std::clamp(x, 0.0F, 1.0F);
}

float U(float low, float high) {
    return CostumeElementFx::ShowRandom().Range(low, high);
}

Vec3 InSphere() {
    // Rejection keeps the points uniform inside the sphere; four tries nearly always suffice.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vec3 p{U(-1, 1), U(-1, 1), U(-1, 1)};
        if (p.SqrLength() <= 1) return p;
    }
    return Vec3::Zero;
}

Vec3 NormalOrZero(Vec3 v) {
    const float length = v.Length();
    return length <= 0.00001F ? Vec3::Zero : v / length;
}

/// One point of a trail's ribbon: where it was recorded, how strong it was, its share of its life and its opacity.
struct TrailPoint {
    Vec3 position;
    float intensity = 0;
    float age = 1;
    std::uint8_t alpha = 0;
};

/// How opaque a trail point of that age and intensity is drawn.
std::uint8_t TrailAlpha(float age, float intensity) {
    return static_cast<std::uint8_t>(Clamped01((1 - age) * (1 - age) * intensity * 1.15F) * 255);
}

Particle Born(Vec3 position, Vec3 velocity, float size, float lifetime, float rotation) {
    return Particle{.position = position,
                    .velocity = velocity,
                    .color = Color::White,
                    .size = size,
                    .rotation = rotation,
                    .lifetime = lifetime,
                    .random = CostumeElementFx::ShowRandom().Value()};
}

}  // namespace

void WingFire::EmitBody(float dt, const Ref<Camera>& cam) {
    if (!_body) return;
    const float tierFactor = _tier == Tier::Full ? 1 : _tier == Tier::Mid ? 1.12F : 1.3F;
    const float rate = (_tier == Tier::Full ? FULL_RATE : _tier == Tier::Mid ? MID_RATE : LITE_RATE) * dt;
    const Vec3 camRight = cam ? cam->node->Right() : Vec3::Right;
    const Vec3 camUp = cam ? cam->node->Up() : Vec3::Up;
    Vec3 v = _velLocal;
    if (v.Length() > 6) v = v / v.Length() * 6;

    for (int w = 0; w < WINGS; ++w) {
        const float sp = Clamped01(_spread.at(w));
        float& acc = _acc.at(w);
        acc += rate * (0.55F + 0.75F * sp) * (1 + 0.7F * _boost);
        for (int n = 0; acc >= 1 && n < kMostTonguesAFrame; ++n) {
            acc -= 1;
            const float u = 0.95F * U(0, 1);
            const int a = std::min(static_cast<int>(u * SEG), SEG - 1);
            const Vec3 p0 = _pts.at(w * PTS + a);
            const Vec3 p1 = _pts.at(w * PTS + a + 1);
            const Vec3 tangent = NormalOrZero(p1 - p0);
            const Vec3 base = p0 + (p1 - p0) * (u * SEG - static_cast<float>(a));
            const Vec3 dir = NormalOrZero(tangent * TangentBias + Vec3::Up * RiseBias - v * 0.1F + InSphere() * 0.12F);
            const float size = U(0.85F, 1.15F) * (1 + 0.3F * _boost) * (0.8F + 0.3F * sp) * tierFactor * Size *
                               (TongueRoot + u * (TongueTip - TongueRoot));
            const Vec3 world = node->DirectionToWorld(dir);
            const float rotation =
                std::atan2(Vec3::Dot(camRight, world), Vec3::Dot(camUp, world)) * Math::kRadToDeg * RotSign;
            _body->Emit(Born(base - dir * (0.1F * size), dir * (U(0.15F, 0.4F) * Size) - v * Drag, size,
                             U(0.45F, 0.75F), rotation));
        }
        if (acc > kMostBacklog) acc = 0;
    }
}

void WingFire::Burst(float boost, int embers) {
    _boost = std::max(_boost, boost);
    if (!_ember || _tier < Tier::Mid) return;
    const int count = _tier == Tier::Full ? embers : embers / 2;
    if (count < 1) return;
    const float s = std::max(node->WorldScale().y, 0.0001F);
    for (int n = 0; n < count; ++n) {
        const int b = CostumeElementFx::ShowRandom().Range(0, WINGS);
        const float u = U(0.45F, 1);
        const Vec3 p = Sample(b, u);
        const Vec3 q = Sample(b, std::max(0.0F, u - 0.2F));
        const Vec3 d = node->DirectionToWorld(NormalOrZero(p - q));
        const Vec3 velocity = (d * U(0.8F, 2.2F) + Vec3::Up * U(0.3F, 1.1F) + InSphere() * 0.5F) * s;
        _ember->Emit(Born(node->PointToWorld(p), velocity, U(0.035F, 0.075F) * Size * s, U(0.6F, 1.2F), 0));
    }
}

void WingFire::ClearTrails() {
    _trCount.fill(0);
    _tipInt.fill(0);
    _tipInit = false;
    if (!_trailMesh) return;
    for (MeshVertex& vertex : _trailMesh->EditVertices()) vertex.color.a = 0;
    _trBlank.fill(true);
}

void WingFire::UpdateTrails(float dt, const Ref<Camera>& cam) {
    const bool shows = _trailMesh && (_tier == Tier::Mid || _tier == Tier::Full);
    if (_trailMesh && !_trailGo) MakeTrailObject();
    const Ref<MeshRenderer> renderer = _trailGo ? _trailGo->Get<MeshRenderer>() : nullptr;
    if (renderer && renderer->Enabled() != shows) {
        renderer->SetEnabled(shows);
        if (!shows) ClearTrails();
    }
    if (!shows || !renderer) return;

    const float s = std::max(node->WorldScale().y, 0.0001F);
    if (_tipInit && Vec3::Distance(node->PointToWorld(_pts.at(SEG)), _tipLast.at(0)) > kTipJump * s) {
        ClearTrails();
        if (_trailFx) _trailFx->Clear();
    }
    const Vec3 camPos = cam ? cam->node->Position() : Vec3::Zero;
    const Vec3 camFwd = cam ? cam->node->Forward() : Vec3::Forward;
    const bool flat = !cam || cam->orthographic;
    const float life = 0.14F + (TrailLife - 0.14F) * Clamped01(_moveW);
    const float k = Clamped01(1 - std::exp(-14 * dt));
    const Vec3 velWorld = node->DirectionToWorld(_velLocal);
    const float emberShare = _tier == Tier::Full ? 1 : 0.55F;
    // Taken only once a ribbon is written: a mesh that is edited is sent to the screen again.
    std::span<MeshVertex> vertices;

    for (int w = 0; w < WINGS; ++w) {
        const Vec3 tip = node->PointToWorld(_pts.at(w * PTS + SEG));
        if (!_tipInit) {
            _tipLast.at(w) = tip;
            _tipInt.at(w) = 0;
        }
        int& head = _trHead.at(w);
        int& count = _trCount.at(w);
        const auto slot = [&](int back) { return w * TRAIL_N + (head - back + TRAIL_N) % TRAIL_N; };
        if (dt > 0) {
            const Vec3 rel = (tip - _tipLast.at(w)) / dt / s - velWorld * 0.3F;
            const float target =
                Clamped01((rel.Length() - TrailSpeedMin) / std::max(TrailSpeedMax - TrailSpeedMin, 0.01F));
            _tipInt.at(w) += k * (target - _tipInt.at(w));
            if ((count == 0 || Vec3::Distance(tip, _trPos.at(slot(0))) > 0.1F * s) &&
                (_tipInt.at(w) > 0.02F || count > 0)) {
                head = (head + 1) % TRAIL_N;
                _trPos.at(slot(0)) = tip;
                _trTime.at(slot(0)) = _t;
                _trInt.at(slot(0)) = _tipInt.at(w);
                count = std::min(count + 1, TRAIL_N);
            }
            while (count > 0 && _t - _trTime.at(slot(count - 1)) > life) --count;

            if (_trailFx) {
                float& acc = _trailAcc.at(w);
                acc += _tipInt.at(w) * dt * kTrailFlameRate;
                for (; acc >= 1; acc -= 1) {
                    const Vec3 at = count < 2 ? Vec3::Lerp(_tipLast.at(w), tip, U(0, 1))
                                              : _trPos.at(slot(CostumeElementFx::ShowRandom().Range(0, count)));
                    const Vec3 velocity = (Vec3::Up * U(0.1F, 0.3F) + InSphere() * 0.06F) * s;
                    _trailFx->Emit(Born(at, velocity, U(0.22F, 0.36F) * Size * s, U(0.35F, 0.6F), U(-10, 10)));
                }
            }
            if (_ember) {
                float& acc = _emberAcc.at(w);
                acc += (0.5F + 6 * _tipInt.at(w)) * dt * emberShare;
                for (; acc >= 1; acc -= 1) {
                    const Vec3 velocity = (Vec3::Up * U(0.25F, 0.9F) + InSphere() * 0.35F) * s;
                    _ember->Emit(Born(tip, velocity, U(0.03F, 0.065F) * Size * s, U(0.6F, 1.3F), 0));
                }
            }
        }
        _tipLast.at(w) = tip;

        // Where the tips stand still the ribbons are empty most of the time: one that showed nothing last frame and
        // shows nothing now is left as it is, since nothing of it can be seen wherever its vertices lie.
        const bool blank = count == 0 && TrailAlpha(0, _tipInt.at(w)) == 0;
        if (blank && _trBlank.at(w)) continue;
        _trBlank.at(w) = blank;
        if (vertices.empty()) vertices = _trailMesh->EditVertices();

        // The points as they stand, and the last that shows: past the one after it, a point joins only points that
        // show nothing, so it is laid down like a spent one, without its noise and facing.
        std::array<TrailPoint, kRibbon> points;
        int lastShown = -1;
        for (int j = 0; j < kRibbon; ++j) {
            TrailPoint& at = points.at(j);
            at.position = tip;
            if (j == 0) {
                at.intensity = _tipInt.at(w);
                at.age = 0;
            } else if (j <= count) {
                at.position = _trPos.at(slot(j - 1));
                at.intensity = _trInt.at(slot(j - 1));
                at.age = Clamped01((_t - _trTime.at(slot(j - 1))) / life);
            }
            at.alpha = at.age >= 1 ? 0 : TrailAlpha(at.age, at.intensity);
            if (at.alpha > 0) lastShown = j;
        }

        Vec3 previous = tip;
        Vec3 lastSide;
        for (int j = 0; j < kRibbon; ++j) {
            const auto [point, intensity, age, alpha] = points.at(j);
            MeshVertex& left = vertices[(w * kRibbon + j) * 2];
            MeshVertex& right = vertices[(w * kRibbon + j) * 2 + 1];
            if (age >= 1 || j > lastShown + 1) {
                // At the end of its life a point has no width and no colour, and those after it are older still.
                const Vec3 centre = point + Vec3{0, s * 0.3F * (age >= 1 ? 1 : age * age), 0};
                previous = centre;
                left.position = right.position = centre;
                left.color = right.color = {255, 255, 255, 0};
                continue;
            }
            const Vec3 next = j < count ? _trPos.at(slot(j)) : point;
            const Vec3 view = flat ? camFwd : point - camPos;
            Vec3 side = Vec3::Cross(previous - next, view);
            const float sideLength = side.Length();
            if (sideLength <= 1e-6F) {
                side = lastSide;
            } else {
                side = side / sideLength;
            }
            lastSide = side;
            const float na = Math::Noise(3.1F * static_cast<float>(w) + 0.9F * static_cast<float>(j), 6 * _t);
            const float nb = Math::Noise(1.7F * static_cast<float>(j), 4 * _t + static_cast<float>(w));
            const float hw =
                (0.75F + 0.5F * na) * std::sqrt(1 - age) * (0.45F + 0.55F * intensity) * s * TrailWidth * Size * 0.5F;
            const Vec3 centre = point + Vec3{0, s * 0.3F * age * age, 0} + side * (age * 1.2F * hw * (nb - 0.5F));
            previous = centre;
            left.position = centre - side * hw;
            right.position = centre + side * hw;
            left.color = {255, 255, 255, alpha};
            right.color = {255, 255, 255, alpha};
        }
    }
    _tipInit = true;
    // Centred on the hero, which places the ribbons among the other blended shapes, and as large as the ribbons reach:
    // a box any larger would reach the camera, which would then clear its depth in each frame.
    const Vec3 centre = node->Position();
    Vec3 reach;
    for (const MeshVertex& vertex : _trailMesh->Vertices()) {
        const Vec3 offset = (vertex.position - centre).Abs();
        reach = {std::max(reach.x, offset.x), std::max(reach.y, offset.y), std::max(reach.z, offset.z)};
    }
    _trailMesh->SetBounds(Bounds{centre, reach});
}

}  // namespace vorlane
