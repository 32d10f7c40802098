// The derby's picture: the stage drawn off screen, its models, lines and camera shots, the home-run celebration on
// screen, and the cleanup that frees all of it.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/modes/arcade/MiniGameWidgets.h"
#include "game/modes/arcade/homerun/HomerunAssets.h"
#include "game/modes/arcade/homerun/HomerunGame.h"
#include "platform/Device.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// Builds a small separate scene under one stage node and shows it on a screen widget through a
// camera that renders into a texture. Models enter through Model, which strips and relights them;
// the Build methods then measure, scale and place them, and keep the nodes and clip copies that
// later steps use. Each frame, the update methods read shared flight state such as hit,
// fenceIndex, landingIndex, elapsed and homeAt, and turn it into a camera shot, icon shrinking and
// celebration motion. That state is mostly read here, so its values must be current before the
// updates run. Cleanup detaches the texture from its users before letting it go.
constexpr std::string_view kBatterPath = "Model/Characters/Costume/RH_CH_COS_Pumpkin/RH_CH_COS_Pumpkin";
constexpr std::string_view kPitcherPath = "Model/Monster/RH_Mon_Goblin_Apro_A/RH_Mon_Goblin_Apro_A";
constexpr std::string_view kHitEffectPath = "Effect/CommonEffect/atk_hit_fx_1";
constexpr float kWidestTarget = 1280;
constexpr float kWidestSmallDevice = 1100;
constexpr float kShrinkSeconds = 0.18f;
constexpr int kRingPoints = 48;

// Emptying the events on a copy leaves the source clip as it was and lets the stage play the
// motion without firing them. Event times therefore have to be read from the source, since the
// copy has none.
std::shared_ptr<Clip> StrippedCopy(const Clip& source, std::string name) {
    auto copy = std::make_shared<Clip>(source);
    copy->name = std::move(name);
    copy->events.clear();
    return copy;
}

// The loop does not stop at a match, so with two events of the same name the later one in the list
// wins. No match gives an empty optional, and the callers supply their own default time.
std::optional<float> EventTime(const Clip& clip, std::string_view event) {
    std::optional<float> found;
    for (const ClipEvent& each : clip.events) {
        if (each.name == event) found = each.time;
    }
    return found;
}

// Returns an empty Ref when no node has the name, which callers must check; if several match, the
// last one in tree order is returned.
Ref<Node> FindBone(Ref<Node> root, std::string_view name) {
    Ref<Node> found;
    for (const Ref<Node>& each : root->Tree()) {
        if (each->Name() == name) found = each;
    }
    return found;
}

}  // namespace

float HomerunGame::RenderTargetScale(float widgetWidth, float widgetHeight, float shownWidth, float shownHeight,
                                     float widthCap) {
    return MiniGameWidgets::StageScale(widgetWidth, widgetHeight, shownWidth, shownHeight, widthCap);
}

void HomerunGame::RefreshRenderTarget() {
    if (!screen || !stageCamera) return;
    // More than 2999 MB of memory allows a picture up to 1280 wide; a device reporting exactly
    // 2999 gets 1100.
    const float cap = Device::MemoryMb() > 2999 ? kWidestTarget : kWidestSmallDevice;
    MiniGameWidgets::FitStagePicture(*screen, *stageCamera, texture, cap, "Homerun Stage / display pixels",
                                     "Homerun render target allocation failed");
}

// Spawns a model under the stage and prepares it for the picture. A missing model throws, so
// optional models have to be looked up before calling this.
Ref<Node> HomerunGame::Model(std::string_view path) {
    const bool wasActive = stage->ActiveSelf();
    // With the stage inactive, the new parts are not active in the hierarchy while their voices,
    // colliders and shadows are being removed. The earlier state is put back on both ways out,
    // including before the throw.
    stage->SetActive(false);
    const Ref<Node> made = Resources::Spawn(path, stage);
    if (!made) {
        stage->SetActive(wasActive);
        throw std::logic_error("모델 없음: " + std::string(path));
    }
    RemoveStageColliders(made);
    for (const Ref<Node>& part : made->Tree()) {
        for (const Ref<Voice>& voice : part->GetAll<Voice>()) voice->RemoveFromNode();
        // A shadow on the ground of the battle's world would lie far below the stage.
        for (const Ref<BlobShadow>& blob : part->GetAll<BlobShadow>()) blob->RemoveFromNode();
    }
    made->SetLayerOfTree(StageLayer);
    ApplyStageLighting(made);
    if (const Ref<ClipPlayer> player = made->GetInChildren<ClipPlayer>()) {
        // Without a default clip and with everything stopped, the figure does not move until a
        // clip is played explicitly.
        player->defaultClip.clear();
        player->StopAll();
    }
    stage->SetActive(wasActive);
    return made;
}

