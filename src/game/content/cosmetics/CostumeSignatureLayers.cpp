// The recipes of the set costumes' layers: ground aura and glow, blade embers and sparks, orbit heads, the eye, the
// burst, the head flame and the burning blade.

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"

namespace vorlane {
namespace {

// The gravity parameters below are multiples of this, so a factor of 0.6 sets about 5.9.
constexpr float kGravity = 9.81F;

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

/// From a at birth to b at the end of life, easing in and out.
ScaleRamp Ease(float a, float b) {
    // The five keys sample the smoothstep 3t² - 2t³ at quarter points, where it gives 0.15625, 0.5
    // and 0.84375. Ease(1, 0.2) therefore passes through 0.875, 0.6 and 0.325 on its way to 0.2.
    return ScaleRamp{
        {0, a}, {0.25F, a + (b - a) * 0.15625F}, {0.5F, (a + b) / 2}, {0.75F, a + (b - a) * 0.84375F}, {1, b}};
}

// Flames are born at 70% of their size, swell slightly past full size at 30% of life, then settle
// towards the given end.
ScaleRamp FlameCurve(float end) {
    return ScaleRamp{{0, 0.7F}, {0.3F, 1.05F}, {1, end}};
}

// A rate of 0 gives a layer that keeps running but spawns nothing over time; its particles have to
// be emitted by a caller. With world false they move along with the node instead of staying where
// they were born.
void Looping(ParticleSystem& ps, float rate, bool world) {
    ps.loop = true;
    ps.rateOverTime = rate;
    ps.worldSpace = world;
}

// The speed-dependent stretch and the fixed length are separate settings: the first goes to the
// renderer's stretch, the second to the y of its aspect.
void Stretched(ParticleSystem& ps, float velocityScale, float lengthScale) {
    const Ref<ParticleRenderer> renderer = ps.GetRenderer();
    renderer->mode = ParticleRenderer::Mode::Stretched;
    renderer->stretch = velocityScale;
    renderer->aspect = {1, lengthScale, 1};
}

// Sets kind and radius alone; thickness and angle are filled in afterwards by the recipes that use
// them.
void Shape(ParticleSystem& ps, ParticleShape::Kind kind, float radius) {
    ps.shape.kind = kind;
    ps.shape.radius = radius;
}

}  // namespace

Ref<ParticleSystem> CostumeSignatureFx::GroundAura(Color main, Color hot) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_Ground", Mat(), 90);
    Looping(*ps, 30, true);
    ps->startLifetime = {0.7F, 1.1F};
    ps->startSize = {0.25F, 0.5F};
    ps->startColor = ColorSource(WithAlpha(main, 0.85F), WithAlpha(hot, 0.9F));
    Shape(*ps, ParticleShape::Kind::Circle, 0.42F);
    ps->shape.thickness = 0.35F;
    // With lifetimes of 0.7 to 1.1 seconds, this carries a particle about 0.9 to 1.4 units up
    // before noise.
    ps->startVelocity = {0, 1.25F, 0};
    ps->noise = 0.05F;
    ps->colorOverLife = Fade();
    ps->sizeOverLife = Ease(1, 0.2F);
    // Sits 0.01 above the height GroundGlow uses, so the two layers do not share a plane.
    ps->node->SetLocalPosition({0, 0.03F, 0});
    return ps;
}

// A new disc is born about every 0.63 seconds and lives 1.2, so about two overlap at a time and
// the glow pulses without going dark between births.
Ref<ParticleSystem> CostumeSignatureFx::GroundGlow(Color main) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_GroundGlow", Mat(), 6);
    Looping(*ps, 1.6F, false);
    ps->GetRenderer()->mode = ParticleRenderer::Mode::Flat;
    ps->startLifetime = 1.2F;
    ps->startSize = 1.7F;
    ps->startColor = WithAlpha(main, 0.45F);
    ps->colorOverLife = Fade();
    // Multiplies the start size of 1.7, so a disc grows from about 1.28 to 1.96 units.
    ps->sizeOverLife = ScaleRamp{{0, 0.75F}, {1, 1.15F}};
    ps->node->SetLocalPosition({0, 0.02F, 0});
    return ps;
}

