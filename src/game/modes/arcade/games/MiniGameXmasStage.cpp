/*
 * Keeps a small 3D scene under one root node and shows it as a picture on a 2D panel. A camera of
 * its own sees only the stage's layer and draws into a texture that Fit sizes for the screen
 * widget. Install has to run before a stage is constructed, and Fit must be called again and again
 * to follow size changes. Copied models pass through Strip before they appear. Materials and clips
 * made for the stage are held by it until Dispose.
 */
#include "game/modes/arcade/games/MiniGameXmasStage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art/kit/MeshBuilder.h"
#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/modes/arcade/MiniGameWidgets.h"
#include "platform/Device.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr std::string_view kBlendedShader = "MiniGame/xmas/xmas_stage (blended)";
constexpr std::string_view kPrefix = "Christmas Stage / ";
constexpr float kFitSeconds = 0.5f;
constexpr float kWidest = 1280;
constexpr float kWidestSmallDevice = 1024;

/// The engine's primitives as the games know them: a unit sphere, a cylinder two units high, a unit cube.
std::shared_ptr<Mesh> PrimitiveMesh(MiniGameXmasStage::Shape shape) {
    // Built at the first use and shared by all stages. The shape's value is the index, so the enum
    // must keep the order sphere, cylinder, cube.
    static const std::array<std::shared_ptr<Mesh>, 3> meshes = [] {
        std::array<std::shared_ptr<Mesh>, 3> made;
        made[0] = art::MeshBuilder().Smooth().Sphere({0.5f, 0.5f, 0.5f}, 14, 8).Build("Sphere");
        made[1] = art::MeshBuilder().At({0, -1, 0}).Cylinder(0.5f, 0.5f, 2, 16).Build("Cylinder");
        made[2] = art::MeshBuilder().At({0, 0, 0}).Box({1, 1, 1}).Build("Cube");
        return made;
    }();
    return meshes.at(static_cast<std::size_t>(shape));
}

}  // namespace

// Defines both shader names once per process, from the engine's lit and transparent shaders.
// Further calls do nothing.
void MiniGameXmasStage::Install() {
    static const bool installed = [] {
        Shader::Define(std::string(ShaderName), Shader::Lit());
        Shader::Define(std::string(kBlendedShader), Shader::Transparent());
        return true;
    }();
    (void)installed;
}

MiniGameXmasStage::MiniGameXmasStage(Ref<Node> panel, Vec3 origin, float width, float height, int depth) {
    shader = Shader::Find(ShaderName);
    if (!shader) throw std::logic_error("Missing MiniGame/xmas/xmas_stage");
    try {
        root = Node::Create("미니게임 크리스마스 무대");
        root->SetLayer(StageLayer);
        root->SetPosition(origin);
        const Ref<Node> holder = Node::Create("미니게임 크리스마스 카메라", root);
        holder->SetLayer(StageLayer);
        camera = holder->Add<Camera>();
        // The camera draws this layer alone, so a node put on the stage without StageLayer stays
        // invisible.
        camera->cullingMask = MaskOf(StageLayer);
        // Zero alpha lets the 2D night behind the screen widget show wherever the stage draws
        // nothing.
        camera->backgroundColor = {0, 0, 0, 0};
        camera->nearClip = 0.1f;
        camera->farClip = 120;
        camera->allowHdr = false;
        camera->postProcessing = false;
        screen = MiniGameWidgets::Texture(panel, nullptr, "Christmas 3D screen", static_cast<int>(width),
                                          static_cast<int>(height), 0, 0, depth);
        Fit(true);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the nodes made so
        // far are removed here.
        Dispose();
        throw;
    }
}

MiniGameXmasStage::~MiniGameXmasStage() {
    Dispose();
}

// Refits the render texture at most once every half second unless forced, because callers ask in
// every frame. After Dispose there is no screen or camera and it returns at once.
void MiniGameXmasStage::Fit(bool force) {
    if (!screen || !camera) return;
    const auto now = static_cast<float>(Time::Unscaled());
    if (!force && now < nextFit) return;
    nextFit = now + kFitSeconds;
    // A device that reports between 1 and 2999 MB gets the smaller limit. One with 2048 MB is held
    // to 1024, while a report of 0, which tells nothing, keeps 1280.
    const float widest = Device::MemoryMb() > 0 && Device::MemoryMb() <= 2999 ? kWidestSmallDevice : kWidest;
    MiniGameWidgets::FitStagePicture(*screen, *camera, texture, widest, "Christmas Stage / display pixels",
                                     "Christmas render target allocation failed");
}

