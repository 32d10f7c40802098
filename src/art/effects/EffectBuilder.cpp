/*
 * Walks the lines of an effect recipe and grows a tree of nodes from them. AddLayers and AddLine
 * call each other for nested lines, Fill picks what a line puts on its node, and a "use" line
 * sends another effect down the same path. The palette and the delay belong to the line being
 * worked on and are put back after it, while the length and the layer count only grow. Build reads
 * the length last, so a builder serves one effect.
 */
#include "art/effects/EffectBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/effects/EffectAtlas.h"
#include "art/kit/Materials.h"
#include "art/kit/ShapeRecipe.h"
#include "base/Numbers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace vorlane::art {
namespace {

/// Deeper than this, an effect must be using itself.
constexpr int kMaxDepth = 16;
/// The emission of a system that only has one burst.
constexpr float kInstant = 0.05f;

/// Clears the ground and the figure that a picture is centred in.
constexpr float kPull = 0.5f;

// The trailing space matters: AddEmitter and AddTrail append their own keys straight to this
// string.
const std::string kPlacingKeys = "name at turn scale delay element repeat step every twist ";

const RecipeBook& Book() {
    return RecipeBook::Open("effects");
}

/// Reads a key whose value must be one of a few names; the first is the default.
template <class Value>
Value Choice(const Recipe& line, std::string_view key,
             std::initializer_list<std::pair<std::string_view, Value>> options) {
    const std::string_view chosen = line.Text(key, options.begin()->first);
    for (const auto& [name, value] : options) {
        if (name == chosen) return value;
    }
    line.Fail("there is no such " + std::string(key));
}

MaterialPtr AtlasMaterial(const Shader& shader, std::string name, int queue, float additive) {
    auto material = std::make_shared<Material>(shader, std::move(name));
    material->baseMap = EffectAtlas::Picture();
    material->renderQueue = queue;
    material->values.additive = additive;
    return material;
}

/// Each has a queue to itself, so that all the effects in a frame take one draw call for each.
MaterialPtr MaterialFor(const Recipe& line) {
    // Light that only added would vanish on snow and sand, so it also covers some of what is behind it.
    static const auto light = AtlasMaterial(Shader::Glow(), "EffectLight", RenderQueues::kTransparent + 10, 0.15f);
    static const auto paint = AtlasMaterial(Shader::Transparent(), "EffectPaint", RenderQueues::kTransparent + 5, 0);
    static const auto over = AtlasMaterial(Shader::Transparent(), "EffectOver", RenderQueues::kTransparent + 15, 0);
    static const auto solid = std::make_shared<Material>(Shader::Unlit(), "EffectSolid");
    return Choice<MaterialPtr>(line, "blend", {{"light", light}, {"paint", paint}, {"over", over}, {"solid", solid}});
}

Rect SpriteFor(const Recipe& line, std::string_view fallback) {
    const auto uv = EffectAtlas::Find(line.Text("sprite", fallback));
    if (!uv) line.Fail("there is no such sprite");
    return *uv;
}

FloatRange RangeOf(const Recipe& line, std::string_view key, float fallback) {
    const Vec2 pair = line.Pair(key, {fallback, fallback});
    return {pair.x, pair.y};
}

/// Spreads the values evenly over 0..1.
template <class Result, class Value>
Result Spread(const std::vector<Value>& values) {
    Result ramp;
    // Counting at least two values avoids dividing by zero: a single value gets one key at 0. The
    // values 1, 1, 0 get the times 0, 0.5 and 1, and no values give a ramp without keys.
    const auto steps = static_cast<float>(std::max<std::size_t>(values.size(), 2) - 1);
    for (const Value& value : values) ramp.keys.push_back({static_cast<float>(ramp.keys.size()) / steps, value});
    return ramp;
}

ScaleRamp RampOf(const Recipe& line, std::string_view key, std::vector<float> fallback = {}) {
    return Spread<ScaleRamp>(line.Has(key) ? line.Numbers(key) : std::move(fallback));
}

/// One gradient with a key wherever either the colours or the fade has one.
Gradient Faded(const Gradient& colors, const ScaleRamp& fade) {
    std::vector<float> times;
    for (const auto& key : colors.keys) times.push_back(key.time);
    for (const auto& key : fade.keys) times.push_back(key.time);
    std::ranges::sort(times);
    times.erase(std::unique(times.begin(), times.end()), times.end());

    Gradient result;
    // Colour keys at 0 and 1 with fade keys at 0, 0.5 and 1 give three keys. The white factor
    // leaves the colour alone and scales only the opacity.
    for (const float time : times)
        result.keys.push_back({time, colors.Evaluate(time) * Color(1, 1, 1, fade.Evaluate(time))});
    return result;
}

/// Particles are not lit, so a solid one carries its shading in its colours.
void BakeShading(Mesh& mesh) {
    // For unit normals the factor runs from 0.66, facing away from the light, to 1.14, facing it.
    // The mesh is changed in place, so a second pass over it would shade it twice.
    const Vec3 toLight = Vec3(-0.45f, 0.75f, -0.5f).Normalized();
    for (MeshVertex& vertex : mesh.EditVertices()) {
        vertex.color = vertex.color.ToColor().Shaded(0.9f + 0.24f * Vec3::Dot(vertex.normal, toLight));
    }
}

void SetShape(ParticleShape& shape, const Recipe& line) {
    using Kind = ParticleShape::Kind;
    shape.kind = Choice<Kind>(line, "from",
                              {{"sphere", Kind::Sphere},
                               {"dome", Kind::Hemisphere},
                               {"circle", Kind::Circle},
                               {"cone", Kind::Cone},
                               {"line", Kind::Edge}});
    shape.radius = line.Number("radius", 0);
    shape.thickness = line.Has("rim") ? 0 : 1;
    shape.arc = line.Number("arc", 360);
    shape.angle = line.Number("angle", 0);
    shape.even = line.Has("even");
}

void SetMotion(ParticleSystem& system, const Recipe& line) {
    system.worldSpace = line.Has("world");
    system.startSpeed = RangeOf(line, "speed", 0);
    system.startVelocity = line.Vector("push", {});
    system.startSize = RangeOf(line, "size", 1);
    system.startRotation = RangeOf(line, "roll", 0);
    system.faceOutwards = line.Has("outwards");
    system.spin = RangeOf(line, "spin", 0);
    system.gravity = line.Number("gravity", 0);
    system.drag = line.Number("drag", 0);
    system.orbit = line.Number("orbit", 0);
    system.noise = line.Number("wander", 0);
    system.sizeOverLife = RampOf(line, "grow");
    system.heightOverLife = RampOf(line, "rise");
    system.trails = line.Has("tail");
    system.trailTime = line.Number("tail", system.trailTime);
}

}  // namespace