void HomerunGame::RemoveStageColliders(Ref<Node> root) {
    for (const Ref<Node>& part : root->Tree()) {
        for (const Ref<Collider>& collider : part->GetAll<Collider>()) collider->RemoveFromNode();
    }
}

// The copies are cached by the address of the source material, so slots that share a source share
// one copy, even across models. Run this once per model: on a second run the slots already hold
// copies, which would count as new sources and be brightened again.
void HomerunGame::ApplyStageLighting(Ref<Node> model) {
    // The stage has no lights of its own: the figures get brightened copies of their materials, one per source.
    constexpr float kBrightest = 0.55f;
    for (const Ref<Renderer>& drawn : model->GetAllInChildren<Renderer>(Search::All)) {
        // Particle and line renderers keep their own materials; the settings below are meant for
        // figure meshes only.
        if (!dynamic_cast<MeshRenderer*>(drawn.Get()) && !dynamic_cast<SkinnedMeshRenderer*>(drawn.Get())) continue;
        for (std::shared_ptr<Material>& slot : drawn->materials) {
            if (!slot) continue;
            std::shared_ptr<Material>& copy = stageMaterials[slot.get()];
            if (!copy) {
                copy = std::make_shared<Material>(*slot);
                copy->name = "Homerun Stage / " + slot->name;
                // Scales the colour so its strongest channel becomes 0.55 while the hue and alpha
                // stay. For example (0.8, 0.4, 0.2) is multiplied by 0.6875 and gives (0.55,
                // 0.275, 0.1375). Near-black has no usable ratio and would divide by almost zero,
                // so it becomes mid grey.
                const Color source = slot->GetColor("_Color");
                const float top = std::max({source.r, source.g, source.b});
                const Color scaled = top <= 0.001f ? Color(0.5f, 0.5f, 0.5f, source.a)
                                                   : Color(source.r * kBrightest / top, source.g * kBrightest / top,
                                                           source.b * kBrightest / top, source.a);
                // Only materials whose shader has the matcap property take the scaled colour; the
                // rest keep the source colour.
                copy->SetColor("_Color", slot->HasProperty("_MatCapBrightness") ? scaled : source);
                copy->SetFloat("_Brightness", 2);
                copy->SetFloat("_Contrast", 1.25f);
                copy->SetFloat("_MatCapBrightness", std::min(slot->GetFloat("_MatCapBrightness"), 1.2f));
                copy->SetFloat("_AmbientBrightness", 0);
                copy->SetColor("_ShadowColor", Color::White);
                copy->values.rim = std::max(copy->values.rim, 0.35f);
                copy->values.emission = copy->values.emission + Color(0.08f, 0.08f, 0.1f, 0);
            }
            // The slot is a reference into the renderer's own list, so this assignment is what
            // makes the figure draw with the copy.
            slot = copy;
        }
    }
}

// Joins the world-space corners of each visible mesh's local box. Disabled or inactive renderers
// are skipped, so with an inactive stage nothing is measured. Skinned meshes are measured by their
// stored box and node matrix, not by the current pose. On false, bounds is left untouched.
bool HomerunGame::TryGetMeshBounds(Ref<Node> root, Bounds& bounds) {
    bool any = false;
    for (const Ref<Renderer>& drawn : root->GetAllInChildren<Renderer>()) {
        if (!drawn->Enabled() || !drawn->node->ActiveInHierarchy()) continue;
        const Mesh* mesh = nullptr;
        Mat4 toWorld = drawn->node->WorldMatrix();
        if (const auto skinned = Ref<SkinnedMeshRenderer>(dynamic_cast<SkinnedMeshRenderer*>(drawn.Get()))) {
            mesh = skinned->mesh.get();
        } else if (const auto plain = Ref<MeshRenderer>(dynamic_cast<MeshRenderer*>(drawn.Get()))) {
            mesh = plain->mesh.get();
        }
        // Skips meshes whose box has a diagonal under 0.001, since the test compares the squared
        // length with 0.000001.
        if (!mesh || mesh->LocalBounds().Size().SqrLength() < 0.000001f) continue;
        const Bounds local = mesh->LocalBounds();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose the sign on each axis: corner 5 is binary 101, which
            // gives +x, -y, +z.
            const Vec3 point = toWorld.Point(local.center + Vec3(corner & 1 ? local.extents.x : -local.extents.x,
                                                                 corner & 2 ? local.extents.y : -local.extents.y,
                                                                 corner & 4 ? local.extents.z : -local.extents.z));
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) continue;
            if (!any) {
                // The first point starts the box. Including it into a default box could pull the
                // world origin into the result.
                bounds = {point, Vec3::Zero};
                any = true;
            } else {
                bounds.Include(point);
            }
        }
    }
    return any;
}

