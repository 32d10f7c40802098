/*
 * Draws the hero's combat effects in the colours of the worn costume's element, and gives the
 * costume's model an aura and puffs at the feet. A costume change puts the element on a component
 * of the model. Effects the hero takes later pass through Tint, which has a TintState store their
 * own colours before it recolours them; Untint gives those back. The static list _mine remembers
 * the hero's tinted effects so that RetintAll can switch them together. OnLateFrame polls Allowed,
 * builds the two particle systems for a new element, and shows, hides and places them.
 */
#include "game/content/cosmetics/CostumeElementFx.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/WingAura.h"

namespace vorlane {
namespace {

/// Any seed does: the looks' draws only need to be the same from run to run.
constexpr std::uint64_t kShowSeed = 0x636f7374756d65;

using Element = CostumeElementFx::Element;

// Recolor paints dark and middle tones with main and mixes hot in only where the source colour is
// brighter than 0.75.
struct ElementColors {
    Color main;
    Color hot;
};

// Keys are compared as whole text, so "810312" gives Fire, while "0" or a key not listed here
// gives None.
constexpr std::pair<std::string_view, Element> COSTUME_ELEMENT[] = {
    {"810311", Element::Dark},    {"810312", Element::Fire},  {"810313", Element::Ice},      {"810314", Element::Azure},
    {"810315", Element::Crimson}, {"810316", Element::Steel}, {"810317", Element::Hellfire},
};

// Rows follow the numbers of Element from 1 on, and None has no row. A new element needs a row
// here, a wider bound in ColorsOf and a name in NameOf.
constexpr ElementColors COLORS[] = {
    {{0.62F, 0.28F, 1.0F}, {0.92F, 0.78F, 1.0F}},  // Dark
    {{1.0F, 0.42F, 0.08F}, {1.0F, 0.9F, 0.45F}},   // Fire
    {{0.5F, 0.84F, 1.0F}, {0.92F, 0.98F, 1.0F}},   // Ice
    {{0.18F, 0.42F, 1.0F}, {0.7F, 0.85F, 1.0F}},   // Azure
    {{0.9F, 0.12F, 0.1F}, {1.0F, 0.78F, 0.38F}},   // Crimson
    {{0.55F, 0.7F, 0.95F}, {0.9F, 0.95F, 1.0F}},   // Steel
    {{1.0F, 0.3F, 0.04F}, {1.0F, 0.7F, 0.25F}},    // Hellfire
};

// Ice is 3 and so reads row 2. None and numbers outside 1 to 7 give null, which Main and Hot turn
// into white.
const ElementColors* ColorsOf(Element e) {
    const int index = static_cast<int>(e);
    return index >= 1 && index <= 7 ? &COLORS[index - 1] : nullptr;
}

/// A colour over lifetime that changes nothing counts as switched off.
bool IsOn(const ColorSource& source) {
    return source.mode != ColorSource::Mode::Color || source.color != Color::White;
}

// Runs the work and swallows whatever it throws. The work ends at the throw: if
// CostumeSignatureFx::Attach fails in OnCostumeChanged, the recolouring after it is skipped as
// well.
template <class Work>
void Quietly(Work&& work) {
    try {
        work();
    } catch (...) {
        // A broken effect must never stop a skill or a costume change.
    }
}

// Appends the node's own systems first and then those of each child, depth first. It does not
// empty the list, so the caller has to.
void CollectSystems(const Node& node, std::vector<Ref<ParticleSystem>>& out) {
    for (const Ref<ParticleSystem>& system : node.GetAll<ParticleSystem>()) out.push_back(system);
    for (const Node* child : node.ChildrenInPlace()) CollectSystems(*child, out);
}

}  // namespace

// Both statics are set up on the first call, the stream before its registration with RunState,
// which needs it to exist.
RandomStream& CostumeElementFx::ShowRandom() {
    static RandomStream show{kShowSeed};
    [[maybe_unused]] static const bool kept = RunState::Keep(show);
    return show;
}

bool CostumeElementFx::Allowed() {
    if (FxBudget::LowSpec) return false;
    // Without a settings instance the effects count as switched on.
    if (UISetting::Instance && !UISetting::canPlayEffect) return false;
    return !FxBudget::IsIdle();
}

Element CostumeElementFx::ElementOf(std::string_view costumeKey) {
    for (const auto& [key, element] : COSTUME_ELEMENT) {
        if (key == costumeKey) return element;
    }
    return Element::None;
}

Color CostumeElementFx::Main(Element e) {
    const ElementColors* colors = ColorsOf(e);
    return colors ? colors->main : Color::White;
}

Color CostumeElementFx::Hot(Element e) {
    const ElementColors* colors = ColorsOf(e);
    return colors ? colors->hot : Color::White;
}

// Only the brightness m, the largest channel, and the alpha of the source survive; its hue is
// dropped. Black still gives 0.3 of main, so nothing goes fully dark. At m = 0.5, k is 0.725 and h
// is 0: main at 72.5 percent. At m = 1, k is capped at 1 and h is 0.75, so white under Fire
// becomes about (1, 0.78, 0.36), three quarters of the way from main to hot.
Color CostumeElementFx::Recolor(Color c, Element e) {
    const float m = std::max({c.r, c.g, c.b});
    const float k = std::clamp(0.85F * m + 0.3F, 0.0F, 1.0F);
    const float h = std::clamp(3 * (m - 0.75F), 0.0F, 1.0F);
    const Color main = Main(e);
    const Color hot = Hot(e);
    const auto channel = [k, h](float mainValue, float hotValue) {
        const float dim = k * mainValue;
        return dim + h * (hotValue - dim);
    };
    return {channel(main.r, hot.r), channel(main.g, hot.g), channel(main.b, hot.b), c.a};
}

Gradient CostumeElementFx::Recolor(const Gradient& gradient, Element e) {
    Gradient result = gradient;
    // Only the colours change; the key times stay, so the effect keeps its rhythm.
    for (auto& key : result.keys) key.value = Recolor(key.value, e);
    return result;
}

ColorSource CostumeElementFx::Recolor(const ColorSource& setting, Element e) {
    ColorSource result = setting;
    // Recolours just the fields that the mode uses; the others are copied as they were.
    switch (setting.mode) {
        case ColorSource::Mode::Color: result.color = Recolor(setting.color, e); break;
        case ColorSource::Mode::Gradient:
        case ColorSource::Mode::RandomFromGradient: result.gradient = Recolor(setting.gradient, e); break;
        case ColorSource::Mode::TwoColors:
            result.color = Recolor(setting.color, e);
            result.otherColor = Recolor(setting.otherColor, e);
            break;
        case ColorSource::Mode::TwoGradients:
            result.gradient = Recolor(setting.gradient, e);
            result.otherGradient = Recolor(setting.otherGradient, e);
            break;
    }
    return result;
}

// Has to run before the first Apply, while the effect still shows its own colours, because these
// copies are what None restores. The four lists share one index per system.
void CostumeElementFx::TintState::Capture() {
    _ps.clear();
    CollectSystems(*node, _ps);
    _start.clear();
    _life.clear();
    _lifeOn.clear();
    for (const Ref<ParticleSystem>& system : _ps) {
        _start.push_back(system->startColor);
        _life.push_back(system->colorOverLife);
        _lifeOn.push_back(IsOn(system->colorOverLife));
    }
}

// Always computes from the captured colours, never from the shown ones, so going from Fire to Ice
// does not stack one tint on the other, and None is an exact restore. None must not go through
// Recolor, whose white fallback would turn the effect grey.
void CostumeElementFx::TintState::Apply(Element e) {
    if (_ps.empty() || e == _applied) return;
    for (std::size_t i = 0; i < _ps.size(); ++i) {
        const Ref<ParticleSystem>& system = _ps[i];
        // A system may have been destroyed since the capture; its slot stays so that the indices
        // of the other lists still fit.
        if (!system) continue;
        system->startColor = e == Element::None ? _start[i] : Recolor(_start[i], e);
        // A plain white colour over lifetime is left alone: recoloured, it would tint particles
        // that already carry the tint in their start colour.
        if (_lifeOn[i]) system->colorOverLife = e == Element::None ? _life[i] : Recolor(_life[i], e);
    }
    _applied = e;
}

void CostumeElementFx::TintState::OnDestroy() {
    // Without this the static list would go on holding an entry for a destroyed effect.
    std::erase(_mine, Ref<TintState>(this));
}

void CostumeElementFx::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {
    Quietly([&] {
        if (!ctl || ctl->ObjectType != OBJ_TYPE::PLAYER || !ctl->listener) return;
        CostumeSignatureFx::Attach(ctl, costumeKey);

        // Stays None for a costume without an element or while visuals are not allowed, so that
        // RetintAll below then gives the remembered effects their own colours back.
        Element tint = Element::None;
        const Element element = ElementOf(costumeKey);
        if (element != Element::None) {
            const Ref<CostumeElementFx> fx = ctl->listener->node->GetOrAdd<CostumeElementFx>();
            // The element is stored even when visuals are not allowed; OnLateFrame needs it to
            // tint again once they are.
            fx->element = element;
            tint = Allowed() ? element : Element::None;
        }
        RetintAll(tint);
    });
}

void CostumeElementFx::Tint(Ref<ObjectControl> ctl, Ref<Node> effect) {
    Quietly([&] {
        if (!effect || !ctl) return;
        Element element = Element::None;
        const bool hero = ctl->ObjectType == OBJ_TYPE::PLAYER;
        if (hero) {
            CostumeSignatureFx::OnEffect(ctl);
            const Ref<CostumeElementFx> fx = ctl->listener ? ctl->listener->node->Get<CostumeElementFx>() : nullptr;
            if (fx && Allowed()) element = fx->element;
        } else if (!_everTinted) {
            // Until something has been tinted, no effect can carry the hero's colours, so other
            // actors' effects cost nothing here. Afterwards they go on with None, which resets an
            // effect that still shows a tint.
            return;
        }

        Ref<TintState> state = effect->Get<TintState>();
        if (!state) {
            // An effect that was never tinted already has its own colours, so it gets no
            // TintState.
            if (element == Element::None) return;
            state = effect->Add<TintState>();
            state->Capture();
            _everTinted = true;
        }
        state->Apply(element);
        // Only the hero's effects are remembered, and each just once, even if it is taken again
        // without an Untint between.
        if (hero && std::ranges::find(_mine, state) == _mine.end()) _mine.push_back(state);
    });
}

void CostumeElementFx::Untint(Ref<Node> effect) {
    if (!effect || !_everTinted) return;
    const Ref<TintState> state = effect->Get<TintState>();
    if (!state) return;
    // The TintState stays on the effect with its captured colours, so the next Tint need not
    // capture again; only the list forgets it.
    state->Apply(Element::None);
    std::erase(_mine, state);
}

void CostumeElementFx::RetintAll(Element element) {
    if (_mine.empty()) return;
    // Walks a copy, since erasing dead entries from _mine during a loop over it would invalidate
    // the loop. _tmp is kept between calls to reuse its memory and is cleared at the end to let go
    // of the references.
    _tmp = _mine;
    for (const Ref<TintState>& state : _tmp) {
        if (!state) {
            std::erase(_mine, state);
        } else {
            state->Apply(element);
        }
    }
    _tmp.clear();
}

// ---- The aura and the footsteps ----

int CostumeElementFx::Depth(const Node& node, const Node& top) {
    // Counts the steps up to top, which itself has depth 0. If top is not above the node, the
    // count runs on to the root.
    int depth = 0;
    for (Ref<Node> at = Ref<Node>(const_cast<Node*>(&node)); at && at.Get() != &top; at = at->Parent()) ++depth;
    return depth;
}

Gradient CostumeElementFx::FadeGradient() {
    // The keys are white, so only the alpha changes: in by 15 percent of the life, a slow decline
    // to 0.8 at 60 percent, then out.
    return Gradient{
        {0, Color(1, 1, 1, 0)}, {0.15F, Color(1, 1, 1, 1)}, {0.6F, Color(1, 1, 1, 0.8F)}, {1, Color(1, 1, 1, 0)}};
}

namespace {

enum class Group { Hot, Cold, Dark };

// Chooses how particles move, not their colour. Steel and Crimson fall under Hot with Fire and
// Hellfire and get their own colours in a second switch.
Group GroupOf(Element e) {
    switch (e) {
        case Element::Ice:
        case Element::Azure: return Group::Cold;
        case Element::Dark: return Group::Dark;
        default: return Group::Hot;
    }
}

/// Ease in and out from one value to another over the particle's life.
ScaleRamp Eased(float from, float to) {
    // Samples the smooth curve at five keys. From 1.0 to 0.3 they are about 1, 0.89, 0.65, 0.41
    // and 0.3, slow at both ends.
    ScaleRamp ramp;
    for (int i = 0; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4;
        ramp.keys.push_back({t, from + (to - from) * t * t * (3 - 2 * t)});
    }
    return ramp;
}

constexpr float kGravity = 9.81F;

std::string_view NameOf(Element e) {
    // The order has to follow the numbers of Element; the text goes only into material names.
    constexpr std::string_view names[] = {"None", "Dark", "Fire", "Ice", "Azure", "Crimson", "Steel", "Hellfire"};
    const int index = static_cast<int>(e);
    return index >= 0 && index < 8 ? names[index] : "None";
}

}  // namespace

// Sets every value that differs between elements, so it can be run again on a system that was set
// up for another one. It also sets rateOverTime, which OnLateFrame relies on to start the flow
// again after zeroing it.
void CostumeElementFx::SetupAura(ParticleSystem& ps, Element e) {
    const Group group = GroupOf(e);
    ps.shape = {.kind = ParticleShape::Kind::Sphere, .radius = 0.18F};
    ps.rateOverDistance = 0;
    ps.colorOverLife = FadeGradient();
    ps.sizeOverLife = e == Element::Dark ? Eased(0.7F, 1.4F) : Eased(1.0F, 0.3F);
    switch (group) {
        case Group::Hot:
            ps.startLifetime = {0.45F, 0.8F};
            ps.startSpeed = {0.2F, 0.6F};
            ps.startSize = {0.06F, 0.14F};
            ps.startColor = ColorSource(Color(1, 0.55F, 0.1F, 0.95F), Color(1, 0.85F, 0.35F, 0.95F));
            ps.gravity = -0.15F * kGravity;
            ps.rateOverTime = 16;
            ps.startVelocity = {0, 0.9F, 0};
            break;
        case Group::Cold:
            ps.startLifetime = {0.9F, 1.4F};
            ps.startSpeed = {0.03F, 0.15F};
            ps.startSize = {0.05F, 0.11F};
            ps.startColor = ColorSource(Color(0.7F, 0.92F, 1, 0.95F), Color(1, 1, 1, 0.95F));
            ps.gravity = 0.03F * kGravity;
            ps.rateOverTime = 12;
            ps.startVelocity = {0, -0.15F, 0};
            break;
        case Group::Dark:
            ps.startLifetime = {0.8F, 1.3F};
            ps.startSpeed = {0.05F, 0.25F};
            ps.startSize = {0.18F, 0.34F};
            ps.startColor = ColorSource(Color(0.42F, 0.16F, 0.75F, 0.55F), Color(0.12F, 0.04F, 0.22F, 0.45F));
            ps.gravity = -0.02F * kGravity;
            ps.rateOverTime = 10;
            ps.startVelocity = {0, 0.2F, 0};
            break;
    }
    ps.noise = 0.05F;
    // Has to follow the group switch, because it overwrites the start colour set there. Fire, Ice
    // and Dark keep the colour of their group.
    switch (e) {
        case Element::Azure:
            ps.startColor = ColorSource(Color(0.25F, 0.5F, 1, 0.95F), Color(0.72F, 0.86F, 1, 0.95F));
            break;
        case Element::Crimson:
            ps.startColor = ColorSource(Color(0.85F, 0.1F, 0.08F, 0.95F), Color(1, 0.78F, 0.35F, 0.95F));
            break;
        case Element::Steel: ps.startColor = ColorSource(Color(0.6F, 0.75F, 1, 0.95F), Color(1, 1, 1, 0.95F)); break;
        case Element::Hellfire:
            ps.startColor = ColorSource(Color(1, 0.32F, 0.03F, 0.95F), Color(0.55F, 0.05F, 0.02F, 0.95F));
            break;
        default: break;
    }
}

void CostumeElementFx::SetupStep(ParticleSystem& ps, Element e) {
    const Group group = GroupOf(e);
    // Both rates are zero, so puffs come only from the Emit call in EmitStep.
    ps.rateOverTime = 0;
    ps.rateOverDistance = 0;
    ps.shape = {.kind = ParticleShape::Kind::Circle, .radius = 0.16F};
    ps.colorOverLife = FadeGradient();
    ps.sizeOverLife = e == Element::Dark ? Eased(0.6F, 1.6F) : Eased(1.0F, 0.2F);
    ps.gravity = 0;
    switch (group) {
        case Group::Hot:
            ps.startLifetime = {0.35F, 0.6F};
            ps.startSpeed = {0.2F, 0.5F};
            ps.startSize = {0.06F, 0.12F};
            ps.startColor = ColorSource(Color(1, 0.45F, 0.08F, 1), Color(1, 0.8F, 0.3F, 1));
            ps.startVelocity = {0, 0.65F, 0};
            break;
        case Group::Cold:
            ps.startLifetime = {0.5F, 0.8F};
            ps.startSpeed = {0.1F, 0.3F};
            ps.startSize = {0.05F, 0.1F};
            ps.startColor = ColorSource(Color(0.75F, 0.94F, 1, 1), Color(1, 1, 1, 1));
            ps.startVelocity = {0, 0.25F, 0};
            break;
        case Group::Dark:
            ps.startLifetime = {0.6F, 0.9F};
            ps.startSpeed = 0.1F;
            ps.startSize = {0.3F, 0.45F};
            ps.startColor = Color(0.3F, 0.1F, 0.55F, 0.6F);
            ps.startVelocity = {0, 0.05F, 0};
            break;
    }
    switch (e) {
        case Element::Azure: ps.startColor = ColorSource(Color(0.25F, 0.5F, 1, 1), Color(0.72F, 0.86F, 1, 1)); break;
        case Element::Crimson:
            ps.startColor = ColorSource(Color(0.85F, 0.1F, 0.08F, 1), Color(1, 0.75F, 0.3F, 1));
            break;
        case Element::Steel: ps.startColor = ColorSource(Color(0.6F, 0.75F, 1, 1), Color(1, 1, 1, 1)); break;
        case Element::Hellfire:
            ps.startColor = ColorSource(Color(1, 0.35F, 0.04F, 1), Color(0.5F, 0.04F, 0.02F, 1));
            break;
        default: break;
    }
}

TexturePtr CostumeElementFx::SoftTex() {
    if (_softTex) return _softTex;
    constexpr int kSize = 32;
    _softTex = std::make_shared<Texture>(kSize, kSize);
    _softTex->name = "CostumeElementFx_Soft";
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Takes the pixel's centre to the range -1 to 1, which keeps the dot symmetric:
            // columns 15 and 16 give -0.03125 and 0.03125.
            const float u = (static_cast<float>(x) + 0.5F) / kSize * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5F) / kSize * 2 - 1;
            // Falls from 1 in the middle to 0 at the inscribed circle; the corners lie beyond it
            // and are clamped to 0. The smoothing below gives a centre pixel an alpha of 253.
            const float a = std::clamp(1 - std::sqrt(u * u + v * v), 0.0F, 1.0F);
            _softTex->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * (3 - 2 * a) * 255)});
        }
    }
    return _softTex;
}

