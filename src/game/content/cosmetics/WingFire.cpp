// The phoenix's wings of fire: putting them on, the quality tiers, the objects, materials and meshes, and the order of
// each frame.

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingFlyPose.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr const char* kParticleShader = "Particles/Unlit";
constexpr const char* kCoreShader = "ZR/WingFireCore";
constexpr const char* kFlameReal = "ZR/FlameReal";
// The stored setting is looked up by this exact spelling; with another one, CurTier would read the
// default.
constexpr const char* kFps = "ResolutionIdex";
constexpr int kFps45 = 1;
// Longest step, in seconds, that one frame may advance the effect: after a stall of 0.5 it moves
// on by 0.1.
constexpr float kStepCap = 0.1F;
/// The clock is read in single precision; it is wound back now and then, with every time kept against it.
constexpr float kClockWrap = 4096;
constexpr int kDotSide = 32;

Ref<Node> ModelOf(const Ref<ObjectControl>& actor) {
    return actor && actor->listener ? actor->listener->node : nullptr;
}

float Clamped01(float x) {
    return std::clamp(x, 0.0F, 1.0F);
}

/// The pictures of the wings, painted once: each of the textures that the wing loads by path.
TexturePtr Paint(std::string_view name, int width, int height, auto&& pixel) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = std::string(name);
    texture->wrap = Texture::Wrap::Clamp;
    texture->filter = Texture::Filter::Linear;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampled at the pixel's centre, so u and v never reach 0 or 1: at width 16 the first
            // column has u = 0.03125.
            const float u = (static_cast<float>(x) + 0.5F) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5F) / static_cast<float>(height);
            texture->SetPixel(x, y, pixel(u, v));
        }
    }
    return texture;
}

// Neighbouring ramps share their colour at 0.33 and 0.66, so there is no visible step. A heat of
// 0.5 lies about halfway from orange to yellow. Channels and alpha are clamped before they become
// bytes, so an alpha of 0.5 gives 127.
Color32 Fire(float heat, float alpha) {
    // White at the hottest, through yellow and orange to a deep red.
    const Color hot = heat > 0.66F   ? Color::Lerp({1, 0.86F, 0.45F}, {1, 1, 0.9F}, (heat - 0.66F) / 0.34F)
                      : heat > 0.33F ? Color::Lerp({1, 0.42F, 0.08F}, {1, 0.86F, 0.45F}, (heat - 0.33F) / 0.33F)
                                     : Color::Lerp({0.62F, 0.06F, 0.02F}, {1, 0.42F, 0.08F}, heat / 0.33F);
    const auto byte = [](float c) { return static_cast<std::uint8_t>(Clamped01(c) * 255); };
    return {byte(hot.r), byte(hot.g), byte(hot.b), byte(alpha)};
}

/// A tongue of flame along u, wide at the root and licking out at the tip, in the band of v it is given.
float Tongue(float u, float across) {
    // 1 along the middle of the band and 0 at both borders. The flame's width below falls from 1
    // at the root to 0.25 at the tip, and what lies outside it clamps to 0.
    const float edge = 1 - std::abs(across * 2 - 1);
    const float width = 0.25F + 0.75F * std::pow(1 - u, 0.7F);
    const float lick = 0.5F + 0.5F * std::sin(u * 19 + across * 7);
    // The last factor fades the final fifth of the length: 1 up to u = 0.8, 0.5 at u = 0.9 and 0
    // at the tip.
    return Clamped01((edge - (1 - width)) / std::max(width, 0.01F) * 1.6F) * (0.75F + 0.25F * lick) *
           Clamped01((1 - u) * 5);
}