// Needs a complete rig: a missing hand, clip player, idle clip or atk clip throws, while the upper
// arm and forearm may stay empty.
void HomerunGame::BuildPitcher() {
    pitcher = Model(kPitcherPath);
    pitcher->SetName("Goblin pitcher");
    pitcher->SetLocalPosition({0, 0.25f, HomerunStadium::MoundDistance});
    pitcher->SetLocalEulerAngles({0, 180, 0});
    // Weapons are hidden before measuring, because disabled renderers do not count and a long
    // weapon would otherwise distort the height. The word "weapon" matches in any case, but the
    // "_w" ending must be lower case.
    for (const Ref<Renderer>& drawn : pitcher->GetAllInChildren<Renderer>()) {
        std::string lower = drawn->node->Name();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("weapon") != std::string::npos || drawn->node->Name().ends_with("_w")) drawn->SetEnabled(false);
    }
    Bounds bounds;
    if (TryGetMeshBounds(pitcher, bounds) && bounds.Size().y > 0.001f) {
        // Brings the measured height to 3.15: a figure 2.1 high is scaled by 1.5. Scaling also
        // shifts the lowest point, so the box is measured again before the feet are set 0.25 above
        // the stage origin. With the origin at 0 and the lowest point at -0.1, the move is 0.35
        // up.
        pitcher->SetLocalScale(pitcher->LocalScale() * (3.15f / bounds.Size().y));
        if (TryGetMeshBounds(pitcher, bounds)) pitcher->Move({0, origin.y + 0.25f - bounds.Min().y, 0});
    }
    pitcherHand = FindBone(pitcher, "Bip001 R Hand");
    pitcherUpperArm = FindBone(pitcher, "Bip001 R UpperArm");
    pitcherForearm = FindBone(pitcher, "Bip001 R Forearm");
    pitcherAnimation = pitcher->GetInChildren<ClipPlayer>();
    if (!pitcherAnimation || !pitcherHand) throw std::logic_error("Goblin pitcher rig missing");
    for (const std::string_view name : {"idle", "atk"}) {
        const ClipState* state = pitcherAnimation->State(name);
        if (!state) throw std::logic_error("Goblin pitcher clip missing: " + std::string(name));
        // The moment of release comes from the clip's own "attack" event, so a retimed clip moves
        // it too; 0.7 applies when the event is absent.
        if (name == "atk") attackReleaseTime = EventTime(*state->clip, "attack").value_or(0.7f);
        pitcherAnimation->AddClip(StrippedCopy(*state->clip, "Homerun Stage / pitcher " + std::string(name)),
                                  "pitch_" + std::string(name));
    }
}