// One recipe serves several blade looks. The gravity argument is a multiple of kGravity, size0 and
// size1 bound the start size, and speed is the upper bound of a range that begins at 30% of it: a
// speed of 2 gives 0.6 to 2.
Ref<ParticleSystem> CostumeSignatureFx::Blade(Color main, Color hot, float gravity, float speed, float size0,
                                              float size1, float rate, bool stretched) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_Blade", Mat(), 70);
    Looping(*ps, rate, true);
    if (stretched) Stretched(*ps, 0.08F, 2.5F);
    ps->startLifetime = {0.35F, 0.7F};
    ps->startSpeed = {0.3F * speed, speed};
    ps->startSize = {size0, size1};
    ps->gravity = gravity * kGravity;
    ps->startColor = ColorSource(main, hot);
    Shape(*ps, ParticleShape::Kind::Edge, 0.4F);
    ps->colorOverLife = Fade();
    ps->sizeOverLife = Ease(1, 0.15F);
    return ps;
}

// The zero rate leaves emission to the caller. World space lets a moving head leave its particles
// behind, and the 0.18 second life keeps that tail short.
Ref<ParticleSystem> CostumeSignatureFx::OrbitHeads(Color main, Color hot) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_OrbitHeads", Mat(), 60);
    Looping(*ps, 0, true);
    ps->startLifetime = 0.18F;
    ps->startSize = {0.14F, 0.2F};
    ps->startColor = ColorSource(main, hot);
    ps->colorOverLife = Fade();
    return ps;
}

// At 24 births a second and a quarter second of life, about six particles overlap, which reads as
// a steady light. Local space keeps them on the eye while the head moves.
Ref<ParticleSystem> CostumeSignatureFx::Eye(Color main, Color hot) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_Eye", Mat(), 12);
    Looping(*ps, 24, false);
    ps->startLifetime = 0.25F;
    ps->startSize = 0.16F;
    ps->startColor = ColorSource(main, hot);
    ps->colorOverLife = Fade();
    return ps;
}

// Stays idle until a caller emits into it, since its rate is 0.
Ref<ParticleSystem> CostumeSignatureFx::BurstRing(Color main) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_BurstRing", RingMat(), 6);
    Looping(*ps, 0, true);
    ps->GetRenderer()->mode = ParticleRenderer::Mode::Flat;
    ps->startLifetime = 0.6F;
    // A start size of 1 makes the values of sizeOverLife the ring's size in units.
    ps->startSize = 1;
    ps->startColor = WithAlpha(main, 1);
    ps->colorOverLife = Gradient{{0, Color(1, 1, 1, 1)}, {0.5F, Color(1, 1, 1, 0.6F)}, {1, Color(1, 1, 1, 0)}};
    ScaleRamp growth = Ease(0.15F, 1);
    // Scales the whole eased curve, keeping its shape: the ring opens from 0.825 through about
    // 3.16 at half life to 5.5.
    for (auto& key : growth.keys) key.value *= 5.5F;
    ps->sizeOverLife = growth;
    return ps;
}

Ref<ParticleSystem> CostumeSignatureFx::BurstSparks(Color main, Color hot) {
    const Ref<ParticleSystem> ps = NewPS("SigFx_BurstSparks", Mat(), 60);
    Looping(*ps, 0, true);
    Stretched(*ps, 0.05F, 1.2F);
    ps->startLifetime = {0.35F, 0.6F};
    ps->startSpeed = {2.5F, 5};
    ps->startSize = {0.05F, 0.1F};
    // Grimveil's sparks get a pull of the opposite sign and half the strength, about -2.9 against
    // 5.9 for the other kinds.
    ps->gravity = (kind == Kind::Grimveil ? -0.3F : 0.6F) * kGravity;
    ps->startColor = ColorSource(main, hot);
    Shape(*ps, ParticleShape::Kind::Circle, 0.25F);
    ps->colorOverLife = Fade();
    return ps;
}

