// What fills a wing: the baked feather texture, the art textures and models, the layer materials, the quads, the
// strands and the smoke.

#include <algorithm>
#include <cmath>
#include <map>

#include "base/Format.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/content/cosmetics/WingAura.h"

namespace vorlane {
namespace {

// Makes what WingAura hangs on its flap joints, and the textures, meshes and materials for it.
// BuildWingVisual asks for a picture from LoadWingTex, falls back to the baked one and wraps it in
// layer materials; MakeWing then fills each flap by model, strands or quads and adds smoke.
// Textures, templates, meshes and the smoke material sit in one cache shared by all wings, while
// layer materials belong to the single wing. The fillers place the art's root point at the flap's
// origin, so that it turns about the place where it joins the body; a model is placed by its box
// instead.
constexpr const char* kWingFolder = "Wing/";
constexpr const char* kEnergyShader = "Custom/EnergyWing";
constexpr const char* kParticleShader = "Particles/Unlit";

/// Shared by every wing of the process. Templates are held by weak handles.
struct Caches {
    std::map<std::string, TexturePtr, std::less<>> _artCache;
    std::map<std::string, Ref<Node>, std::less<>> _modelCache;
    std::map<std::string, std::vector<MeshPtr>, std::less<>> _strandCache;
    TexturePtr _tex;
    MeshPtr _quad;
    MaterialPtr _smokeMat;
    TexturePtr _smokeTex;
};

// Both statics are set up on the first call and in this order, so the caches exist before they are
// handed to RunState, and they are handed over once.
Caches& Shared() {
    static Caches caches;
    [[maybe_unused]] static const bool kept = RunState::Keep(caches);
    return caches;
}

float Smooth(float x) {
    x = Clamp01(x);
    return x * x * (3 - 2 * x);
}

std::uint8_t Byte(float value) {
    // The clamp must come before the cast, because converting a float outside the byte range is
    // undefined. The fraction is cut off, so 0.5 becomes 127.
    return static_cast<std::uint8_t>(Clamp01(value) * 255);
}

// One fan of feathers. Angles are in degrees, lengths in texture units where the whole picture is
// 1 wide. The count must be at least 2, since FeatherAlpha divides by count - 1.
struct FeatherRow {
    int count;
    float from;
    float to;
    float baseLength;
    float peakLength;
    float widthFactor;
};

// The opacity of the fan at one texel. It measures the distance to the nearest point on each
// feather's axis and keeps the strongest result, so overlapping feathers do not add up.
float FeatherAlpha(const FeatherRow& row, float u, float v, float dx, float dy) {
    float best = 0;
    for (int j = 0; j < row.count; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(row.count - 1);
        const float theta = (row.from + Clamp01(t) * (row.to - row.from)) * Math::kDegToRad;
        // Feathers in the middle of the fan are longest. At either end w is 1 - 1.05 * 0.5 =
        // 0.475, so the large row runs from about 0.76 at its ends to nearly 0.95 in the middle.
        const float w = Clamp01(1 - 1.05F * std::abs(t - 0.5F));
        const float length = row.baseLength + w * (row.peakLength - row.baseLength);
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        const float along = std::clamp(dx * c + dy * s, 0.0F, length);
        // Falls to zero over the last 0.06 before the tip. Points past the tip are clamped to it
        // and vanish, while points behind the root keep full strength and form a round end.
        const float tipFade = Clamp01((length - along) / 0.06F);
        const float halfWidth = 0.052F - 0.034F * along / length;
        const float ex = u - (WingAura::ROOT_UV.x + along * c);
        const float ey = v - (WingAura::ROOT_UV.y + along * s);
        const float e = std::sqrt(ex * ex + ey * ey);
        const float width = halfWidth * row.widthFactor;
        // Solid up to a fifth of the width from the axis, then a soft edge out to the full width.
        const float edge = Clamp01((width - e) / (width * 0.8F));
        best = std::max(best, tipFade * Smooth(edge));
    }
    return best;
}

/// The distance from the root to the border of the unit square along one axis; unlimited when parallel to it.
float ToBorder(float root, float direction) {
    if (direction > 0.00001F) return (1 - root) / direction;
    if (direction < -0.00001F) return -root / direction;
    return std::numeric_limits<float>::infinity();
}

// Rounds to three decimals for the strand cache key, so values that print alike share one set of
// meshes.
std::string Fixed3(float value) {
    return Format("{0:F3}", value);
}

}  // namespace

TexturePtr WingAura::LoadWingTex() const {
    if (WingTextureName.empty()) return nullptr;
    Caches& caches = Shared();
    if (const auto found = caches._artCache.find(WingTextureName); found != caches._artCache.end())
        return found->second;
    TexturePtr texture = Texture::Load(kWingFolder + WingTextureName);
    // A null result is stored as well, so a name that gave no texture is not loaded again for each
    // new wing.
    caches._artCache.emplace(WingTextureName, texture);
    return texture;
}

Ref<Node> WingAura::LoadWingModel() const {
    if (WingModelName.empty()) return nullptr;
    Caches& caches = Shared();
    if (const auto found = caches._modelCache.find(WingModelName); found != caches._modelCache.end())
        return found->second;
    const Ref<Node> model = Resources::Template(kWingFolder + WingModelName);
    caches._modelCache.emplace(WingModelName, model);
    return model;
}

TexturePtr WingAura::BakeWingTex() const {
    Caches& caches = Shared();
    // The texture is baked once and shared, so the FeatherCount of the first wing to get here
    // shapes it for those that follow.
    if (caches._tex) return caches._tex;

    constexpr int kSize = 256;
    const int rowA = std::max(FeatherCount, 8);
    // A long outer fan and a shorter, wider one over its base. The lower limits of 8 and 6 keep
    // both counts above the 2 that FeatherAlpha needs. The default of 16 gives 16 and 11 feathers.
    const FeatherRow rows[] = {
        {rowA, 14, 89, 0.58F, 0.95F, 1},
        {std::max(FeatherCount - 5, 6), 24, 80, 0.34F, 0.52F, 1.3F},
    };
    auto texture = std::make_shared<Texture>(kSize, kSize);
    texture->name = "WingFeatherTex";
    texture->filter = Texture::Filter::Linear;
    texture->wrap = Texture::Wrap::Clamp;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Divides by 255, not 256, so the first and last texels fall exactly on 0 and 1.
            const float u = static_cast<float>(x) / 255;
            const float v = static_cast<float>(y) / 255;
            const float dx = u - ROOT_UV.x;
            const float dy = v - ROOT_UV.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx) * Math::kRadToDeg;