// Paints the picture that belongs to the path, and gives null for a path it does not know.
TexturePtr MakeFireTexture(std::string_view path) {
    if (path == "Fx/WingFire_Trail") {
        // Across the ribbon in x, along it in y: 0.08 at the tip, 0.8 at the end.
        return Paint(path, 16, 64, [](float u, float v) {
            const float across = 1 - std::abs(u * 2 - 1);
            // Full up to v = 0.08 and gone at 0.83. The trail mesh ends at v = 0.8, where 0.04 is
            // left, so the ribbon dies out without a hard edge.
            const float fade = Clamped01(1 - (v - 0.08F) / 0.75F);
            return Fire(0.3F + 0.7F * across * fade, across * across * Clamped01(fade * 1.4F));
        });
    }
    if (path == "Fx/WingFire_Blades") {
        // Four bands, one for each blade of a side, the top band for the top blade.
        return Paint(path, 128, 128, [](float u, float v) {
            // Position inside the quarter: v = 0.8 gives 3.2 and so 0.2 of the way up the top
            // band. BladeMesh picks the matching quarter for a blade.
            const float band = std::fmod(v * 4, 1.0F);
            const float shape = Tongue(u, band);
            return Fire(0.12F + 0.55F * shape * (1 - 0.6F * u), shape * 0.9F);
        });
    }
    if (path == "Fx/WingFire_CoreTex") {
        // Across the core in x, along it in y: a hot line down the middle that cools to its edges.
        return Paint(path, 16, 32, [](float u, float v) {
            const float across = 1 - std::abs(u * 2 - 1);
            return Fire(0.35F + 0.4F * across * (1 - 0.5F * v), across * across);
        });
    }
    if (path == "Fx/WingFire_Deco") {
        return Paint(path, 128, 128, [](float u, float v) {
            if (v < 0.5F) {
                // A soft glow in the lower half.
                const float cx = u * 2 - 1;
                // Maps the lower half, v from 0 to 0.5, onto -1 to 1, which centres the glow at v
                // = 0.25.
                const float cy = v * 4 - 1;
                const float r = std::sqrt(cx * cx + cy * cy);
                return Fire(0.55F * Clamped01(1 - r), Clamped01(1 - r) * Clamped01(1 - r) * 0.9F);
            }
            // Two feathers of flame in the upper quarters.
            const float qu = std::fmod(u * 2, 1.0F);
            const float qv = (v - 0.5F) * 2;
            // The arguments are swapped against the blades, so these flames run up v and not along
            // u. The right one is painted at 0.8 of the strength.
            const float shape = Tongue(qv, qu) * (u < 0.5F ? 1 : 0.8F);
            return Fire(0.4F + 0.6F * shape, shape);
        });
    }
    return nullptr;
}

// Null if the texture or the shader is missing, and Build then leaves that part out. The painted
// textures are found only after LoadMats has registered their provider, so callers run it first.
MaterialPtr Textured(const char* path, const char* name, bool additive, Color color, int queue) {
    const TexturePtr texture = Resources::Load<Texture>(path);
    const Shader* shader = Shader::Find(kParticleShader);
    if (!texture || !shader) return nullptr;
    auto material = std::make_shared<Material>(*shader, name);
    material->values.additive = additive ? 1 : 0;
    material->values.color = color;
    material->renderQueue = queue;
    material->baseMap = texture;
    return material;
}

}  // namespace

// ---- Putting them on ----

void WingFire::SetEquipped(Ref<ObjectControl> ctl, bool on) {
    Errors::Guard("WingFire::SetEquipped", [&] {
        const Ref<Node> model = ModelOf(ctl);
        if (!model) return;
        WingCapeHider::Set(ctl, on);
        WingAura::SetEquippedFire(ctl, on);
        // Without a WingAura on the model CurTier could only answer Off, so no WingFire is added.
        // Taking the wings off does not remove an existing one: it sees FireWings change in its
        // next late frame and hides itself.
        if (!on || !model->Get<WingAura>()) return;
        Ref<WingFire> fire = model->Get<WingFire>();
        if (!fire) fire = model->Add<WingFire>();
        // Actors other than the hero get the cheapest tier, whatever the settings say.
        fire->Lite = ctl != Ref<ObjectControl>(PlayerControl::Instance);
    });
}