MaterialPtr CostumeElementFx::MaterialFor(Element e) const {
    if (const auto found = _mats.find(e); found != _mats.end()) return found->second;

    const Shader* particle = Shader::Find("Particles/Unlit");
    // The failure is not cached, so a later call looks for the shader again.
    if (!particle) return nullptr;
    MaterialPtr material;
    // Prefers a copy of a material that one of the model's effects already uses with this shader,
    // and builds a fresh one only if there is none.
    if (const Ref<AniEventListener> listener = node->Get<AniEventListener>()) {
        for (const Ref<Node>& effect : listener->EffectList) {
            // The break below leaves only the inner loop; this test skips the remaining effects
            // once a material is found.
            if (!effect || material) continue;
            for (const Ref<ParticleRenderer>& renderer : effect->GetAllInChildren<ParticleRenderer>(Search::All)) {
                const MaterialPtr own = renderer->SharedMaterial();
                if (own && own->GetShader().name == particle->name) {
                    // Has to be a copy, because the changes below would otherwise show on the
                    // effect it came from.
                    material = std::make_shared<Material>(*own);
                    break;
                }
            }
        }
    }
    if (!material) material = std::make_shared<Material>(*particle);
    material->name = "CostumeElementFx_" + std::string(NameOf(e));
    material->values.additive = 1;
    material->values.color = Color::White;
    material->renderQueue = RenderQueues::kTransparent;

    material->baseMap = SoftTex();
    _mats.emplace(e, material);
    return material;
}