            float feathers = 0;
            for (const FeatherRow& row : rows) feathers = std::max(feathers, FeatherAlpha(row, u, v, dx, dy));

            float membrane = 0;
            const float q = (std::min(angle, 89.0F) - 14) / 75;
            if (angle >= 14 && angle <= 89) {
                // The same curve as the feather lengths of the large row, so the membrane ends
                // where those feathers do. It fades over 5 degrees at both sides and stays at 0.7
                // opacity or less, which lets the feathers stand out.
                const float shape = Clamp01(1 - 1.05F * std::abs(Clamp01(q) - 0.5F));
                const float radius = 0.58F + 0.37F * shape;
                const float fadeA = Clamp01((angle - 14) / 5);
                const float fadeB = Clamp01((89 - angle) / 5);
                const float fadeR = Clamp01((radius - d) / 0.05F);
                membrane = fadeA * fadeB * Smooth(fadeR) * 0.7F;
            }
            // The position counted in feathers of the large row. With 16 feathers over 75 degrees
            // they are 5 degrees apart, so 19 degrees gives 1, right on an axis, and the grey
            // drops to its darkest there. At 21.5 degrees it is 1.5, midway, and stays bright.
            const float p = angle < 14 ? 0 : Clamp01(q) * static_cast<float>(rowA - 1);
            const float frac = p - std::floor(p);
            const float stripe = Clamp01(std::min(frac, 1 - frac) / 0.16F);

            const float grey = (1 - 0.18F * std::min(d / 0.95F, 1.0F)) * (0.7F + 0.3F * stripe);
            texture->SetPixel(x, y, {Byte(grey), Byte(grey), Byte(grey), Byte(std::max(feathers, membrane))});
        }
    }
    caches._tex = texture;
    return texture;
}