// More forgiving than BuildPitcher: without a hand bone the batter gets no bat and keeps the
// costume's blade, and missing clips are skipped. The models themselves are still required, as
// Model throws.
void HomerunGame::BuildBatter() {
    batter = Model(kBatterPath);
    batter->SetLocalPosition({-1.55f, 0, 0.15f});
    batter->SetLocalEulerAngles({0, 90, 0});
    if (const Ref<Node> hand = FindBone(batter, "Bip001 R Hand")) {
        // The costume's own blade gives way to the bat.
        for (const Ref<Renderer>& drawn : batter->GetAllInChildren<Renderer>()) {
            if (drawn->node->Name().ends_with("_w")) drawn->node->Destroy();
        }
        const Ref<Node> held = Model(HomerunAssets::BatPath);
        // Keeping the local pose and then resetting it puts the bat's pivot exactly on the hand
        // bone, so the bat follows the swing.
        held->SetParent(hand, Keep::Local);
        held->ResetLocalPose();
    }
    leftFoot = FindBone(batter, "Bip001 L Foot");
    rightFoot = FindBone(batter, "Bip001 R Foot");
    Bounds bounds;
    if (TryGetMeshBounds(batter, bounds) && bounds.Size().y > 0.001f) {
        // The bat already hangs from the hand here and counts in the measured box, so a different
        // bat mesh can change the batter's final size.
        batter->SetLocalScale(batter->LocalScale() * (2.35f / bounds.Size().y));
        if (TryGetMeshBounds(batter, bounds)) batter->Move({0, origin.y - bounds.Min().y, 0});
    }

    batterAnimation = batter->GetInChildren<ClipPlayer>();
    if (batterAnimation) {
        for (const std::string_view name : {"idle", "atk", "win"}) {
            const ClipState* state = batterAnimation->State(name);
            if (!state) continue;
            // Holds the time of the "attack" event in the clip, not a frame number.
            if (name == "atk") impactFrame = EventTime(*state->clip, "attack").value_or(0.4666667f);
            batterAnimation->AddClip(StrippedCopy(*state->clip, "Homerun Stage / " + std::string(name)),
                                     "mini_" + std::string(name));
        }
    }
    Play("idle");

    pumpkin = Model(HomerunAssets::PumpkinPath);
    pumpkin->SetName("투구 호박");
    Bounds ballBounds;
    if (TryGetMeshBounds(pumpkin, ballBounds) && ballBounds.Size().y > 0.0001f) {
        pumpkin->SetLocalScale(pumpkin->LocalScale() * (2 * BallRadius / ballBounds.Size().y));
        // Measured again because scaling around the mesh's pivot can move the centre of the box.
        TryGetMeshBounds(pumpkin, ballBounds);
        // The mesh is hung under a node at its visual centre, so positions and spins apply to the
        // middle of the ball wherever the mesh's pivot lies. The new node takes over the name and
        // the pumpkin handle. If the mesh cannot be measured, the model itself stays the handle
        // with a fixed scale.
        const Ref<Node> center = Node::Create("Pitch visual center", stage);
        center->SetPosition(ballBounds.center);
        pumpkin->SetName("Pumpkin mesh");
        pumpkin->SetParent(center, Keep::World);
        center->SetName("투구 호박");
        pumpkin = center;
    } else {
        pumpkin->SetLocalScale(0.23f);
    }

    // The effect is optional, and asking for the template first avoids the throw in Model. Without
    // it hitEffect is not set here.
    if (Resources::Template(kHitEffectPath)) {
        hitEffect = Model(kHitEffectPath);
        hitEffect->SetLocalScale(0.65f);
        for (const Ref<Node>& child : hitEffect->Children()) child->SetLocalPosition(Vec3::Zero);
        for (const Ref<ParticleSystem>& system : hitEffect->GetAllInChildren<ParticleSystem>()) {
            system->StopAndClear();
            // Unscaled time lets the burst run at full speed while game time is slowed or stopped.
            system->unscaledTime = true;
            system->loop = false;
            system->playOnEnable = false;
        }
    }
}

// Makes a new material on each call, so recolouring one line does not affect another. The list
// keeps a reference until Cleanup clears it.
std::shared_ptr<Material> HomerunGame::VisualMaterial(std::string_view name, Color color) {
    const Shader* shader = HomerunAssets::StageUnlitShader();
    if (!shader) throw std::logic_error("Missing MiniGame/mg_stage_unlit");
    auto material = std::make_shared<Material>(*shader, "Homerun Stage / " + std::string(name));
    material->SetTexture("_BaseMap", Texture::White());
    material->SetColor("_BaseColor", color);
    visualMaterials.push_back(material);
    return material;
}

Ref<LineRenderer> HomerunGame::Line(std::string name, Color color, float width, bool loop, std::vector<Vec3> points) {
    const Ref<Node> holder = Node::Create(name, stage);
    holder->SetLayer(StageLayer);
    const Ref<LineRenderer> line = holder->Add<LineRenderer>();
    line->SetSharedMaterial(VisualMaterial(name, color));
    line->width = width;
    line->loop = loop;
    // Points are relative to the holder, so a ring can be moved, turned or scaled through its
    // node. Trails that record world positions switch this on after the call.
    line->worldSpace = false;
    line->points = std::move(points);
    return line;
}

// Lays 48 points evenly around a circle; point 12 is a quarter turn, at (0, radius). The line is a
// loop, so the first point is not repeated at the end. A ground ring lies flat in x and z, the
// others stand upright in x and y.
Ref<LineRenderer> HomerunGame::Ring(std::string name, Color color, float radius, float width, bool ground) {
    std::vector<Vec3> points;
    for (int i = 0; i < kRingPoints; ++i) {
        const float angle = 2 * Math::kPi * static_cast<float>(i) / kRingPoints;
        points.push_back(ground ? Vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius)
                                : Vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0));
    }
    return Line(std::move(name), color, width, true, std::move(points));
}