// Builds three layers that differ in how they follow the head: the flame body and its core are in
// local space and move with it, while the embers are in world space and trail behind.
void CostumeSignatureFx::HeadFlame() {
    const MaterialPtr flame = FlameMat();
    // FlameMat may give null. The flame material gets a plain white tint; the fallback Mat() gets
    // its fire colours here instead. SetupFlameRenderer is told which of the two is in use, so
    // material, tint and renderer setup must be chosen by the same test.
    const ColorSource flameColor =
        flame ? ColorSource(Color::White) : ColorSource(Color(1, 0.4F, 0.06F, 0.9F), Color(1, 0.75F, 0.3F, 0.9F));

    _hfFlame = NewPS("SigFx_HeadFlame", flame ? flame : Mat(), 60);
    Looping(*_hfFlame, 13, false);
    _hfFlame->startLifetime = {0.6F, 0.95F};
    _hfFlame->startSize = {0.46F, 0.64F};
    _hfFlame->startColor = flameColor;
    Shape(*_hfFlame, ParticleShape::Kind::Circle, 0.055F);
    _hfFlame->startVelocity = {0, 0.21F, 0};
    _hfFlame->noise = 0.03F;
    _hfFlame->sizeOverLife = FlameCurve(0.95F);
    SetupFlameRenderer(*_hfFlame, flame != nullptr);

    // A faint inner glow: alpha stays at 0.2 to 0.3 because the sprites are large and overlap, and
    // it rises twice as fast as the flame body.
    _hfCore = NewPS("SigFx_HeadFlameCore", Mat(), 24);
    Looping(*_hfCore, 7, false);
    _hfCore->startLifetime = {0.25F, 0.45F};
    _hfCore->startSize = {0.55F, 0.8F};
    _hfCore->startColor = ColorSource(Color(1, 0.55F, 0.12F, 0.2F), Color(1, 0.38F, 0.05F, 0.3F));
    Shape(*_hfCore, ParticleShape::Kind::Circle, 0.04F);
    _hfCore->startVelocity = {0, 0.42F, 0};
    _hfCore->colorOverLife = Fade();
    _hfCore->sizeOverLife = Ease(1, 0.3F);

    _hfEmber = NewPS("SigFx_HeadFlameEmber", Mat(), 30);
    Looping(*_hfEmber, 9, true);
    Stretched(*_hfEmber, 0.03F, 1.3F);
    _hfEmber->startLifetime = {0.5F, 1};
    _hfEmber->startSpeed = {0.4F, 1};
    _hfEmber->startSize = {0.03F, 0.055F};
    // Negative, so it acts against the pull that a positive factor gives, and the embers drift off
    // slowly.
    _hfEmber->gravity = -0.12F * kGravity;
    _hfEmber->startColor = ColorSource(Color(1, 0.9F, 0.5F, 1), Color(1, 0.4F, 0.08F, 1));
    Shape(*_hfEmber, ParticleShape::Kind::Cone, 0.06F);
    _hfEmber->shape.angle = 22;
    _hfEmber->noise = 0.4F;
    _hfEmber->colorOverLife = Fade();
}

// Repeats HeadFlame's choice between flame material and tinted fallback, but spreads the flames
// along an edge of the same 0.4 radius that Blade uses.
void CostumeSignatureFx::BladeFire() {
    const MaterialPtr flame = FlameMat();
    _bladeFire = NewPS("SigFx_BladeFire", flame ? flame : Mat(), 110);
    Looping(*_bladeFire, 20, false);
    _bladeFire->startLifetime = {0.38F, 0.62F};
    _bladeFire->startSize = {0.3F, 0.46F};
    _bladeFire->startColor =
        flame ? ColorSource(Color::White) : ColorSource(Color(1, 0.4F, 0.06F, 0.9F), Color(1, 0.75F, 0.3F, 0.9F));
    Shape(*_bladeFire, ParticleShape::Kind::Edge, 0.4F);
    _bladeFire->startVelocity = {0, 0.21F, 0};
    _bladeFire->noise = 0.03F;
    _bladeFire->sizeOverLife = FlameCurve(0.9F);
    SetupFlameRenderer(*_bladeFire, flame != nullptr);

    _swingTrail = NewTrail("SigFx_SwingFire", {1, 0.32F, 0.04F, 1}, {1, 0.88F, 0.5F, 1}, 0.32F, 0.55F);
    // Alpha falls from 0.9 to 0 along the trail while the colour darkens from pale yellow to deep
    // red, so the far end fades out instead of stopping at a hard edge.
    _swingTrail->colorAlong = Gradient{{0, Color(1, 0.9F, 0.55F, 0.9F)},
                                       {0.35F, Color(1, 0.42F, 0.06F, 0.68F)},
                                       {0.5F, Color(0.91F, 0.34F, 0.05F, 0.55F)},
                                       {1, Color(0.6F, 0.06F, 0.02F, 0)}};
}

}  // namespace vorlane