bool WingFire::Shown(Ref<ObjectControl> ctl) {
    const Ref<Node> model = ModelOf(ctl);
    const Ref<WingFire> fire = model ? model->Get<WingFire>() : nullptr;
    return fire && fire->IsActiveAndEnabled() && fire->_shown;
}

// ---- Tiers ----

WingFire::Tier WingFire::CurTier() {
    // Looked up again while null, since the WingAura may be added after this component was
    // created.
    if (!_wa) _wa = node->Get<WingAura>();
    if (!_wa || !_wa->FireWings || !_wa->IsShown()) return Tier::Off;
    // Off means that nothing is forced. A forced tier wins over Lite and the settings, but not
    // over the test above, so it cannot show wings that are not worn.
    if (ForceTier != Tier::Off) return ForceTier;
    const double now = Time::Unscaled();
    // The settings are read at most once a second, on unscaled time, so a change can take up to a
    // second to show even while the game is paused.
    if (now >= _nextOptCheck) {
        _nextOptCheck = now + 1;
        _fps45 = Preferences::GetInt(kFps, kFps45) == kFps45;
        _ultra = LowSpecMode::UltraOn();
    }
    // Low-spec mode and Lite come before the frame rate setting, which then chooses between Mid
    // and Full. With nothing stored, the default makes it Mid.
    if (Lite || _ultra) return Tier::Lite;
    return _fps45 ? Tier::Mid : Tier::Full;
}

void WingFire::SetMax(const Ref<ParticleSystem>& ps, int max) {
    // The limit never drops below 1, so the 0 that Lite passes for the trail and the embers
    // becomes 1; that is why Lite also clears both.
    if (ps) ps->maxParticles = std::max(max, 1);
}

void WingFire::ApplyTier(Tier tier) {
    _tier = tier;
    switch (tier) {
        // The limits are left as they are, because OnLateFrame follows this with Show(false),
        // which stops and clears the systems.
        case Tier::Off: return;
        case Tier::Full:
            SetMax(_body, FULL_BODY);
            SetMax(_trailFx, FULL_TRAIL);
            SetMax(_ember, FULL_EMBER);
            return;
        case Tier::Mid:
            SetMax(_body, MID_BODY);
            SetMax(_trailFx, MID_TRAIL);
            SetMax(_ember, MID_EMBER);
            return;
        case Tier::Lite:
            SetMax(_body, LITE_BODY);
            SetMax(_trailFx, 0);
            SetMax(_ember, 0);
            if (_trailFx) _trailFx->Clear();
            if (_ember) _ember->Clear();
            return;
    }
}

// Switches the built parts together and passes over those that could not be made, so it also works
// before Build has run.
void WingFire::Show(bool show) {
    _shown = show;
    for (const Ref<Node>& part : {_coreGo, _bladeGo, _decoGo, _trailGo}) {
        if (part) part->SetActive(show);
    }
    for (const Ref<ParticleSystem>& ps : {_body, _trailFx, _ember}) {
        if (!ps) continue;
        if (show) {
            ps->Play();
        } else {
            ps->StopAndClear();
        }
    }
    if (show) return;
    ClearTrails();
    // Hiding forgets the pose and position, so the next showing does not carry on from an old
    // place. With _tier back at Off, the next visible tier differs from it and OnLateFrame applies
    // its limits again.
    _poseInit = false;
    _posInit = false;
    _tier = Tier::Off;
}

// ---- Life ----

void WingFire::OnCreate() {
    _wa = node->Get<WingAura>();
    _ctl = node->GetInParents<ObjectControl>();
}

void WingFire::OnEnable() {
    _poseInit = false;
    _posInit = false;
    _tipInit = false;
}

void WingFire::OnDisable() {
    Show(false);
}