void HomerunGame::BuildField() {
    Line("Strike zone", {0.35f, 0.6f, 0.7f, 1}, 0.022f, true,
         {{-1.05f, 0.73f, 1.05f}, {-1.05f, 2.17f, 1.05f}, {1.05f, 2.17f, 1.05f}, {1.05f, 0.73f, 1.05f}});
    aimRing = Ring("Aim", {0.3f, 1, 0.9f, 1}, 0.28f, 0.035f, false);
    previewRing = Ring("Zone forecast", {1, 0.8f, 0.22f, 1}, 0.25f, 0.05f, false);
    // This material belongs to the forecast ring alone, so changing its colour leaves the other
    // lines as they are.
    previewMaterial = previewRing->SharedMaterial();
    timingRing = Ring("Arrival timing ring", {0.5f, 1, 0.95f, 1}, 0.25f, 0.04f, false);
    shadow = Ring("Pumpkin ground shadow", {0.02f, 0.025f, 0.035f, 1}, 0.24f, 0.16f, true);
    trail = Line("Pumpkin tail (unscaled)", {1, 0.85f, 0.32f, 1}, 0.09f, false, {});
    trail->worldSpace = true;
    trail->SetEndWidths(0.08f, 1);
    // Without this shader the tail keeps its plain material and trailGlow is not created, which is
    // why SetTrailStyle checks for it.
    if (const Shader* stadiumShader = HomerunAssets::StadiumBlendedShader()) {
        const auto tailMaterial = [this, stadiumShader](std::string name, int queue) {
            auto material = std::make_shared<Material>(*stadiumShader, std::move(name));
            material->SetTexture("_BaseMap", Texture::White());
            material->SetColor("_BaseColor", Color::White);
            material->renderQueue = queue;
            visualMaterials.push_back(material);
            return material;
        };
        trail->SetSharedMaterial(
            tailMaterial("Homerun Stage / Pumpkin tail (vertex color)", RenderQueues::kTransparent));
        trailGlow = Line("Pumpkin tail glow", Color::White, 0.09f, false, {});
        trailGlow->worldSpace = true;
        trailGlow->SetEndWidths(0.2f, 1);
        // One queue step lower makes the glow draw before the tail, so the tail lies on top of it.
        trailGlow->SetSharedMaterial(tailMaterial("Homerun Stage / Pumpkin tail glow", RenderQueues::kTransparent - 1));
        trailGlow->SetEnabled(false);
    }
    BuildTrailStyles();
    // The value -1 matches no style, so SetTrailStyle(0) does not return early. The gradients must
    // already be built, since that call reads them.
    trailStyle = -1;
    SetTrailStyle(0);
    ballHalo = Ring("Baseball luminous rim", {1, 0.94f, 0.62f, 1}, 0.145f, 0.035f, false);
    bladeTrail = Line("Sword speed trail", {1, 0.82f, 0.3f, 1}, 0.01f, false, {});
    bladeTrail->worldSpace = true;
    bladeTrail->SetEndWidths(0, 1);
}

Gradient HomerunGame::Grad(Color head, Color mid, Color tail, float headA, float midA) {
    // One ramp carries both: the colour keys at 0, 0.45 and 1, the alpha keys at 0, 0.4 and 1.
    Gradient made;
    made.keys = {{0, tail.WithAlpha(0)},
                 {0.4f, Color::Lerp(tail, mid, 0.4f / 0.45f).WithAlpha(midA)},
                 {0.45f, mid.WithAlpha(midA + (headA - midA) * 0.05f / 0.6f)},
                 {1, head.WithAlpha(headA)}};
    return made;
}

// Both lists are indexed by the style number, so they must keep the same length and order as the
// scales in SetTrailStyle. The glow of style 0 is fully transparent, and its line is switched off
// as well.
void HomerunGame::BuildTrailStyles() {
    trailGradients = {Grad({1, 0.95f, 0.6f}, {1, 0.85f, 0.32f}, {1, 0.6f, 0.2f}, 1, 0.75f),
                      Grad({0.9f, 1, 1}, {0.35f, 0.8f, 1}, {0.1f, 0.3f, 0.9f}, 1, 0.85f),
                      Grad({1, 1, 0.75f}, {1, 0.55f, 0.08f}, {0.6f, 0.08f, 0.02f}, 1, 0.9f)};
    glowGradients = {Grad({1, 0.9f, 0.5f}, {1, 0.8f, 0.3f}, {1, 0.6f, 0.2f}, 0, 0),
                     Grad({0.5f, 0.9f, 1}, {0.2f, 0.6f, 1}, {0.1f, 0.3f, 0.9f}, 0.45f, 0.3f),
                     Grad({1, 0.8f, 0.3f}, {1, 0.4f, 0.05f}, {0.5f, 0.05f, 0}, 0.5f, 0.35f)};
}

