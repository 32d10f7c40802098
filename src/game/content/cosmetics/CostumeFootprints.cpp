// The hellrider's burning footprints, and on the horse its burning hoof prints: a scorch, a cooling glow, a halo, two
// small flames and embers at each step.

#include <algorithm>
#include <cmath>

#include "base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/HorseMount.h"

namespace vorlane {
namespace {

constexpr int kPrintSide = 64;
// The longest way in one call that still counts as walking, at scale 1; FireTrail takes more for a
// jump.
constexpr float kJump = 1.6F;

float Clamp01f(float x) {
    return std::clamp(x, 0.0F, 1.0F);
}

float Smooth(float a) {
    a = Clamp01f(a);
    return a * a * (3 - 2 * a);
}

// Joins two ellipses, a sole around v = 0.22 and a heel around v = -0.62, with a gap between v =
// -0.38 and -0.28. Each term is 1 at its centre and 0 at its rim; the factor 3.2 makes all above
// 0.3125 solid, leaving only a soft edge.
float FootShape(float u, float v) {
    const float sole = 1 - std::sqrt(4 * (v - 0.22F) * (v - 0.22F) + u * u / 0.1156F);
    const float heel = 1 - std::sqrt((v + 0.62F) * (v + 0.62F) / 0.0576F + 16 * u * u);
    return Clamp01f(3.2F * std::max(sole, heel));
}

// A ring of radius 0.56 that is open at the back. There back falls to 0 at v = -0.55 and side is 0
// while |u| is below 0.3, so the point (0, -0.55) is empty although it lies on the ring, while (0,
// 0.65) at the front is full.
float HoofShape(float u, float v) {
    const float back = Clamp01f((v + 0.55F) * 4);
    const float side = Clamp01f((std::abs(u) - 0.3F) / 0.12F);
    const float ring =
        Clamp01f(2.6F * (1 - std::abs(std::sqrt(0.85F * (v - 0.05F) * (v - 0.05F) + u * u) - 0.56F) / 0.2F));
    return std::max(back, side) * ring;
}

// Sets the values that the flat layers share and returns the same system. EmitFireStep reads
// lifetime and colour from here but passes its own sizes for these layers, so a new size has to be
// changed there too.
Ref<ParticleSystem> Flat(Ref<ParticleSystem> ps, float lifetime, float size, Color color) {
    ps->GetRenderer()->mode = ParticleRenderer::Mode::Flat;
    ps->startLifetime = lifetime;
    ps->startSize = size;
    ps->startColor = color;
    ps->loop = true;
    return ps;
}

}  // namespace

// ---- Textures and materials ----

TexturePtr CostumeSignatureFx::FootTex(bool hoof) {
    TexturePtr& cached = hoof ? _hoofTex : _footTex;
    if (cached) return cached;
    auto texture = std::make_shared<Texture>(kPrintSide, kPrintSide);
    texture->name = hoof ? "SigFx_HoofTex" : "SigFx_FootTex";
    texture->wrap = Texture::Wrap::Clamp;
    texture->filter = Texture::Filter::Linear;
    for (int y = 0; y < kPrintSide; ++y) {
        for (int x = 0; x < kPrintSide; ++x) {
            const float u = (static_cast<float>(x) + 0.5F) / kPrintSide * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5F) / kPrintSide * 2 - 1;
            const float h = hoof ? HoofShape(u, v) : FootShape(u, v);
            // Noise of 0.3 or less becomes 0 and 0.62 or more becomes 1, which gives the print
            // patches.
            const float n = Smooth((Math::Noise(5.3F * u + 11.7F, 5.3F * v + 3.1F) - 0.3F) / 0.32F);
            // The patches never empty the print: where the shape is solid, alpha runs from about
            // 102 to 255.
            texture->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(Smooth(h) * (0.4F + 0.6F * n) * 255)});
        }
    }
    cached = texture;
    return cached;
}

MaterialPtr CostumeSignatureFx::FootMat(bool hoof) {
    MaterialPtr& cached = hoof ? _hoofMat : _footMat;
    // If no material comes back, nothing is cached and the next call tries again.
    if (!cached) cached = Additive(FootTex(hoof), hoof ? "SigFx_Hoof" : "SigFx_Foot");
    return cached;
}

MaterialPtr CostumeSignatureFx::ScorchMat(bool hoof) {
    // A material apart from FootMat's though the texture is the same, because the blending set
    // below would otherwise change the glow too.
    MaterialPtr& cached = hoof ? _hoofScorchMat : _scorchMat;
    if (!cached) {
        cached = Additive(FootTex(hoof), hoof ? "SigFx_HoofScorch" : "SigFx_FootScorch");
        // Covers rather than adds, so that it darkens the ground.
        if (cached) cached->values.additive = 0;
    }
    return cached;
}

// ---- Layers ----