void WingFire::OnDestroy() {
    // The trail node is created on its own and not under the model, so it would outlive the model;
    // the other parts are children of the model's node.
    if (_trailGo) _trailGo->Destroy();
}

void WingFire::OnLateFrame() {
    const Tier tier = CurTier();
    // Built at the first frame that shows the wings, so a model that never wears them costs no
    // meshes or materials.
    if (tier != Tier::Off && !_built) Build();
    if (!_built) return;
    // The limits are set before Show starts the systems, so they never play with those of another
    // tier.
    if (tier != _tier) ApplyTier(tier);
    if (_shown != (tier != Tier::Off)) Show(tier != Tier::Off);
    if (tier == Tier::Off) return;

    const float dt = std::min(Time::Delta(), kStepCap);
    _t += dt;
    if (_t > kClockWrap) {
        _t -= kClockWrap;
        // Moving the clock and the kept times back together leaves their differences alone:
        // 4096.05 against 4095.5 becomes 0.05 against -0.5, still 0.55 apart. A new field that
        // holds a moment of _t has to join this list.
        for (float* time : {&_pulseT0, &_skillT0, &_stretchT0, &_brakeT0, &_lastBeat}) *time -= kClockWrap;
        for (float& time : _trTime) time -= kClockWrap;
    }
    ReadMotion(dt);
    UpdateState(dt);
    UpdatePose(dt);
    // Chosen once a frame, so the meshes, particles and trails are all made for the same view.
    const Ref<Camera> cam = ViewCamOverride ? ViewCamOverride : Camera::Main();
    BuildCore(cam);
    BuildBlades(cam);
    BuildDeco(cam);
    // With no time passing, no flames are emitted, while the meshes are still rebuilt for the
    // camera.
    if (dt > 0) EmitBody(dt, cam);
    UpdateTrails(dt, cam);
}

std::string WingFire::Diag() const {
    // Indexed by the value of Tier, so the names have to keep the order of the enum.
    static constexpr const char* kNames[] = {"Off", "Lite", "Mid", "Full"};
    const auto count = [](const Ref<ParticleSystem>& ps) { return ps ? ps->ParticleCount() : 0; };
    return Format("tier={0} body={1} trail={2} ember={3} spread={4}/{5} moveW={6} mount={7}",
                  kNames[static_cast<int>(_tier)], count(_body), count(_trailFx), count(_ember),
                  Format("{0:F2}", _spread[0]), Format("{0:F2}", _spread[3]), Format("{0:F2}", _moveW),
                  Format("{0:F2}", _mountW));
}

// ---- What is built ----

void WingFire::LoadMats() {
    if (_matTried) return;
    // Set before the work, so a missing asset is not searched for again at each call.
    _matTried = true;
    if (const auto asset = Resources::Load<Material>("Fx/WingFire_Flame")) {
        // A copy, so that changes made at run time do not reach the loaded asset.
        _flameMat = std::make_shared<Material>(*asset);
        _flameMat->name = "WingFire_Flame(rt)";
    } else {
        _flameMat = CostumeSignatureFx::FlameMat();
    }
    if (const auto asset = Resources::Load<Material>("Fx/WingFire_Core")) {
        _coreMat = std::make_shared<Material>(*asset);
        _coreMat->name = "WingFire_Core(rt)";
    } else if (const Shader* shader = Shader::Find(kCoreShader)) {
        _coreMat = std::make_shared<Material>(*shader, "WingFire_Core(rt)");
        _coreMat->renderQueue = RenderQueues::kTransparent;
    }
    // The static makes the registration happen once for the whole run, however many WingFire
    // objects call this. It has to come before the load below, which may need a painted texture.
    [[maybe_unused]] static const bool painted = [] {
        Resources::AddProvider<Texture>("Fx/WingFire_", MakeFireTexture);
        return true;
    }();
    // The core's colour comes from across the strip, which is what its texture holds.
    if (_coreMat && !_coreMat->baseMap) _coreMat->baseMap = Resources::Load<Texture>("Fx/WingFire_CoreTex");
}