// Style must be 0, 1 or 2, since at() throws beyond the gradients. Repeating the current style
// does nothing, so this can be called often at little cost.
void HomerunGame::SetTrailStyle(int style) {
    if (!trail || style == trailStyle) return;
    trailStyle = style;
    trailScale = style == 2 ? 2.4f : (style == 1 ? 1.8f : 1);
    trail->colorAlong = trailGradients.at(static_cast<std::size_t>(style));
    if (trailGlow) {
        trailGlow->colorAlong = glowGradients.at(static_cast<std::size_t>(style));
        trailGlow->SetEnabled(style == 1 || style == 2);
    }
}

Vec3 HomerunGame::CameraPosition() const {
    return stageCamera ? stageCamera->node->LocalPosition() : Vec3::Zero;
}

// Picks a shot from the state of the flight, moves the camera there, then adds shake, flash and
// the ball's halo. The first matching branch wins, so the order is the priority: hit stop, then
// replay, then home run, then the ordinary flight shots.
void HomerunGame::UpdateStadiumPresentation(float dt) {
    if (stadium) stadium->Tick(elapsed);
    const auto now = static_cast<float>(Time::Unscaled());
    // Uses unscaled time, so the picture is checked for a new size about twice a second even
    // during slow motion.
    if (now >= nextResolutionCheck) {
        nextResolutionCheck = now + 0.5f;
        RefreshRenderTarget();
    }
    if (!stageCamera || !stage) return;
    const Vec3 p = BallPosition();
    const Vec3 l = launchOrigin;
    Vec3 wanted = restingCameraPosition;
    Vec3 look = CatcherFocus;
    float half = 0;
    // Turns flight time into a position counted in path samples, the unit of landingIndex. With
    // landingIndex 40 the high shot lasts until sample 14 and the outfield shot until sample 40.
    const float step = flightClock / PathStep;
    if (!hit) {
        cameraCut = "catcher";
    } else if (hitStopLeft > 0) {
        cameraCut = "impact";
        look = l;
        half = 24;
    } else if (fenceIndex >= 0 && replayClock < 0.54f) {
        // Each replay shot lasts 0.18 s: a clock of 0.1 gives shot 1, 0.2 gives shot 2 and 0.4
        // gives shot 3. The cap at 2 keeps rounding near 0.54 from reaching past the three
        // offsets. The number in the name makes each shot a hard cut.
        const int n = std::min(static_cast<int>(std::floor(replayClock / 0.18f)), 2) + 1;
        cameraCut = "replay " + std::to_string(n);
        constexpr std::array<Vec3, 3> kReplay{Vec3{5, 1.8f, -1}, Vec3{-3, 2.4f, -5}, Vec3{2, -0.8f, -4}};
        wanted = l + kReplay.at(static_cast<std::size_t>(n - 1));
        look = p;
        half = 27.5f;
    } else if (homeRun) {
        cameraCut = "grandstand collision";
        wanted = p + Vec3(-10, 6, -16);
        look = p;
        half = 26;
    } else if (fenceIndex >= 0 && swingClock < FollowSeconds() + SwingLead) {
        cameraCut = "follow-through";
        wanted = l + Vec3(4, 1.4f, -5);
        look = l;
        half = 27.5f;
    } else if (step < 0.35f * static_cast<float>(landingIndex)) {
        cameraCut = "infield high";
        wanted = p + Vec3(-16, 18, -23);
        look = p;
        half = 27.5f;
    } else if (step < static_cast<float>(landingIndex)) {
        cameraCut = "outfield follow";
        wanted = p + Vec3(14, 7, -18);
        look = p;
        half = 26;
    } else {
        cameraCut = settled ? "stopped" : "landing / roll";
        wanted = p + Vec3(-8, 4.8f, -10);
        look = p;
        half = 23;
    }
    const Ref<Node> holder = stageCamera->node;
    // The shot's name decides how the camera moves: a new name jumps, the same name glides, so two
    // shots sharing a name would blend. The exponential keeps the glide's speed independent of the
    // frame rate; at 60 frames per second it covers about 14% of the remaining distance per frame.
    if (cameraCut != lastCameraCut) {
        cameraBase = wanted;
    } else {
        cameraBase = cameraBase + (wanted - cameraBase) * Math::Clamp01(1 - std::exp(-9 * dt));
    }
    lastCameraCut = cameraCut;

    float shake = 0;
    float flash = 0;
    if (hit) {
        const bool homeRunFlight = fenceIndex >= 0;
        const float homeAge = elapsed - homeAt;
        // The stronger of the bat's impact and the home-run collision wins; they are not added. A
        // ball with a fence index, 0.16 s after impact, has a shake of 0.24 * 0.5 = 0.12. The home
        // age counts only once homeRun is set.
        shake = std::max((homeRunFlight ? 0.24f : 0.07f) * Math::Clamp01(1 - impactAge / 0.32f),
                         homeRun ? 0.16f * Math::Clamp01(1 - homeAge / 0.3f) : 0.0f);
        flash = std::max((homeRunFlight ? 0.28f : 0.1f) * Math::Clamp01(1 - impactAge / 0.16f),
                         homeRun ? 0.38f * Math::Clamp01(1 - homeAge / 0.18f) : 0.0f);
    }
    // Shake is added to the output and never stored in cameraBase, so it cannot build up or
    // disturb the glide. The camera has to be placed before LookAt, which aims from the current
    // position and takes a world point.
    holder->SetLocalPosition(cameraBase + Vec3(shake * std::sin(150 * elapsed), shake * std::cos(117 * elapsed), 0));
    holder->LookAt(stage->PointToWorld(look), Vec3::Up);
    // Widens the half angle by the ratio 520 / 340 on its tangent, then doubles it: 26 degrees
    // gives about 73.4. Before the hit half is 0, so the fixed catcher angle is used instead.
    stageCamera->fieldOfView =
        hit ? 2 * std::atan(std::tan(half * Math::kDegToRad) * 520 / 340) * Math::kRadToDeg : CatcherFov;
    if (impactFlash) impactFlash->SetColor(impactFlash->GetColor().WithAlpha(flash));

    if (ballHalo) {
        ballHalo->node->SetPosition(stage->PointToWorld(p));
        // Copying the camera's rotation keeps the ring facing the view. Beyond a distance of 18 it
        // grows in proportion, doubling at 36, so a far ball stays visible.
        ballHalo->node->SetRotation(holder->Rotation());
        ballHalo->node->SetLocalScale(std::max(1.0f, Vec3::Distance(p, holder->LocalPosition()) / 18));
        ballHalo->node->SetActive(pumpkinShown);
    }
}