// Materials are cached by key alone: the first call for a key settles colour, picture and the
// rest, and later calls get that material back whatever they pass. A different look therefore
// needs a different key.
std::shared_ptr<Material> MiniGameXmasStage::Material(const std::string& key, Color color,
                                                      std::shared_ptr<Texture> picture, float shade, float rim,
                                                      bool transparent, bool vertexColor) {
    if (const auto found = materials.find(key); found != materials.end()) return found->second;
    const Shader* used = transparent ? Shader::Find(kBlendedShader) : shader;
    auto made = std::make_shared<vorlane::Material>(used ? *used : *shader, std::string(kPrefix) + key);
    made->SetTexture("_BaseMap", picture ? std::move(picture) : Texture::White());
    made->SetColor("_BaseColor", color);
    made->SetFloat("_Shade", shade);
    made->SetFloat("_Rim", rim);
    made->SetFloat("_UseVC", vertexColor ? 1.0f : 0.0f);
    // Depth writes are off and the queue is the transparent one, so that what lies behind a
    // see-through surface is not cut out by it.
    if (transparent) {
        made->SetFloat("_ZWrite", 0);
        made->renderQueue = RenderQueues::kTransparent;
    }
    materials.emplace(key, made);
    owned.push_back(made);
    return made;
}

// Makes a separate copy on each call. The key only names it and is not entered in the cache, so
// Material never returns a clone and changing one leaves the source's own values alone.
std::shared_ptr<Material> MiniGameXmasStage::Clone(const vorlane::Material& source, const std::string& key) {
    auto copy = std::make_shared<vorlane::Material>(source);
    copy->name = std::string(kPrefix) + key;
    owned.push_back(copy);
    return copy;
}

void MiniGameXmasStage::Quiet(Renderer& renderer) {
    // The stage casts and receives no shadows: nothing of it draws one.
    (void)renderer;
}

Ref<Node> MiniGameXmasStage::Primitive(Shape shape, std::string name, Ref<Node> parent,
                                       std::shared_ptr<vorlane::Material> material) {
    const Ref<Node> made = Node::Create(std::move(name), parent ? parent : root);
    made->SetLayer(StageLayer);
    const Ref<MeshRenderer> drawn = made->Add<MeshRenderer>(PrimitiveMesh(shape), std::move(material));
    Quiet(*drawn);
    return made;
}

// Gives an empty reference when there is no template at the path.
Ref<Node> MiniGameXmasStage::Model(std::string_view path, Ref<Node> parent) {
    const Ref<Node> source = Resources::Template(path);
    return source ? Instance(source, parent) : Ref<Node>();
}

Ref<Node> MiniGameXmasStage::Instance(Ref<Node> source, Ref<Node> parent) {
    const bool wasActive = root->ActiveSelf();
    // With the root off, a copy placed beneath it stays inactive while it is cloned and stripped,
    // so its lights, voices and colliders are gone before it comes alive. The root's former state
    // is put back last.
    root->SetActive(false);
    const Ref<Node> copy = source->Clone(parent ? parent : root);
    copy->ResetLocalPose();
    // The source may itself be switched off, and the clone must not keep that.
    copy->SetActive(true);
    Strip(copy);
    root->SetActive(wasActive);
    return copy;
}

// Takes from a copied model what would reach beyond the stage, such as colliders, sound and
// lights, and moves every part to the stage's layer so that the camera sees it.
void MiniGameXmasStage::Strip(Ref<Node> copy) {
    for (const Ref<Node>& part : copy->Tree()) {
        for (const Ref<Collider>& collider : part->GetAll<Collider>()) collider->RemoveFromNode();
        for (const Ref<Voice>& voice : part->GetAll<Voice>()) voice->RemoveFromNode();
        for (const Ref<Light>& light : part->GetAll<Light>()) light->RemoveFromNode();
        // Shadows of the battle's ground lie far below the stage.
        for (const Ref<BlobShadow>& blob : part->GetAll<BlobShadow>()) blob->RemoveFromNode();
        if (part->Get<ParticleSystem>()) part->SetActive(false);
        part->SetLayer(StageLayer);
    }
    for (const Ref<ClipPlayer>& player : copy->GetAllInChildren<ClipPlayer>()) {
        player->defaultClip.clear();
        player->StopAll();
    }
}