Palette EffectBuilder::PaletteFor(const Recipe& line, Palette base) {
    if (!line.Has("element")) return base;
    return Book().Get("element", line.Text("element"), line).AsPalette(std::move(base));
}

void EffectBuilder::Build(Ref<Node> root, const Recipe& recipe) {
    AddLayers(root, recipe);
    // Collected before the clock is added, so that the clock does not count itself. An effect of
    // only trails, models or shadows has no particle system and gets no clock.
    const auto systems = root->GetAllInChildren<ParticleSystem>();
    if (systems.empty()) return;

    const Ref<ParticleSystem> clock = root->Add<ParticleSystem>();
    clock->loop = std::ranges::any_of(systems, [](const Ref<ParticleSystem>& system) { return system->loop; });
    clock->duration = length;
    clock->startLifetime = 0;
    clock->maxParticles = 0;
}

void EffectBuilder::AddLayers(Ref<Node> parent, const Recipe& recipe) {
    // Each line takes a level even when it has no children, since AddLine always comes back here.
    // Lines nested fifteen deep pass and a sixteenth fails, whether they nest as children or
    // through use.
    if (++depth > kMaxDepth) recipe.Fail("this effect uses itself");
    for (const Recipe& line : recipe.children) AddLine(parent, line);
    --depth;
}