MaterialPtr WingAura::WingMat(const TexturePtr& texture, Color color) const {
    const Shader* energy = Shader::Find(kEnergyShader);
    // Without the energy shader the wing still draws through the plain transparent one. The flow
    // and pulse values belong to the energy shader and are set for it alone.
    const Shader& shader = energy ? *energy : Shader::Transparent();
    auto material = std::make_shared<Material>(shader, "WingEnergyMat");
    material->baseMap = texture;
    // The colour may pass 1; its alpha is never used.
    material->values.color = {color.r, color.g, color.b, 1};
    if (energy) {
        material->SetFloat("_FlowSpeed", EnergyFlowSpeed);
        material->SetFloat("_FlowAmount", FlowAmount);
        material->SetFloat("_PulseAmount", PulseAmount);
    }
    material->renderQueue = RenderQueues::kTransparent;
    return material;
}

MeshPtr WingAura::QuadMesh() {
    Caches& caches = Shared();
    if (caches._quad) return caches._quad;
    std::vector<MeshVertex> vertices(4);
    // The origin is the middle of the lower edge, so a texture point (u, v) lies at (u - 0.5, v).
    // FillQuads counts on this when it moves the root point.
    const Vec3 corners[] = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0.5F, 1, 0}, {-0.5F, 1, 0}};
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = corners[i];
        vertices[i].normal = Vec3::Back;
        vertices[i].uv = uvs[i];
    }
    caches._quad = std::make_shared<Mesh>(std::move(vertices), std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    caches._quad->name = "WingQuad";
    return caches._quad;
}

// Cuts the unit square into n sectors around the root, each a fan with the root at its local
// origin, so turning a strand's node swings it about the root. n must be positive; MakeWing calls
// for strands when the count is above 1.
std::vector<MeshPtr> WingAura::StrandMeshes(float rootU, float rootV, int n, float pad) {
    Caches& caches = Shared();
    const std::string key = Fixed3(rootU) + "," + Fixed3(rootV) + "," + std::to_string(n) + "," + Fixed3(pad);
    if (const auto found = caches._strandCache.find(key); found != caches._strandCache.end()) return found->second;

    std::vector<MeshPtr> meshes;
    const float slice = 2 * Math::kPi / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float start = static_cast<float>(i) * slice - pad;
        // Each sector is widened by pad on both sides, so neighbours share twice that. With
        // StrandAngle 4 the pad is 3.6 degrees and the overlap 7.2, which leaves room for them to
        // sway out of step.
        const float span = slice + 2 * pad;
        std::vector<MeshVertex> vertices(10);
        vertices[0].uv = {rootU, rootV};
        vertices[0].normal = Vec3::Back;
        for (int k = 0; k <= 8; ++k) {
            const float angle = start + static_cast<float>(k) / 8 * span;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // The nearer of the two borders is the one the ray meets first, which keeps the
            // texture coordinates inside the picture.
            const float reach = std::min(ToBorder(rootU, c), ToBorder(rootV, s));
            const Vec2 border{rootU + c * reach, rootV + s * reach};
            MeshVertex& vertex = vertices[k + 1];
            vertex.uv = border;
            vertex.position = {border.x - rootU, border.y - rootV, 0};
            vertex.normal = Vec3::Back;
        }
        std::vector<std::uint32_t> indices;
        for (std::uint32_t k = 1; k <= 8; ++k) indices.insert(indices.end(), {0, k + 1, k});
        auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
        mesh->name = "WingStrand" + std::to_string(i);
        meshes.push_back(std::move(mesh));
    }
    caches._strandCache.emplace(key, meshes);
    return meshes;
}

void WingAura::FillQuads(Ref<Node> flap, const std::vector<MaterialPtr>& materials, Vec2 root) {
    for (int i = 0; i < std::ssize(materials); ++i) {
        const float d = WingSize * (1 - 0.05F * static_cast<float>(i));
        const Ref<Node> layer = flap->AddChild("layer" + std::to_string(i));
        // Moves the root point onto the flap's origin. For a root at u 0.12 and size 1.5 the shift
        // is 0.38 * 1.5 = 0.57 in x. Later layers are 5 percent smaller, turned 3 degrees more and
        // set 0.012 further along z, so they do not lie in one plane.
        layer->SetLocalPose({-(root.x - 0.5F) * d, -root.y * d, -0.012F * static_cast<float>(i)},
                            Quat::AngleAxis(3.0F * static_cast<float>(i), Vec3::Forward), {d, d, 1});
        layer->Add<MeshRenderer>(QuadMesh(), materials[i]);
    }
}