// Icons go from last to first: the first release shrinks icon 9 and the tenth icon 0. An eleventh
// would give -1, which UpdatePumpkins treats as nothing to shrink.
void HomerunGame::ReleasePumpkin() {
    pumpkinShrinkTime = 0;
    shrinkingPumpkin = 9 - releasedPitches;
    ++releasedPitches;
}

void HomerunGame::UpdatePumpkins(float dt) {
    if (shrinkingPumpkin < 0) return;
    pumpkinShrinkTime += dt;
    const float s = Math::Clamp01(pumpkinShrinkTime / kShrinkSeconds);
    if (const Ref<Sprite>& icon = remainingPumpkins.at(static_cast<std::size_t>(shrinkingPumpkin))) {
        // Size falls slowly at first while opacity falls evenly: halfway, at 0.09 s, the icon has
        // 75% of its size and 50% opacity.
        icon->node->SetLocalScale(1 - s * s);
        icon->SetOpacity(1 - s);
        if (s >= 1) icon->node->SetActive(false);
    }
    if (s >= 1) shrinkingPumpkin = -1;
}

// Resets the celebration's sound and firework state but does not touch homeRun or homeAt, which
// UpdateCelebration depends on.
void HomerunGame::FireCelebration(Vec3 contact) {
    if (stadium) stadium->Celebrate(elapsed, contact);
    fireworksPlayed = 0;
    celebrateSoundAt = elapsed;
}