// Looks for a figure in order of preference: the costume now worn, that costume's template, the
// node of the hero's clip player, and last the fallback model. The result is empty when even that
// is missing, and animation stays empty when the figure has no clip player.
Ref<Node> MiniGameXmasStage::Vorlane(Ref<ClipPlayer>& animation) {
    animation = {};
    Ref<Node> figure;
    try {
        if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
            Ref<Node> source;
            if (const Ref<CostumeMaker> maker = hero->node->GetInChildren<CostumeMaker>()) {
                const std::string worn =
                    maker->currentCostumeName.empty() ? CostumeMaker::kBasicLook : maker->currentCostumeName;
                source = maker->GetGoCreatedCostume(worn);
                if (!source) source = maker->GetTemplate(worn);
            }
            if (!source) {
                if (const Ref<ClipPlayer> player = hero->node->GetInChildren<ClipPlayer>()) source = player->node;
            }
            if (source) figure = Instance(source);
        }
    } catch (const std::exception&) {
        // A failure with the hero's look does not end the stage; the fallback model is tried next.
        figure = {};
    }
    if (!figure) figure = Model(FallbackHero);
    if (!figure) return {};
    figure->SetName("Christmas vorlane");
    figure->ResetLocalPose();
    for (const Ref<ParticleSystem>& system : figure->GetAllInChildren<ParticleSystem>(Search::All)) {
        system->node->SetActive(false);
    }
    for (const Ref<LineRenderer>& line : figure->GetAllInChildren<LineRenderer>(Search::All)) line->SetEnabled(false);
    for (const Ref<TrailRenderer>& trail : figure->GetAllInChildren<TrailRenderer>(Search::All)) {
        trail->SetEnabled(false);
    }
    animation = figure->GetInChildren<ClipPlayer>(Search::All);
    if (animation) {
        for (const std::string_view name : {"idle", "atk", "win"}) {
            const ClipState* state = animation->State(name);
            if (!state) continue;
            // The clip is copied so that its events can be cleared without touching the one the
            // battle plays. The copies are added as mini_idle, mini_atk and mini_win, and a name
            // the figure lacks is skipped, so callers must allow for a missing one.
            auto copy = std::make_shared<Clip>(*state->clip);
            copy->name = std::string(kPrefix) + std::string(name);
            copy->events.clear();
            owned.push_back(copy);
            animation->AddClip(copy, "mini_" + std::string(name));
        }
    }
    return figure;
}

// Gives meshes stage materials that keep each slot's picture and colour, or the override picture
// when there is one.
void MiniGameXmasStage::Restyle(Ref<Node> target, const std::string& keyPrefix, float shade, float rim,
                                std::shared_ptr<Texture> overrideTexture) {
    for (const Ref<Renderer>& drawn : target->GetAllInChildren<Renderer>(Search::All)) {
        // Particles, lines and trails keep their own materials.
        if (!dynamic_cast<MeshRenderer*>(drawn.Get()) && !dynamic_cast<SkinnedMeshRenderer*>(drawn.Get())) continue;
        for (std::shared_ptr<vorlane::Material>& slot : drawn->materials) {
            if (!slot) continue;
            std::shared_ptr<Texture> picture = overrideTexture ? overrideTexture : slot->baseMap;
            Color color = slot->values.color.WithAlpha(1);
            const float brightest = std::max({color.r, color.g, color.b});
            // A dark tint would dim the picture, so its brightest channel is raised to 0.85 with
            // the hue kept. A tint of (0.2, 0.4, 0.1) is multiplied by 2.125 and becomes (0.425,
            // 0.85, 0.2125). Near-black is left as it is, which also keeps the division away from
            // zero.
            if (picture && brightest < 0.7f && brightest > 0.001f) {
                const float lift = 0.85f / brightest;
                color = {color.r * lift, color.g * lift, color.b * lift, 1};
            }
            // The picture's address separates slots of the same name with different pictures.
            // Shade and rim are not in the key, so another pair of values needs another keyPrefix.
            const std::string key = keyPrefix + "/" + slot->name + "/" +
                                    std::to_string(picture ? reinterpret_cast<std::uintptr_t>(picture.get()) : 0);
            slot = Material(key, color, picture, shade, rim, false, false);
        }
    }
}