MaterialPtr WingFire::TrailMat() {
    if (!_trailTexTried) {
        _trailTexTried = true;
        LoadMats();
        // A null result is remembered as well; MakeTrailObject then falls back to the core
        // material. The queues 2990, 2995 and 3000 put the decoration before the blades and the
        // trail last.
        _trailTexMat = Textured("Fx/WingFire_Trail", "WingFire_Trail(rt)", true, {1.2F, 1.05F, 0.95F, 1}, 3000);
    }
    return _trailTexMat;
}

MaterialPtr WingFire::BladeMat() {
    if (!_bladeTried) {
        _bladeTried = true;
        LoadMats();
        _bladeMat = Textured("Fx/WingFire_Blades", "WingFire_Blades(rt)", false, {1.25F, 1.15F, 1.05F, 1}, 2995);
    }
    return _bladeMat;
}

MaterialPtr WingFire::DecoMat() {
    if (!_decoTried) {
        _decoTried = true;
        LoadMats();
        _decoMat = Textured("Fx/WingFire_Deco", "WingFire_Deco(rt)", false, Color::White, 2990);
    }
    return _decoMat;
}

MaterialPtr WingFire::EmberMat() {
    // Only a finished material is remembered, so a shader that was not found is looked for again
    // at the next call, unlike in the three methods above.
    if (_emberMat) return _emberMat;
    const Shader* shader = Shader::Find(kParticleShader);
    if (!shader) return nullptr;
    if (!_dotTex) {
        auto dot = std::make_shared<Texture>(kDotSide, kDotSide);
        dot->name = "WingFire_Dot";
        dot->wrap = Texture::Wrap::Clamp;
        dot->filter = Texture::Filter::Linear;
        for (int y = 0; y < kDotSide; ++y) {
            for (int x = 0; x < kDotSide; ++x) {
                const float cx = (static_cast<float>(x) + 0.5F) / kDotSide * 2 - 1;
                const float cy = (static_cast<float>(y) + 0.5F) / kDotSide * 2 - 1;
                // Falls from 1 at the centre to 0 at the rim, and is squared for a softer edge:
                // halfway out it is 0.5, which gives an alpha of 63.
                const float a = Clamped01(1 - std::sqrt(cx * cx + cy * cy));
                dot->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255)});
            }
        }
        _dotTex = dot;
    }
    _emberMat = std::make_shared<Material>(*shader, "WingFire_Ember");
    _emberMat->values.additive = 1;
    _emberMat->values.color = Color::White;
    _emberMat->renderQueue = RenderQueues::kTransparent;
    _emberMat->baseMap = _dotTex;
    return _emberMat;
}