void WingAura::FillStrands(Ref<Node> flap, const MaterialPtr& material, Vec2 root) {
    const std::vector<MeshPtr> meshes = StrandMeshes(root.x, root.y, StrandCount, StrandAngle * 0.9F * Math::kDegToRad);
    for (int i = 0; i < std::ssize(meshes); ++i) {
        const Ref<Node> strand = flap->AddChild("strand" + std::to_string(i));
        strand->SetLocalScale({WingSize, WingSize, 1});
        strand->Add<MeshRenderer>(meshes[i], material);
        // The order matters: OnLateFrame expects the strands of one wing in sequence, followed by
        // those of the other.
        _strands.push_back(strand);
    }
}

void WingAura::AttachModel(Ref<Node> flap, Ref<Node> model, const MaterialPtr& layerMaterial) {
    const Ref<Node> copy = model->Clone(flap);
    copy->SetName("model");
    // The turn must be set before measuring, and position and scale must be neutral, because the
    // fit below is worked out from the box of the turned, unscaled copy.
    copy->SetLocalPose(Vec3::Zero, Quat::Euler(WingModelEuler), Vec3::One);

    std::optional<Bounds> box;
    const Mat4 toFlap = flap->WorldMatrix().Inverse();
    const auto include = [&](const Node& holder, const Mesh& mesh) {
        const Bounds own = mesh.LocalBounds();
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter choose the sides: corner 5 is binary 101, so +x,
            // -y, +z. All eight are needed because a rotated box can have its extremes at any of
            // them.
            const Vec3 sign{corner & 1 ? 1.0F : -1.0F, corner & 2 ? 1.0F : -1.0F, corner & 4 ? 1.0F : -1.0F};
            const Vec3 point = toFlap.Point(holder.PointToWorld(own.center + own.extents * sign));
            if (box) {
                box->Include(point);
            } else {
                box = Bounds{point, Vec3::Zero};
            }
        }
    };
    const auto meshRenderers = copy->GetAllInChildren<MeshRenderer>(Search::All);
    const auto skinned = copy->GetAllInChildren<SkinnedMeshRenderer>(Search::All);
    for (const Ref<MeshRenderer>& renderer : meshRenderers) {
        if (renderer->mesh) include(*renderer->node, *renderer->mesh);
    }
    for (const Ref<SkinnedMeshRenderer>& renderer : skinned) {
        if (renderer->mesh) include(*renderer->node, *renderer->mesh);
    }
    // With no mesh to measure there is nothing to fit or tint, and the copy stays as placed.
    if (!box) return;

    // Scales the larger of width and height to WingSize: a box of 3 by 2 at size 1.5 gets 0.5 and
    // ends up 1.5 by 1. The small floor avoids dividing by zero for an empty box.
    const float k = WingSize / std::max({box->Size().x, box->Size().y, 0.0001F});
    copy->SetLocalScale(k);
    // Puts the lower x and y corner of the box at the flap's origin and centres its depth. The
    // offsets are multiplied by k because they were measured before scaling.
    copy->SetLocalPosition({-box->Min().x * k, -box->Min().y * k, -box->center.z * k});

    // Each renderer gets a wing material of its own, which the wing owns and frees with itself.
    const Color tint = layerMaterial ? layerMaterial->values.color : _energy;
    const auto recolour = [&](Renderer& renderer) {
        const MaterialPtr own = renderer.SharedMaterial();
        // Keeps the renderer's own picture and replaces the rest. The tint comes from the first
        // layer, so it already carries the wing's intensity.
        MaterialPtr material = WingMat(own ? own->baseMap : nullptr, tint);
        _ownMats.push_back(material);
        renderer.SetSharedMaterial(std::move(material));
    };
    for (const Ref<MeshRenderer>& renderer : meshRenderers) recolour(*renderer);
    for (const Ref<SkinnedMeshRenderer>& renderer : skinned) recolour(*renderer);
}

TexturePtr WingAura::SmokeTex() {
    Caches& caches = Shared();
    if (caches._smokeTex) return caches._smokeTex;
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture>(kSize, kSize);
    texture->name = "WingSmoke";
    texture->filter = Texture::Filter::Linear;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float cx = (static_cast<float>(x) + 0.5F) / kSize * 2 - 1;
            const float cy = (static_cast<float>(y) + 0.5F) / kSize * 2 - 1;
            // Opacity falls from the centre to zero at the inscribed circle, so the square's
            // corners stay clear, and the noise breaks up the round shape. Pixels are plain white,
            // leaving the colour to the particles.
            const float radial = Clamp01(1 - std::sqrt(cx * cx + cy * cy));
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            const float noise = 0.6F * Math::Noise(0.11F * fx, 0.11F * fy) +
                                0.4F * Math::Noise(0.27F * fx + 13, 0.27F * fy + 7) + 0.35F;
            texture->SetPixel(x, y, {255, 255, 255, Byte(Smooth(radial * Clamp01(noise)))});
        }
    }
    caches._smokeTex = texture;
    return texture;
}

