// The materials, textures and makers that the costume effects share.

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"

namespace vorlane {
namespace {

constexpr const char* kParticleShader = "Particles/Unlit";
/// A tongue of flame fits a hexagon with a quarter of its picture left out; more corners spare under 2 % more.
constexpr int kFlameCorners = 6;
/// The share of the flame particles that is drawn, each with a picture as much brighter as a faint one would be.
constexpr float kFlameDrawnShare = 0.5F;

float Smooth(float a) {
    a = std::clamp(a, 0.0F, 1.0F);
    return a * a * (3 - 2 * a);
}

std::uint8_t Alpha(float value) {
    return static_cast<std::uint8_t>(Smooth(value) * 255);
}

float Across(int index, int n) {
    return (static_cast<float>(index) + 0.5F) / static_cast<float>(n) * 2 - 1;
}

TexturePtr NewTexture(int width, int height, const char* name) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = name;
    texture->wrap = Texture::Wrap::Clamp;
    texture->filter = Texture::Filter::Linear;
    return texture;
}

/// A tongue of flame, bottom row first: white-hot at its root, orange and red towards a pointed top.
TexturePtr FlameTex() {
    constexpr int kWidth = 32;
    constexpr int kHeight = 64;
    /// One tongue among all the particles would be this faint.
    constexpr float kFaintAlpha = 0.5F;
    constexpr float kDrawnAlpha = std::min(kFaintAlpha / kFlameDrawnShare, 1.0F);
    TexturePtr texture = NewTexture(kWidth, kHeight, "SigFx_FlameTex");
    for (int y = 0; y < kHeight; ++y) {
        const float v = (static_cast<float>(y) + 0.5F) / kHeight;
        const float half = 0.5F * std::sqrt(std::clamp(v * 5, 0.0F, 1.0F)) * std::pow(1 - v, 0.9F) * 1.6F;
        for (int x = 0; x < kWidth; ++x) {
            const float u = std::abs(Across(x, kWidth)) * 0.5F;
            const float inside = half <= 0 ? 0 : 1 - u / half;
            const float heat = std::clamp(inside * (1.1F - v), 0.0F, 1.0F);
            const auto channel = [](float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0F, 1.0F) * 255); };
            // Many overlap and add up, so each is mostly orange, and as bright as the share of them that is drawn
            // asks for.
            const auto alpha = static_cast<std::uint8_t>(static_cast<float>(Alpha(inside * 1.5F)) * kDrawnAlpha);
            texture->SetPixel(x, y, {255, channel(0.22F + 0.6F * heat), channel(0.03F + 0.45F * heat * heat), alpha});
        }
    }
    return texture;
}

}  // namespace

MaterialPtr CostumeSignatureFx::Additive(TexturePtr tex, const std::string& name) {
    const Shader* shader = Shader::Find(kParticleShader);
    if (!shader) return nullptr;
    auto material = std::make_shared<Material>(*shader, name);
    material->values.additive = 1;
    material->values.color = Color::White;
    material->renderQueue = RenderQueues::kTransparent;
    material->baseMap = std::move(tex);
    return material;
}

TexturePtr CostumeSignatureFx::Tex(int n, bool ring) {
    TexturePtr texture = NewTexture(n, n, ring ? "SigFx_RingTex" : "SigFx_SoftTex");
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = Across(x, n);
            const float v = Across(y, n);
            const float r = std::sqrt(u * u + v * v);
            const float shape = ring ? 1 - std::abs(r - 0.82F) / 0.14F : 1 - r;
            texture->SetPixel(x, y, {255, 255, 255, Alpha(shape)});
        }
    }
    return texture;
}

MaterialPtr CostumeSignatureFx::Mat() {
    if (!_mat) _mat = Additive(Tex(32, false), "SigFx_Soft");
    return _mat;
}

MaterialPtr CostumeSignatureFx::RingMat() {
    if (!_ringMat) _ringMat = Additive(Tex(64, true), "SigFx_Ring");
    return _ringMat;
}

MaterialPtr CostumeSignatureFx::TrailMat() {
    if (_trailMat) return _trailMat;
    constexpr int kWidth = 64;
    constexpr int kHeight = 16;
    TexturePtr texture = NewTexture(kWidth, kHeight, "SigFx_TrailTex");
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t alpha = Alpha(1 - std::abs(Across(y, kHeight)));
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, {255, 255, 255, alpha});
    }
    _trailMat = Additive(texture, "SigFx_Trail");
    return _trailMat;
}