Ref<ParticleSystem> CostumeElementFx::NewSystem(const char* name, const MaterialPtr& material) {
    const Ref<Node> holder = node->AddChild(name);
    holder->SetLayer(node->Layer());
    const Ref<ParticleSystem> ps = holder->Add<ParticleSystem>();
    ps->StopAndClear();
    ps->GetRenderer()->SetSharedMaterial(material);
    // Nothing plays by itself; OnLateFrame starts the aura when it is to be shown.
    ps->playOnEnable = false;
    ps->loop = true;
    // Particles stay where they were born, so the aura trails behind a moving hero and EmitStep
    // can move its node back at once.
    ps->worldSpace = true;
    ps->maxParticles = MAX_PARTICLES;
    return ps;
}

void CostumeElementFx::FindBones() {
    Ref<Node> deepest;
    Ref<Node> deepestFirst;
    int depth = -1;
    int depthFirst = -1;
    for (const Ref<Node>& bone : node->Tree()) {
        const std::string& name = bone->Name();
        if (name.ends_with(" L Foot")) _footL = bone;
        if (name.ends_with(" R Foot")) _footR = bone;
        if (!name.starts_with("Bip001 Xtra")) continue;
        const int d = Depth(*bone, *node);
        // The comparisons are strict, so among equally deep bones the first one found wins.
        if (d > depth) {
            depth = d;
            deepest = bone;
        }
        if (name.starts_with("Bip001 Xtra01") && d > depthFirst) {
            depthFirst = d;
            deepestFirst = bone;
        }
    }
    // The tip of the Xtra01 chain is preferred even when another Xtra chain reaches deeper.
    _capeTip = deepestFirst ? deepestFirst : deepest;
    _capeMid = nullptr;
    const Ref<Node> parent = _capeTip ? _capeTip->Parent() : nullptr;
    if (parent && parent->Name().starts_with("Bip001 Xtra")) {
        // Goes two bones up if that is still an Xtra bone, otherwise one. A chain A, B, C has its
        // tip at C and its middle at A; with A, B the middle is A; a lone bone has none.
        const Ref<Node> grand = parent->Parent();
        _capeMid = grand && grand->Name().starts_with("Bip001 Xtra") ? grand : parent;
    }
}