void EffectBuilder::AddLine(Ref<Node> parent, const Recipe& line) {
    // The palette stays changed until the end of the function, so children and used effects take
    // on this line's element too.
    const Palette outerPalette = std::exchange(palette, PaletteFor(line, palette));
    const float outerDelay = delay;
    const std::string name(line.Text("name", line.words.empty() || line.kind == "trail" ? line.kind : line.Name()));
    // A repeat of 0 adds nothing. With repeat 3, the copies of a line named Spark are called
    // Spark0, Spark1 and Spark2.
    for (int copy = 0; copy < line.Integer("repeat", 1); ++copy) {
        const auto count = static_cast<float>(copy);
        const Quat twist = Quat::Euler(0, line.Number("twist", 0) * count, 0);
        const Ref<Node> node = parent->AddChild(line.Has("repeat") ? name + std::to_string(copy) : name);
        // The step is added before turning, so the copies swing around the parent's origin and not
        // around their own place: with repeat 4 and twist 90 they are turned by 0, 90, 180 and
        // 270. The same twist goes onto the rotation, so each copy also turns to match.
        node->SetLocalPose(twist * (line.Vector("at", {}) + line.Vector("step", {}) * count),
                           twist * Quat::Euler(line.Vector("turn", {})), line.Vector("scale", Vec3::One));
        // Set before Fill, since emitters read it, and counted from the outer delay so that the
        // copies do not add up. With an outer delay of 0.2, delay 0.1 and every 0.05, copy 2
        // starts at 0.4.
        delay = outerDelay + line.Number("delay", 0) + line.Number("every", 0) * count;
        Fill(node, line);
        AddLayers(node, line);
    }
    delay = outerDelay;
    palette = outerPalette;
}

void EffectBuilder::Fill(Ref<Node> node, const Recipe& line) {
    if (line.kind == "emit") return AddEmitter(node, line);
    if (line.kind == "trail") return AddTrail(node, line);

    line.Expect(kPlacingKeys, line.kind == "group" ? 0 : 1);
    if (line.kind == "use") {
        AddLayers(node, Book().Get("effect", line.Name(), line));
    } else if (line.kind == "model") {
        node->Add<MeshRenderer>(MeshNamed(line.Name(), line), Materials::Figure());
    } else if (line.kind == "shadow") {
        node->Add<BlobShadow>(1)->onGroundPlane = true;
    } else if (line.kind != "group") {
        line.Fail("an effect has no " + line.kind);
    }
}

void EffectBuilder::AddEmitter(Ref<Node> node, const Recipe& line) {
    line.Expect(
        kPlacingKeys +
            "count rate per for loop idle life from radius rim arc angle even world speed push size roll outwards "
            "spin gravity drag orbit wander grow rise tail color mix fade blend face sprite aspect pivot stretch pull",
        1);
    ParticleSystem& system = *node->Add<ParticleSystem>();
    SetEmission(system, line);
    SetShape(system.shape, line);
    SetMotion(system, line);
    SetColors(system, line);
    SetLook(system, line);
    // Comes after SetEmission, which fills in the three parts of the sum. A single burst with
    // delay 0.2 and life 0.5 ends at 0.2 + 0.05 + 0.5 = 0.75.
    length = std::max(length, system.startDelay + system.duration + system.startLifetime.max);
}

void EffectBuilder::SetEmission(ParticleSystem& system, const Recipe& line) const {
    // The most that a trail leaves behind at the speed of a missile.
    constexpr float kLongestTrail = 8;
    system.startDelay = delay;
    system.loop = line.Has("loop") || line.Has("per");
    system.playOnEnable = !line.Has("idle");
    system.startLifetime = RangeOf(line, "life", 0.5f);
    // A rate without loop or for lasts only 0.05, so rate 100 gives about 5 particles. A loop
    // lasts as long as its longest life.
    system.duration = line.Number("for", system.loop ? system.startLifetime.max : kInstant);
    system.rateOverTime = line.Number("rate", 0);
    system.rateOverDistance = line.Number("per", 0);

    const int count = line.Integer("count", line.Has("rate") || line.Has("per") ? 0 : 1);
    if (count > 0) system.bursts = {{0, count}};
    // Bursts from earlier rounds may still be alive in a loop. With a life of 1 and a duration of
    // 0.4 that is ceil(2.5) + 1 = 4 bursts; without a loop there is just one.
    const float bursts = system.loop ? std::ceil(system.startLifetime.max / system.duration) + 1 : 1;
    // Rate 10, life 1 and per 2, with no count, need room for 10 + 2 * 8 = 26 particles.
    const float alive = static_cast<float>(count) * bursts + system.rateOverTime * system.startLifetime.max +
                        system.rateOverDistance * kLongestTrail;
    system.maxParticles = CeilToInt(alive);
}