MaterialPtr CostumeSignatureFx::FlameMat() {
    if (_flameTried) return _flameMat;
    _flameTried = true;
    if (const auto asset = Resources::Load<Material>("Fx/SigFx_FlameReal")) {
        _flameMat = std::make_shared<Material>(*asset);
        _flameMat->name = "SigFx_FlameReal(rt)";
        return _flameMat;
    }
    if (const Shader* real = Shader::Find("ZR/FlameReal")) {
        _flameMat = std::make_shared<Material>(*real, "SigFx_FlameReal(rt)");
        _flameMat->renderQueue = RenderQueues::kTransparent;
        // A shader of ours draws what its texture holds: without one every flame would be a white square.
        _flameMat->baseMap = FlameTex();
        _flameOutline = SeenOutline(*_flameMat->baseMap, kFlameCorners);
        _flameMat->values.additive = 1;
        return _flameMat;
    }
    const Shader* shader = Shader::Find("ZR/Flame");
    if (!shader) {
        if (const auto borrowed = Resources::Load<Material>("Model/Pet/209006_Dodidi_FX/Dodidi_SH_Flame")) {
            shader = &borrowed->GetShader();
        }
    }
    if (shader) {
        _flameMat = std::make_shared<Material>(*shader, "SigFx_FootFlame");
        _flameMat->renderQueue = RenderQueues::kTransparent;
    }
    return _flameMat;
}

void CostumeSignatureFx::SetupFlameRenderer(ParticleSystem& ps, [[maybe_unused]] bool hasFlameMat) {
    // Every particle here carries its age and a random value of its own, which is what the flame shader reads; so
    // nothing has to be switched on for it.
    ps.GetRenderer()->pivot = {0, 0.42F};
    ps.startRotation = {-0.2F * Math::kRadToDeg, 0.2F * Math::kRadToDeg};
    // Many tongues overlap, so the clear corners of their pictures would be drawn many times over, and so would
    // faint tongues where fewer bright ones give the same fire.
    const MaterialPtr material = ps.GetRenderer()->SharedMaterial();
    if (material && _flameMat && material->baseMap == _flameMat->baseMap) {
        ps.GetRenderer()->outline = _flameOutline;
        ps.GetRenderer()->drawnShare = kFlameDrawnShare;
    }
}

Gradient CostumeSignatureFx::Fade() {
    return Gradient{
        {0, Color(1, 1, 1, 0)}, {0.12F, Color(1, 1, 1, 1)}, {0.6F, Color(1, 1, 1, 0.7F)}, {1, Color(1, 1, 1, 0)}};
}

Ref<ParticleSystem> CostumeSignatureFx::NewPS(const std::string& name, MaterialPtr mat, int max) {
    const Ref<Node> holder = node->AddChild(name);
    holder->SetLayer(node->Layer());
    const Ref<ParticleSystem> ps = holder->Add<ParticleSystem>();
    ps->StopAndClear();
    ps->GetRenderer()->SetSharedMaterial(std::move(mat));
    ps->playOnEnable = false;
    ps->worldSpace = true;
    ps->maxParticles = max;
    return ps;
}

Ref<TrailRenderer> CostumeSignatureFx::NewTrail(const std::string& name, Color main, Color hot, float time,
                                                float width) {
    const Ref<Node> holder = node->AddChild(name);
    holder->SetLayer(node->Layer());
    const Ref<TrailRenderer> trail = holder->Add<TrailRenderer>();
    trail->SetSharedMaterial(TrailMat());
    trail->time = time;
    trail->minVertexDistance = 0.03F;
    trail->emitting = false;
    trail->width = std::max(node->WorldScale().y, 0.0001F) * width;
    trail->widthAlong = ScaleRamp{{0, 1}, {0.25F, 0.84F}, {0.5F, 0.5F}, {0.75F, 0.16F}, {1, 0}};
    trail->colorAlong = Gradient{{0, Color(hot.r, hot.g, hot.b, 0.95F)},
                                 {0.4F, Color(main.r, main.g, main.b, 0.7F)},
                                 {0.5F, Color(main.r, main.g, main.b, 0.6F)},
                                 {1, Color(main.r, main.g, main.b, 0)}};
    return trail;
}

}  // namespace vorlane