Ref<ParticleSystem> CostumeSignatureFx::FootScorch() {
    const Ref<ParticleSystem> ps =
        Flat(NewPS("SigFx_FpScorch", ScorchMat(false), 48), 3, 0.46F, Color(0.05F, 0.03F, 0.025F, 0.66F));
    // Over 3 seconds the scorch darkens within 0.18, holds until about 1.8 and then fades.
    ps->colorOverLife = Gradient{
        {0, Color(1, 1, 1, 0)}, {0.06F, Color(1, 1, 1, 1)}, {0.6F, Color(1, 1, 1, 0.85F)}, {1, Color(1, 1, 1, 0)}};
    // Drawn first of the prints, under the glow.
    if (const auto material = ps->GetRenderer()->SharedMaterial()) material->renderQueue = RenderQueues::kGroundDecal;
    return ps;
}

Ref<ParticleSystem> CostumeSignatureFx::FootGlow() {
    const Ref<ParticleSystem> ps = Flat(NewPS("SigFx_FpGlow", FootMat(false), 36), 2.1F, 0.5F, Color::White);
    // Replaces the single lifetime given to Flat, so that neighbouring prints do not cool in step.
    // The start colour is white, which leaves the colour to the gradient.
    ps->startLifetime = {1.9F, 2.3F};
    ps->colorOverLife = Gradient{{0, Color(1, 0.9F, 0.5F, 1)},
                                 {0.3F, Color(1, 0.52F, 0.1F, 1)},
                                 {0.45F, Color(1, 0.35F, 0.06F, 1)},
                                 {0.65F, Color(1, 0.22F, 0.03F, 0.87F)},
                                 {0.75F, Color(0.82F, 0.15F, 0.02F, 0.8F)},
                                 {1, Color(0.55F, 0.05F, 0.01F, 0)}};
    return ps;
}

Ref<ParticleSystem> CostumeSignatureFx::FootHalo() {
    // Lives 0.7 seconds, so the halo is gone at least 1.2 seconds before the glow under it.
    const Ref<ParticleSystem> ps = Flat(NewPS("SigFx_FpHalo", Mat(), 16), 0.7F, 0.85F, Color(1, 0.38F, 0.06F, 0.42F));
    ps->colorOverLife = Fade();
    return ps;
}

Ref<ParticleSystem> CostumeSignatureFx::FootFlame() {
    const MaterialPtr flame = FlameMat();
    const Ref<ParticleSystem> ps = NewPS("SigFx_FpFlame", flame ? flame : Mat(), 64);
    ps->loop = true;
    ps->startLifetime = {0.8F, 1.2F};
    ps->startSize = {0.24F, 0.36F};
    // White leaves the flame material its own colours; the plain fallback material needs the
    // orange from here.
    ps->startColor =
        flame ? ColorSource(Color::White) : ColorSource(Color(1, 0.45F, 0.08F, 0.9F), Color(1, 0.8F, 0.35F, 0.9F));
    ps->startVelocity = {0, 0.05F, 0};
    ps->sizeOverLife = ScaleRamp{{0, 0.6F}, {0.25F, 1.05F}, {1, 0.8F}};
    SetupFlameRenderer(*ps, flame != nullptr);
    return ps;
}

Ref<ParticleSystem> CostumeSignatureFx::FootEmber() {
    // The only layer here emitted by count, so its cone, speed and ranges of size and colour are
    // used by the system itself.
    const Ref<ParticleSystem> ps = NewPS("SigFx_FpEmber", Mat(), 130);
    ps->loop = true;
    const Ref<ParticleRenderer> renderer = ps->GetRenderer();
    renderer->mode = ParticleRenderer::Mode::Stretched;
    renderer->stretch = 0.03F;
    renderer->aspect = {1, 1.3F, 1};
    ps->startLifetime = {0.6F, 1.2F};
    ps->startSpeed = {0.35F, 1.3F};
    ps->startSize = {0.035F, 0.075F};
    ps->startColor = ColorSource(Color(1, 0.9F, 0.5F, 1), Color(1, 0.35F, 0.05F, 1));
    ps->gravity = -0.1F * 9.81F;
    ps->shape.kind = ParticleShape::Kind::Cone;
    ps->shape.angle = 38;
    ps->shape.radius = 0.07F;
    ps->noise = 0.55F;
    ps->colorOverLife = Gradient{{0, Color(1, 1, 1, 0)},
                                 {0.08F, Color(1, 0.96F, 0.9F, 1)},
                                 {0.55F, Color(1, 0.6F, 0.3F, 0.9F)},
                                 {0.6F, Color(1, 0.55F, 0.25F, 0.8F)},
                                 {1, Color(0.7F, 0.12F, 0.04F, 0)}};
    ps->sizeOverLife = ScaleRamp{{0, 1}, {0.5F, 0.675F}, {1, 0.35F}};
    return ps;
}

// ---- Stepping ----

void CostumeSignatureFx::SetFootShape(bool riding) {
    // Remembered so that FireTrail swaps the materials only on mounting or dismounting.
    _fpRideMode = riding;
    if (_fpScorch) _fpScorch->GetRenderer()->SetSharedMaterial(ScorchMat(riding));
    if (_fpGlow) _fpGlow->GetRenderer()->SetSharedMaterial(FootMat(riding));
}