// Gathers a world box around the enabled meshes under the target. Without any it returns false and
// leaves bounds as it was, so the result must be checked first.
bool MiniGameXmasStage::TryBounds(Ref<Node> target, Bounds& bounds) {
    bool any = false;
    for (const Ref<Renderer>& drawn : target->GetAllInChildren<Renderer>(Search::All)) {
        if (!drawn->Enabled()) continue;
        const Mesh* mesh = nullptr;
        if (const auto* plain = dynamic_cast<MeshRenderer*>(drawn.Get())) mesh = plain->mesh.get();
        if (const auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(drawn.Get())) mesh = skinned->mesh.get();
        if (!mesh) continue;
        const Bounds local = mesh->LocalBounds();
        const Mat4& toWorld = drawn->node->WorldMatrix();
        // All eight corners are transformed, since under a rotation any of them can be the
        // outermost. The bits of corner choose the signs: 5 is binary 101 and gives +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point = toWorld.Point(local.center + Vec3(corner & 1 ? local.extents.x : -local.extents.x,
                                                                 corner & 2 ? local.extents.y : -local.extents.y,
                                                                 corner & 4 ? local.extents.z : -local.extents.z));
            if (!any) {
                // The first point starts the box with no size; including it in the caller's old
                // value would stretch the box to wherever that lay.
                bounds = {point, Vec3::Zero};
                any = true;
            } else {
                bounds.Include(point);
            }
        }
    }
    return any;
}

// Sets up a system that emits nothing by itself: it does not loop or start on enable, and its rate
// is 0. Particles come only through Burst.
Ref<ParticleSystem> MiniGameXmasStage::Snow(std::string name, std::shared_ptr<Texture> flake, Color color) {
    const Ref<Node> holder = Node::Create(std::move(name), root);
    holder->SetLayer(StageLayer);
    const Ref<ParticleSystem> system = holder->Add<ParticleSystem>();
    system->StopAndClear();
    system->playOnEnable = false;
    system->loop = false;
    system->unscaledTime = true;
    system->maxParticles = 160;
    system->startLifetime = {0.35f, 0.75f};
    system->startSpeed = {1.5f, 4.5f};
    system->startSize = {0.08f, 0.22f};
    system->startColor = color;
    system->gravity = 0.6f * 9.81f;
    // Particles live in the holder's space, which matches the local position that Burst takes.
    system->worldSpace = false;
    system->rateOverTime = 0;
    system->shape.kind = ParticleShape::Kind::Sphere;
    system->shape.radius = 0.25f;
    system->colorOverLife = Gradient{{0, Color::White}, {1, Color::White.WithAlpha(0)}};
    // The material is white and uses vertex colours, so the start colour and the fade to zero
    // alpha come from the particles.
    system->GetRenderer()->SetSharedMaterial(
        Material("snow particle", Color::White, std::move(flake), 0, 0, true, true));
    return system;
}

// Moves the emitter's shape rather than the node, so one system serves every spot on the stage. An
// empty reference is ignored.
void MiniGameXmasStage::Burst(Ref<ParticleSystem> system, Vec3 localPosition, int count) {
    if (!system) return;
    system->shape.offset = localPosition;
    system->Emit(count);
}

// Lets go of the texture at both ends, the widget and the camera, before releasing it, and
// destroys the nodes before the materials they draw with. Each reference is cleared on the way, so
// the destructor finds nothing left after an explicit call.
void MiniGameXmasStage::Dispose() {
    if (screen) {
        screen->SetTexture(nullptr);
        screen->node->Destroy();
        screen = {};
    }
    if (camera) {
        camera->SetEnabled(false);
        camera->targetTexture = nullptr;
        camera = {};
    }
    if (root) {
        root->SetActive(false);
        root->Destroy();
        root = {};
    }
    texture.reset();
    owned.clear();
    materials.clear();
}

}  // namespace vorlane