// Builds the strips with texture coordinates and triangles, leaving the positions unset. Point k
// of strip j owns vertices (j * points + k) * 2 and the next one, so with 11 points strip 1 starts
// at vertex 22. It needs at least 2 points, since it divides by points - 1.
MeshPtr WingFire::StripMesh(const std::string& name, int strips, int points, bool rootToTip) {
    std::vector<MeshVertex> vertices(static_cast<std::size_t>(strips * points * 2));
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(strips * (points - 1) * 6));
    for (int j = 0; j < strips; ++j) {
        const int first = j * points * 2;
        for (int k = 0; k < points; ++k) {
            // From root to tip d runs from 0 to 1; otherwise it runs from 0.08 to 0.8, the stretch
            // the trail texture is painted for.
            const float d = rootToTip ? static_cast<float>(k) / static_cast<float>(points - 1)
                                      : 0.08F + 0.72F * static_cast<float>(k) / static_cast<float>(points - 1);
            vertices.at(first + 2 * k).uv = {0, d};
            vertices.at(first + 2 * k + 1).uv = {1, d};
            // The last point closes the strip and starts no segment, so strips are not joined to
            // each other.
            if (k + 1 == points) continue;
            const auto l0 = static_cast<std::uint32_t>(first + 2 * k);
            // Two triangles between this pair of vertices and the next: 0, 2, 1 and 1, 2, 3 for
            // the first segment.
            indices.insert(indices.end(), {l0, l0 + 2, l0 + 1, l0 + 1, l0 + 2, l0 + 3});
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    mesh->name = name;
    return mesh;
}

MeshPtr WingFire::BladeMesh() {
    MeshPtr mesh = StripMesh("WingFireBladeMesh", WINGS, PTS, true);
    const std::span<MeshVertex> vertices = mesh->EditVertices();
    for (int w = 0; w < WINGS; ++w) {
        // Blades repeat their number on the second side, so both sides share the same four bands.
        const int i = w % BLADES;
        for (int k = 0; k < PTS; ++k) {
            // Reaches its end at point 10: k = 0 gives 0.01, k = 5 gives 0.4975, and from k = 10
            // on it stays at 0.985.
            const float u = Clamped01(static_cast<float>(k) / 10) * 0.975F + 0.01F;
            // Blade 0 takes the top quarter, v from 0.754 to 0.996. The margin of 0.004 keeps
            // linear filtering from picking up the neighbouring band.
            vertices[(w * PTS + k) * 2].uv = {u, static_cast<float>(3 - i) * 0.25F + 0.004F};
            vertices[(w * PTS + k) * 2 + 1].uv = {u, static_cast<float>(4 - i) * 0.25F - 0.004F};
        }
    }
    return mesh;
}

MeshPtr WingFire::DecoMesh() {
    std::vector<MeshVertex> vertices(24);
    std::vector<std::uint32_t> indices;
    const std::array<Rect, 3> areas{Rect{0.004F, 0.004F, 0.992F, 0.492F}, Rect{0.004F, 0.504F, 0.492F, 0.492F},
                                    Rect{0.504F, 0.504F, 0.492F, 0.492F}};
    for (int q = 0; q < 6; ++q) {
        // Six quads share three areas in pairs: 0 and 1 show the glow of the lower half, 2 and 3
        // the left feather, 4 and 5 the right one.
        const Rect& area = areas.at(q / 2);
        const float ua = area.x, ub = area.x + area.width, va = area.y, vb = area.y + area.height;
        vertices.at(4 * q).uv = {ua, va};
        vertices.at(4 * q + 1).uv = {ub, va};
        vertices.at(4 * q + 2).uv = {ua, vb};
        vertices.at(4 * q + 3).uv = {ub, vb};
        const auto b = static_cast<std::uint32_t>(4 * q);
        indices.insert(indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    mesh->name = "WingFireDecoMesh";
    return mesh;
}

// Gives null without a material, so callers test the result. The system loops but has an emission
// rate of 0, so its particles have to be emitted by code. With `world` set they stay where they
// were born; otherwise they move along with the model.
Ref<ParticleSystem> WingFire::NewPS(const std::string& name, MaterialPtr material, int max, bool world) {
    if (!material) return nullptr;
    const Ref<Node> holder = node->AddChild(name);
    holder->SetLayer(node->Layer());
    const Ref<ParticleSystem> ps = holder->Add<ParticleSystem>();
    ps->StopAndClear();
    ps->GetRenderer()->SetSharedMaterial(std::move(material));
    ps->playOnEnable = false;
    ps->loop = true;
    ps->worldSpace = world;
    ps->maxParticles = max;
    ps->startSpeed = 0;
    ps->startLifetime = 0.6F;
    ps->startSize = 0.3F;
    ps->rateOverTime = 0;
    ps->shape.radius = 0;
    return ps;
}

// The spine bone wins wherever it stands in the tree, as the search ends there. The first neck
// bone met is the fallback, and with neither the anchor is null.
void WingFire::FindAnchor() {
    _anchor = nullptr;
    Ref<Node> neck;
    for (const Ref<Node>& bone : node->Tree()) {
        if (bone->Name() == "Bip001 Spine1") {
            _anchor = bone;
            return;
        }
        if (!neck && bone->Name() == "Bip001 Neck") neck = bone;
    }
    _anchor = neck;
}

void WingFire::MakeTrailObject() {
    if (!_coreMat) return;
    _trailGo = Node::Create("WingFire_Trail");
    _trailGo->SetLayer(node->Layer());
    if (!_trailMesh) _trailMesh = StripMesh("WingFireTrailMesh", WINGS, TRAIL_N + 1, false);
    const MaterialPtr trail = TrailMat();
    _trailGo->Add<MeshRenderer>(_trailMesh, trail ? trail : _coreMat);
    // Takes over the present state, since Show reaches only the objects that exist when it runs.
    _trailGo->SetActive(_shown);
}

void WingFire::Build() {
    // Set first, so a build that lacks some part is not started again each frame.
    _built = true;
    LoadMats();
    FindAnchor();
    // Without the core material there is neither a core nor a trail; the blades, decoration and
    // particles depend on their own materials.
    if (_coreMat) {
        _coreGo = node->AddChild("WingFire_Core");
        _coreGo->SetLayer(node->Layer());
        _coreMesh = StripMesh("WingFireCoreMesh", WINGS, PTS, true);
        _coreGo->Add<MeshRenderer>(_coreMesh, _coreMat);
        MakeTrailObject();
    }
    if (const MaterialPtr blades = BladeMat()) {
        _bladeGo = node->AddChild("WingFire_Blades");
        _bladeGo->SetLayer(node->Layer());
        _bladeMesh = BladeMesh();
        _bladeGo->Add<MeshRenderer>(_bladeMesh, blades);
    }
    if (const MaterialPtr deco = DecoMat()) {
        _decoGo = node->AddChild("WingFire_Deco");
        _decoGo->SetLayer(node->Layer());
        _decoMesh = DecoMesh();
        _decoGo->Add<MeshRenderer>(_decoMesh, deco);
    }
    _body = NewPS("WingFire_Body", _flameMat, FULL_BODY, false);
    _trailFx = NewPS("WingFire_TrailFlame", _flameMat, FULL_TRAIL, true);
    for (const Ref<ParticleSystem>& ps : {_body, _trailFx}) {
        if (!ps) continue;
        // The flame material cannot be null here, because NewPS gives no system without one.
        CostumeSignatureFx::SetupFlameRenderer(*ps, _flameMat->GetShader().name == kFlameReal);
        ps->sizeOverLife = ScaleRamp{{0, 0.7F}, {0.3F, 1.05F}, {1, 0.9F}};
    }
    _ember = NewPS("WingFire_Ember", EmberMat(), FULL_EMBER, true);
    if (_ember) {
        constexpr float kGravity = 9.81F;
        _ember->gravity = -0.05F * kGravity;
        // The colour cools from pale yellow to dark red, and the alpha stays at 0.9 or more until
        // 0.6 of the life before it falls to 0, so embers fade out and do not vanish at once.
        _ember->colorOverLife = Gradient{{0, Color(1, 0.92F, 0.6F, 1)},
                                         {0.45F, Color(1, 0.5F, 0.1F, 0.94F)},
                                         {0.6F, Color(0.88F, 0.33F, 0.07F, 0.9F)},
                                         {1, Color(0.7F, 0.1F, 0.02F, 0)}};
        _ember->noise = 0.35F;
        const Ref<ParticleRenderer> renderer = _ember->GetRenderer();
        renderer->mode = ParticleRenderer::Mode::Stretched;
        renderer->stretch = 0.035F;
        renderer->aspect = {1, 1.2F, 1};
    }
}

}  // namespace vorlane