void CostumeElementFx::Build() {
    FindBones();
    const MaterialPtr material = MaterialFor(element);
    if (!material) {
        // _builtFor stays unchanged, so OnLateFrame would try again every frame; this holds it
        // back for five seconds of unscaled time.
        _nextBuildTry = Time::Unscaled() + 5;
        return;
    }
    _builtFor = element;
    if (!_aura) _aura = NewSystem("ElementAura", material);
    if (!_step) _step = NewSystem("ElementStep", material);
    SetupAura(*_aura, element);
    SetupStep(*_step, element);
    // Makes OnLateFrame, which goes on in the same frame, take its path for showing the aura,
    // where it is set up and played.
    _shown = false;
}

void CostumeElementFx::EmitStep(Vec3 at) {
    // The systems emit around their own node, so it is moved to the foot for the call and then put
    // back.
    const Vec3 before = _step->node->Position();
    _step->node->SetPosition(at);
    _step->Emit(element == Element::Dark ? 3 : 5);
    _step->node->SetPosition(before);
}

void CostumeElementFx::OnDisable() {
    if (_aura) _aura->StopAndClear();
    if (_step) _step->StopAndClear();
    // Both flags start afresh: the next frame after enabling only notes the position, and the
    // aura, stopped here, goes through the path that plays it again.
    _posInit = false;
    _shown = false;
}