void EffectBuilder::SetColors(ParticleSystem& system, const Recipe& line) const {
    // A single colour is the start colour, which the game replaces when it tints an effect.
    std::vector<Color> colors = line.Colors("color", palette);
    // Emptying the list leaves the gradient without colour keys, so colorOverLife then carries
    // just the fade and does not apply the colour twice.
    if (colors.size() == 1) system.startColor = std::exchange(colors, {}).front();
    // This wins over a single colour. Only the first and last colours of a mix count, and a mix of
    // one colour is the same at both ends.
    if (const auto mix = line.Colors("mix", palette); !mix.empty()) system.startColor = {mix.front(), mix.back()};

    const bool opaque = line.Text("blend") == "solid";
    // By default the opacity holds for the first half of the life and falls to none over the
    // second. A solid line ignores its fade key.
    const ScaleRamp fade = opaque ? ScaleRamp{} : RampOf(line, "fade", {1, 1, 0});
    system.colorOverLife = Faded(Spread<Gradient>(colors), fade);
}

void EffectBuilder::SetLook(ParticleSystem& system, const Recipe& line) {
    using Mode = ParticleRenderer::Mode;
    ParticleRenderer& renderer = *system.GetRenderer();
    renderer.SetSharedMaterial(MaterialFor(line));
    renderer.sortingOrder = layers++;
    renderer.aspect = line.Vector("aspect", Vec3::One);
    renderer.pivot = {0, line.Number("pivot", 0)};
    renderer.stretch = line.Number("stretch", renderer.stretch);
    renderer.pull = line.Number("pull", kPull);

    // The line's name decides what the particles are: an atlas shape if there is one, otherwise a
    // mesh. A sprite therefore hides a shape recipe of the same name. The face key is read only
    // for sprites.
    if (const auto sprite = EffectAtlas::Find(line.Name())) {
        renderer.uv = *sprite;
        renderer.mode = Choice<Mode>(
            line, "face",
            {{"camera", Mode::Billboard}, {"up", Mode::Flat}, {"upright", Mode::Upright}, {"motion", Mode::Stretched}});
        return;
    }
    renderer.uv = SpriteFor(line, "solid");
    renderer.mode = Mode::Mesh;
    renderer.mesh = MeshNamed(line.Name(), line);
    if (line.Text("blend") == "solid") BakeShading(*renderer.mesh);
}

// A trail adds nothing to the length, so the effect's clock does not wait for it to fade.
void EffectBuilder::AddTrail(Ref<Node> node, const Recipe& line) {
    line.Expect(kPlacingKeys + "width time color blend");
    TrailRenderer& trail = *node->Add<TrailRenderer>();
    trail.SetSharedMaterial(MaterialFor(line));
    trail.sortingOrder = layers++;
    trail.uv = SpriteFor(line, "band");
    trail.width = line.Number("width", 0.3f);
    trail.time = line.Number("time", 0.15f);
    trail.widthAlong = {{0, 1}, {1, 0.1f}};
    trail.colorAlong = Faded(Spread<Gradient>(line.Colors("color", palette)), {{0, 1}, {1, 0}});
}

MeshPtr EffectBuilder::MeshNamed(std::string_view name, const Recipe& user) const {
    return ShapeRecipe(Book(), palette).Build(Book().Get("shape", name, user));
}

}  // namespace vorlane::art