void CostumeSignatureFx::FireTrail(bool winged, float s) {
    const Vec3 p = _ctl ? _ctl->node->Position() : node->Position();
    if (winged) {
        // Makes the first call after the wings are gone start from a new place, so the flight
        // leaves no prints.
        _fpInit = false;
        return;
    }
    if (!_fpInit) {
        _fpLast = p;
        _fpInit = true;
        _fpAcc = 0;
        return;
    }
    const float dx = p.x - _fpLast.x;
    const float dz = p.z - _fpLast.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    _fpLast = p;
    // Standing still ends here, which also keeps d from being zero in the division further down.
    if (d < 0.00001F) return;
    // The last position has already moved on, so a teleport leaves no print and walking resumes
    // from the new place.
    if (d > kJump * s) {
        _fpAcc = 0;
        return;
    }
    const bool riding = HorseMount::Riding(_ctl);
    if (riding != _fpRideMode) SetFootShape(riding);
    const float y = p.y + 0.03F * s;
    // The heading in degrees: 0 along +z and 90 along +x.
    const float yaw = std::atan2(dx, dz) * Math::kRadToDeg;

    if (riding) {
        // Dismounting then starts with a full stride. On the horse the prints follow the hooves
        // that land, not the distance.
        _fpAcc = 0;
        const Ref<HorseMount> horse = HorseMount::Of(_ctl);
        const int mask = horse ? horse->HoofLandMask : 0;
        for (int leg = 0; leg < 4; ++leg) {
            Vec3 tip;
            // One bit per leg: a mask of 5 prints legs 0 and 2. Without a horse the mask is 0, so
            // the pointer is not used.
            if ((mask & (1 << leg)) && horse->HoofTip(leg, tip)) EmitFireStep({tip.x, y, tip.z}, yaw, s, true);
        }
        return;
    }
    _fpAcc += d;
    const float step = FP_STEP * s;
    if (_fpAcc < step) return;
    _fpLeft = !_fpLeft;
    // Carries the rest over to keep the stride even, but at most half a step, so a fast frame does
    // not bring the next print too soon. With a step of 1, a sum of 1.2 leaves 0.2 and one of 1.8
    // leaves 0.5.
    _fpAcc = std::min(_fpAcc - step, step / 2);
    const Ref<Node>& foot = _fpLeft ? _footL : _footR;
    if (foot) {
        const Vec3 at = foot->Position();
        EmitFireStep({at.x, y, at.z}, yaw, s, false);
        return;
    }
    // Without a foot bone the print goes 0.1 times the scale to the side of the path. Along +z
    // this vector is (1, 0, 0), so the left foot lands towards -x.
    const Vec3 side = Vec3{dz, 0, -dx} / d;
    const Vec3 at = p + side * ((_fpLeft ? -0.1F : 0.1F) * s);
    EmitFireStep({at.x, y, at.z}, yaw, s, false);
}

void CostumeSignatureFx::EmitFireStep(Vec3 at, float yaw, float s, bool riding) {
    // Draws from the stream for show, so burning steps do not shift the battle's own random
    // numbers.
    RandomStream& dice = CostumeElementFx::ShowRandom();
    const float k = riding ? 0.9F : 1;
    const auto print = [&](const Ref<ParticleSystem>& ps, Vec3 where, float size, float rotation) {
        // A layer that was not made is skipped and the others are still drawn.
        if (!ps) return;
        ps->Emit(Particle{.position = where,
                          .color = ps->startColor.color,
                          .size = size,
                          .rotation = rotation,
                          .lifetime = dice.Range(ps->startLifetime.min, ps->startLifetime.max),
                          .random = dice.Value()});
    };
    // The three flat prints lie 0.01 times the scale apart, so they do not share one plane. On the
    // horse at scale 2 the scorch measures 0.46 * 0.9 * 2 = 0.828.
    print(_fpScorch, at, 0.46F * k * s, yaw);
    print(_fpGlow, at + Vec3{0, 0.01F * s, 0}, 0.5F * k * s, yaw);
    print(_fpHalo, at + Vec3{0, 0.02F * s, 0}, 0.85F * k * s, 0);
    if (_fpFlame) {
        for (int n = 0; n < 2; ++n) {
            const float angle = dice.Range(0.0F, 2 * Math::kPi);
            // The root spreads the flames evenly over the disc; the plain value would crowd them
            // in the middle.
            const float r = std::sqrt(dice.Value());
            const Vec3 where = at + Vec3{std::cos(angle) * r * 0.07F * s, 0.05F * s, std::sin(angle) * r * 0.07F * s};
            print(_fpFlame, where, dice.Range(_fpFlame->startSize.min, _fpFlame->startSize.max) * s,
                  dice.Range(_fpFlame->startRotation.min, _fpFlame->startRotation.max));
        }
    }
    if (_fpEmber) {
        // The embers start from their system's node, so it is moved to the print for the call and
        // put back afterwards.
        const Vec3 saved = _fpEmber->node->Position();
        _fpEmber->node->SetPosition(at + Vec3{0, 0.04F * s, 0});
        _fpEmber->Emit(riding ? 4 : 5);
        _fpEmber->node->SetPosition(saved);
    }
}

}  // namespace vorlane