void CostumeElementFx::OnLateFrame() {
    if (element == Element::None) return;
    const bool allowed = Allowed();
    if (allowed && _builtFor != element && Time::Unscaled() >= _nextBuildTry) Build();
    const Ref<WingAura> wing = node->Get<WingAura>();
    const bool winged = wing && wing->IsShown();

    bool shown = false;
    if (allowed) {
        shown = _aura && _builtFor == element && !winged;
        // The colours change only when the switch flips, not every frame. This happens even while
        // wings hide the aura, since the combat effects do not depend on it.
        if (allowed != _allowedPrev) {
            _allowedPrev = true;
            RetintAll(element);
        }
    } else if (_allowedPrev) {
        _allowedPrev = false;
        RetintAll(Element::None);
    }

    if (shown != _shown) {
        _shown = shown;
        // Stops the flow at once; when the aura is being shown, SetupAura below sets the rate
        // again.
        if (_aura) _aura->rateOverTime = 0;
        if (!shown) {
            if (_aura) _aura->Clear();
            if (_step) _step->Clear();
            _posInit = false;
            return;
        }
        SetupAura(*_aura, element);
        if (!_aura->IsPlaying()) _aura->Play();
    } else if (!shown) {
        return;
    }

    if (_capeTip) {
        const Vec3 tip = _capeTip->Position();
        // Sits 60 percent of the way from the middle bone to the tip. Without cape bones the aura
        // stays where it was.
        _aura->node->SetPosition(_capeMid ? _capeMid->Position() + (tip - _capeMid->Position()) * 0.6F : tip);
    }

    const Vec3 p = node->Position();
    // The first frame after a start or a hidden spell only notes the place, so that the way
    // covered meanwhile leaves no puff.
    if (!_posInit) {
        _lastPos = p;
        _posInit = true;
        return;
    }
    const float dx = p.x - _lastPos.x;
    const float dz = p.z - _lastPos.z;
    // Measures the straight distance from the last step, ignoring height, in squares to save the
    // root. At 0.5 per frame the second frame reaches 1.0 and steps. A long jump still gives one
    // puff, as _lastPos then moves all the way.
    if (dx * dx + dz * dz < STEP_DIST * STEP_DIST) return;
    _lastPos = p;
    const Ref<Node> foot = _leftNext ? _footL : _footR;
    _leftNext = !_leftNext;
    const Vec3 footAt = foot ? foot->Position() : p;
    const Ref<Node> parent = node->Parent();
    // The height comes from the parent rather than the foot, so a lifted foot still puffs just
    // above the ground.
    const float ground = (parent ? parent->Position().y : p.y) + 0.05F;
    const Ref<ObjectControl> actor = node->GetInParents<ObjectControl>();
    // Comes after the position and the foot have moved on, so that the distance ridden does not
    // count as a step after dismounting.
    if (element == Element::Hellfire || (actor && HorseMount::Riding(actor))) return;
    EmitStep({footAt.x, ground, footAt.z});
}

}  // namespace vorlane