MaterialPtr WingAura::SmokeMat() const {
    Caches& caches = Shared();
    if (caches._smokeMat) return caches._smokeMat;
    const Shader* particle = Shader::Find(kParticleShader);
    // Nothing is cached in this case, so a later wing looks for the shader again; AddSmoke goes
    // without smoke.
    if (!particle) return nullptr;

    MaterialPtr material;
    const Ref<AniEventListener> listener = node->Get<AniEventListener>();
    if (listener) {
        for (const Ref<Node>& effect : listener->EffectList) {
            if (!effect) continue;
            for (const Ref<ParticleRenderer>& renderer : effect->GetAllInChildren<ParticleRenderer>(Search::All)) {
                const MaterialPtr own = renderer->SharedMaterial();
                if (own && own->GetShader().name == particle->name) {
                    // Copies a particle material already used by the actor's effects, so its other
                    // settings carry over, and leaves the original unchanged by the edits below.
                    // The break leaves just the inner loop; the check after it ends the outer one.
                    material = std::make_shared<Material>(*own);
                    break;
                }
            }
            if (material) break;
        }
    }
    if (!material) material = std::make_shared<Material>(*particle);
    material->name = "WingSmoke";
    material->values.additive = 0;
    material->values.color = Color::White;
    material->renderQueue = RenderQueues::kTransparent;
    material->baseMap = SmokeTex();
    // Shared from here on, so wings must not colour it themselves; each system's startColor does
    // that.
    caches._smokeMat = material;
    return material;
}

void WingAura::AddSmoke(Ref<Node> flap, Vec2 root) {
    if (SmokeUVs.empty()) return;
    const MaterialPtr material = SmokeMat();
    if (!material) return;
    for (const Vec2 point : SmokeUVs) {
        const Ref<Node> holder = flap->AddChild("smoke");
        // Smoke points are given in texture coordinates and placed relative to the root, so they
        // stay on the same spot of the picture at any wing size.
        holder->SetLocalPosition({(point.x - root.x) * WingSize, (point.y - root.y) * WingSize, 0});
        holder->SetLayer(node->Layer());
        const Ref<ParticleSystem> smoke = holder->Add<ParticleSystem>();
        smoke->StopAndClear();
        smoke->GetRenderer()->SetSharedMaterial(material);
        smoke->playOnEnable = false;
        smoke->loop = true;
        // Puffs stay where they were emitted and trail behind the actor instead of moving with the
        // wing.
        smoke->worldSpace = true;
        smoke->maxParticles = 60;
        smoke->startLifetime = {1.4F, 2.2F};
        smoke->startSpeed = {0.02F, 0.12F};
        smoke->startSize = {0.3F, 0.55F};
        smoke->startRotation = {0, 360};
        smoke->startColor = SmokeColor;
        smoke->gravity = -0.01F * 9.81F;
        smoke->rateOverTime = 0;
        // Must match the rate that OnLateFrame restores when movement begins. At 7 a unit and a
        // mean life of 1.8 seconds, a speed of about 4.8 units a second reaches the limit of 60
        // particles.
        smoke->rateOverDistance = 7;
        smoke->shape = {.kind = ParticleShape::Kind::Sphere, .radius = 0.08F};
        smoke->sizeOverLife = ScaleRamp{{0, 0.7F}, {1, 1.8F}};
        smoke->colorOverLife = Gradient{
            {0, Color(1, 1, 1, 0)}, {0.12F, Color(1, 1, 1, 1)}, {0.5F, Color(1, 1, 1, 0.6F)}, {1, Color(1, 1, 1, 0)}};
        smoke->spin = {-0.6F * Math::kRadToDeg, 0.6F * Math::kRadToDeg};
        // Started last, so that no particle is born with half the settings in place.
        smoke->Play();
        _smokes.push_back(smoke);
    }
}

}  // namespace vorlane