void HomerunGame::UpdateCelebration() {
    const float a = elapsed - homeAt;
    // With a bonus, the logo holds until 0.35 s before bonusAt + bonusTotal, so its fade ends
    // together with the bonus. If the bonus starts 1 s after homeAt and lasts 2 s, the hold is
    // 2.65 s and the fade ends at 3 s. A bonusAt of -50 or less counts as not set, and the hold is
    // then 1.75 s.
    const float hold = multiplier > 1 && bonusAt > -50 ? bonusAt - homeAt + bonusTotal - 0.35f : 1.75f;
    // Negative during the hold, then 0 to 1 across the fade; c is the matching opacity.
    const float b = (a - hold) / 0.35f;
    const float c = !homeRun ? 0 : (b < 0 ? 1 : 1 - std::min(b, 1.0f));
    if (!homeLogo) return;
    // After homeRun turns false, one more pass runs with c at 0 to hide everything, and later
    // calls return here until the next home run.
    if (!homeRun) {
        if (celebrationIdle) return;
        celebrationIdle = true;
    } else {
        celebrationIdle = false;
    }
    homeLogo->SetOpacity(c);
    float scale = 1 + 0.018f * std::sin(20 * a);
    // The logo pops up to 1.3 in 0.12 s, settles to 1 by 0.25 s, and then pulses by 0.018 either
    // way.
    if (a < 0.12f) {
        scale = 1.3f * Math::Clamp01(a / 0.12f);
    } else if (a < 0.25f) {
        scale = 1.3f - 0.3f * Math::Clamp01((a - 0.12f) / 0.13f);
    }
    homeLogo->node->SetLocalScale(std::max(scale, 0.0f));
    homeLogo->node->SetLocalEulerAngles({0, 0, a < 0.25f ? 0 : 1.4f * c * std::sin(23 * a)});
    homeLogo->node->SetLocalPosition({0, 32 + 65 * Math::Clamp01(b), 0});
    const float shimmer = Math::Clamp01(0.5f + 0.5f * std::sin(18 * a));
    homeLogo->SetColor({1, 0.85f + 0.15f * shimmer, 0.62f + 0.38f * shimmer, 1});

    if (homeDistance) {
        homeDistance->SetOpacity(multiplier > 1 ? 0 : c);
        if (multiplier <= 1 && homeRun) {
            // Counts up quickly and slows toward the end: halfway through the 0.65 s it shows
            // 87.5%, so 105 m of a final 120.
            const float grow = 1 - std::pow(1 - Math::Clamp01(a / 0.65f), 3.0f);
            homeDistance->SetText(std::to_string(RoundToInt(grow * finalMetres)) + " m");
        }
        homeDistance->node->SetLocalPosition({0, -126 + 65 * Math::Clamp01(b), 0});
    }
    for (int j = 0; j < static_cast<int>(confetti.size()); ++j) {
        const Ref<TextureWidget>& piece = confetti[j];
        if (!piece) continue;
        const auto jf = static_cast<float>(j);
        // Starts the pieces in waves 0.07 s apart, so piece 3 waits 0.21 s. Until then m is 0,
        // which also makes the piece fully transparent below.
        const float m = std::max(a - 0.07f * static_cast<float>(j % 8), 0.0f);
        piece->SetColor(
            piece->GetColor().WithAlpha(c * Math::Clamp01(8 * m) * (0.65f + 0.35f * std::sin(19 * m + jf))));
        // The integer division j / 5 takes back 65 after every five pieces, so each group repeats
        // the fall speeds 80, 93, 106, 119 and 132.
        const float v = 80 + 13 * jf - 65 * static_cast<float>(j / 5);
        // Wraps the fall into 0 to 490, so a piece leaving at the bottom reappears at the top; 37
        // * jf spreads the starting heights.
        const float w = std::fmod(std::fmod(v * m + 37 * jf, 490.0f) + 490.0f, 490.0f);
        // Odd pieces fall on the right and even ones are mirrored to the left; both drift toward
        // the middle as m grows.
        float x = 395 - 28 * std::sin(2 * m + jf) - m * (12 + 7 * static_cast<float>(j % 4));
        if (j % 2 == 0) x = -x;
        piece->node->SetLocalPosition({x, 240 - w, 0});
        piece->node->SetLocalEulerAngles({0, 0, 140 * m + 43 * jf});
    }
}

// Releases in order of use: the widget and camera drop the texture before it is reset, and the
// stadium is disposed while the stage still exists. Handles and pointers tested here are emptied,
// so a repeated call skips the stadium and stage blocks.
void HomerunGame::Cleanup() {
    if (gyroOn || gyroOwned) SetGyro(false, false);
    dragTouch = NoTouch;
    if (screen) screen->SetTexture(nullptr);
    if (stageCamera) {
        stageCamera->SetEnabled(false);
        stageCamera->targetTexture = nullptr;
    }
    if (stadium) {
        stadium->Dispose();
        stadium.reset();
    }
    if (stage) {
        stage->SetActive(false);
        // Destroying the stage takes the nodes under it along, so the handles to them are cleared
        // below. The materials go last, after the renderers that used them.
        stage->Destroy();
        stage = {};
    }
    texture.reset();
    visualMaterials.clear();
    stageMaterials.clear();
    previewMaterial.reset();
    trailPoints.clear();
    stageCamera = {};
    pumpkin = {};
    batterAnimation = {};
    pitcherAnimation = {};
    hitEffect = {};
}

}  // namespace vorlane
