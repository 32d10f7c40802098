/*
 * Draws a run of the chopping game and feeds it input, while the `rules` object decides chops,
 * score, gauge and ending. Taps and keys fill the `inputs` queue; `StepTick` passes at most one of
 * them to the rules per tick, then advances the rules. `Render` animates what the rules report,
 * either with sprites or on the 3D stage, a choice fixed in `Build` by whether the stage could be
 * created. Both views share `branchSides` and `treeOffset`, and the HUD is the same for both.
 * `Build` has to run before stepping or rendering, since those use `rules` unchecked.
 */
#include "game/modes/arcade/games/TreeChopGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/MiniGameManual.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr float kPunchSeconds = 0.09f;
// Panel units per second: a chopped tree drops its 84 units in 84 / 1400 = 0.06 s.
constexpr float kTreeFall = 1400;
constexpr float kGaugeWidth = 412;
constexpr float kHeroX = 170;
constexpr float kHeroY = -150;
constexpr float kBranchX = 150;
constexpr Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

// Centre height of segment i in panel units, counted up from the one being chopped. With offset 0,
// segment 0 is at -128 and segment 1 at -44; with offset 84, segment 0 is at -44, where segment 1
// stood before the chop.
float TrunkY(float offset, int i) {
    return offset + TreeChopGame::SegH * static_cast<float>(i) - 128;
}

}  // namespace

// The rules come first because `Build3D` reads the player's side from them and `CacheBranches`
// reads the branches.
void TreeChopGame::Build(std::int32_t seed) {
    rules = std::make_unique<MiniGameArcade::TreeChop>(seed);
    if (CreateStage(StageOrigin)) {
        Build3D();
    } else {
        Build2D();
    }
    BuildHud();
    CacheBranches();
}

void TreeChopGame::Build2D() {
    Art("mg_snow_ground", "Ground snow", 900, 40, 0, -255, 12)->SetColor(Color(0.86f, 0.92f, 1, 1));
    Art("mg_stump", "Tree stump", 120, 40, 0, -222, 13);
    for (int i = 0; i < Segments; ++i) {
        trunks[i] = Art("mg_trunk", "Trunk " + std::to_string(i), 112, SegH, 0, TrunkY(0, i), 15);
        branches[i] = Art("mg_branch", "Branch " + std::to_string(i), 210, 44, kBranchX, TrunkY(0, i), 16);
    }
    vorlane = Art("mg_chopper", "Vorlane", 128, 128, -kHeroX, kHeroY, 22);
    pieces = MakePieces("mg_trunk", 4, 112, SegH, 21);
}

void TreeChopGame::BuildHud() {
    // Without the atlas sprite, a plain dark bar stands in as the frame, at the same place and
    // depth, so the gauge still has a background.
    if (!AtlasSprite("hp_gauge_006", "Time gauge frame", 440, 30, -60, 238, 33)) {
        Solid("Time gauge background", 420, 20, -60, 238, 33, Color(0, 0, 0, 0.6f));
    }
    gauge = Solid("Time gauge", kGaugeWidth, 16, -60, 238, 34, Color::Green);
    scoreLabel->node->SetLocalPosition({-60, 186, 0});
    prompt = MakeLabel("Tap to start", 480, 42, 0, -226, 26, 36);
    prompt->SetText(MiniGameManual::Get("AR_TAP_START"));
}

// Copies the sides of the visible segments, from the current index upwards: 0 is no branch, 1
// left, and other values are drawn on the right. It must run again whenever the index moves, or
// the picture shows branches that the rules have already passed.
void TreeChopGame::CacheBranches() {
    for (int i = 0; i < Segments; ++i) branchSides[i] = rules->Branch(rules->Index() + i);
}

// Taps wait in a queue because the rules may not accept a chop yet. Beyond `MostQueued` they are
// dropped, so a burst of taps cannot keep the hero chopping long afterwards. The queued values are
// the rules' side codes, 1 for left and 2 for right; exactly 0 counts as right.
void TreeChopGame::Tap(float localX) {
    if (!Running() || Over() || inputs.size() >= MostQueued) return;
    inputs.push_back(localX < 0 ? 1 : 2);
}

void TreeChopGame::ReadKeys() {
    if (Input::KeyPressed(Key::Left)) Tap(-1);
    if (Input::KeyPressed(Key::Right)) Tap(1);
}

void TreeChopGame::StepTick() {
    // The input stays queued until the rules can chop, and one tick takes no more than one. Index
    // and level are read before `Chop`, as the comparisons below need the old values.
    if (!inputs.empty() && rules->CanChop()) {
        const std::int32_t index = rules->Index();
        const std::int32_t level = rules->Level();
        const std::int32_t side = inputs.front();
        inputs.pop_front();
        rules->Chop(side);
        began = true;
        punch = kPunchSeconds;
        if (OnStage()) Swing();
        // An unchanged index means that the chop removed no segment, so nothing flies off and the
        // tree does not drop.
        if (rules->Index() != index) {
            // The piece flies away from the hero: a chop from the left (1) sends it right.
            const float direction = side == 1 ? 1.0f : -1.0f;
            if (OnStage()) {
                Throw3D(direction);
            } else {
                ThrowPiece(pieces[nextPiece++ % pieces.size()], 0, -128, 480 * direction, 140, 112, Color::White);
            }
            // The new segment 0 is the old segment 1, so the tree starts one segment higher and
            // looks unmoved before it falls. The offset is set, not added, so quick chops never
            // lift it by more than one segment. It belongs together with the refreshed branch
            // cache; changing one without the other would make the branches jump.
            treeOffset = SegH;
            audioFx->Play("hr_glance", 0.3f, true);
            CacheBranches();
        }
        if (rules->Level() > level) audioFx->Play("pf_speed", 0.4f, false);
    }
    rules->Tick();
    // The flag keeps the sound to one play, since this check runs again on later ticks. Endings
    // for other reasons stay silent.
    if (!collisionPlayed && rules->Over() &&
        (rules->EndReason() == MiniGameArcade::Fatal || rules->EndReason() == MiniGameArcade::GaugeOut)) {
        collisionPlayed = true;
        audioFx->Play("pf_collision", 0.5f, false);
    }
}

// May come before `Build`, hence the check. Clearing the queue keeps waiting taps from being
// chopped later.
void TreeChopGame::Abort() {
    if (rules) rules->Abort();
    inputs.clear();
}

void TreeChopGame::Render(float dt) {
    treeOffset = std::max(0.0f, treeOffset - kTreeFall * dt);
    if (OnStage()) {
        Render3D(dt);
        RenderHud(dt);
        return;
    }
    for (int i = 0; i < Segments; ++i) {
        const float y = TrunkY(treeOffset, i);
        trunks[i]->node->SetLocalPosition({0, y, 0});
        branches[i]->node->SetActive(branchSides[i] != 0);
        branches[i]->node->SetLocalPosition({branchSides[i] == 1 ? -kBranchX : kBranchX, y, 0});
        // The branch art points right, so the left side mirrors it with a negative x scale.
        branches[i]->node->SetLocalScale({branchSides[i] == 1 ? -1.0f : 1.0f, 1, 1});
    }
    punch = std::max(0.0f, punch - dt);
    // `punch` runs from 0.09 down to 0, so d goes 0, 1, 0: the hero leans in most at 0.045 s and
    // ends exactly at his resting place.
    const float d = std::sin(punch / kPunchSeconds * std::numbers::pi_v<float>);
    const bool left = rules->PlayerSide() == 1;
    if (rules->Over() && rules->EndReason() == MiniGameArcade::Fatal) {
        vorlane->node->SetLocalPosition({left ? -kHeroX : kHeroX, -188.5f, 0});
        vorlane->node->SetLocalEulerAngles({0, 0, 0});
        vorlane->node->SetLocalScale({left ? 1.0f : -1.0f, 0.45f, 1});
    } else {
        vorlane->node->SetLocalPosition({left ? -kHeroX + 16 * d : kHeroX - 16 * d, kHeroY, 0});
        vorlane->node->SetLocalEulerAngles({0, 0, left ? -8 * d : 8 * d});
        vorlane->node->SetLocalScale({left ? 1.0f : -1.0f, 1, 1});
    }
    RenderHud(dt);
    RenderPieces(pieces, dt);
}

void TreeChopGame::RenderHud(float dt) {
    const float fill = static_cast<float>(rules->Gauge()) / MiniGameArcade::TreeChop::GaugeMax;
    // The bar keeps its left end and shows its left part up to the fill.
    const float width = std::max(1.0f, kGaugeWidth * std::clamp(fill, 0.0f, 1.0f));
    gauge->SetWidth(width);
    // The bar is placed by its centre, so the centre shifts as the width shrinks. Its left end is
    // at -60 - 206 = -266; at half fill the width is 206 and the centre -266 + 103 = -163.
    gauge->node->SetLocalPosition({-60 - kGaugeWidth / 2 + width / 2, 238, 0});
    // Red to yellow over the lower half and yellow to green over the upper. A fill of 0.25 is
    // halfway from red to yellow, and both branches give yellow at 0.5, so there is no jump.
    const Color colour = fill <= 0.5f
                             ? Color::Lerp(Color(1, 0, 0, 1), kYellow, std::clamp(2 * fill, 0.0f, 1.0f))
                             : Color::Lerp(kYellow, Color(0, 1, 0, 1), std::clamp(2 * (fill - 0.5f), 0.0f, 1.0f));
    gauge->SetColor(colour);
    promptTime += dt;
    prompt->node->SetActive(!began && !rules->Over());
    prompt->SetOpacity(0.5f + 0.5f * std::abs(std::sin(4 * promptTime)));
}

}  // namespace vorlane

// ---- On the 3D stage ----

namespace vorlane {
namespace {

constexpr float kSwingSeconds = 0.22f;
constexpr std::string_view kModels = "MiniGame/xmas/models/";
constexpr std::array<Color, 3> kBulbColors{Color{1, 0.85f, 0.35f, 1}, Color{1, 0.35f, 0.3f, 1},
                                           Color{0.45f, 0.8f, 1, 1}};

// The cleaned name serves `Normalize` as texture name and material key: "xm_trunk(Clone)" becomes
// "xm_trunk". Anything after the marker goes too.
std::string WithoutClone(std::string name) {
    if (const std::size_t at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
    return name;
}

}  // namespace

// The scale goes on the child mesh and the holder stays unscaled, so callers can move and turn the
// holder freely. The name is also the material key: a second call with the same name but another
// colour gets the first colour.
Ref<Node> TreeChopGame::Fallback(MiniGameXmasStage::Shape shape, const std::string& name, Color color, Vec3 scale) {
    MiniGameXmasStage& stage = *Stage();
    const Ref<Node> holder = Node::Create(name, stage.Root());
    holder->SetLayer(MiniGameXmasStage::StageLayer);
    const Ref<Node> mesh =
        stage.Primitive(shape, name + " mesh", holder, stage.Material(name, color, nullptr, 0.6f, 0.3f, false, false));
    mesh->SetLocalScale(scale);
    return holder;
}

// Fits a loaded model to a size and returns a wrapper around it, or none for none, which tells the
// caller to use `Fallback`. The wrapper takes over the model's place and rotation at scale 1, so
// its scale can be worked out directly from the measured bounds. A model without usable bounds
// comes back restyled but unscaled.
Ref<Node> TreeChopGame::Normalize(Ref<Node> model, float width, float height, bool horizontal) {
    if (!model) return {};
    MiniGameXmasStage& stage = *Stage();
    const std::string name = WithoutClone(model->Name());
    const std::shared_ptr<Texture> texture = Texture::Load(std::string(kModels) + name + "_tex");
    stage.Restyle(model, name, 0.55f, 0.3f, texture);
    const Ref<Node> wrapper = Node::Create(name, model->Parent());
    wrapper->SetLayer(MiniGameXmasStage::StageLayer);
    wrapper->SetLocalPose(model->LocalPosition(), model->LocalRotation(), Vec3::One);
    model->SetParent(wrapper, Keep::World);
    Bounds bounds;
    if (!MiniGameXmasStage::TryBounds(wrapper, bounds) || bounds.Size().y < 0.0001f) return wrapper;
    if (horizontal) {
        // The longer horizontal side has to lie along x. The bounds follow the world axes, so they
        // are measured again after the turn; the old x size would give a wrong scale.
        if (bounds.Size().z > bounds.Size().x) {
            wrapper->SetLocalEulerAngles({0, 90, 0});
            MiniGameXmasStage::TryBounds(wrapper, bounds);
        }
        // One factor for all axes keeps the proportions, and `height` is not used here. A branch 2
        // long gets 3.1 / 2 = 1.55.
        wrapper->SetLocalScale(width / std::max(bounds.Size().x, 0.0001f));
    } else {
        // The larger of x and z decides, so the footprint stays within the width and keeps its
        // shape, while the height is stretched on its own. A 2 x 4 x 1.5 model fitted to 2.5 by
        // 1.08 gets the scale 1.25, 0.27, 1.25.
        const float across = std::max({bounds.Size().x, bounds.Size().z, 0.0001f});
        wrapper->SetLocalScale({width / across, height / bounds.Size().y, width / across});
    }
    return wrapper;
}

// Shifts the model vertically until its lowest point is at y relative to the stage's root. Bounds
// are in world space, so the root's height is added. Call it after scaling and placing, as either
// one moves the lowest point.
void TreeChopGame::Ground(Ref<Node> model, float y) {
    Bounds bounds;
    if (!MiniGameXmasStage::TryBounds(model, bounds)) return;
    model->Move({0, Stage()->Root()->Position().y + y - bounds.Min().y, 0});
}

// Hangs the model under a new pivot with the middle of its bounds on the pivot, so turning the
// pivot spins it in place wherever the mesh has its own origin. Callers keep and move the pivot,
// not the model.
Ref<Node> TreeChopGame::Center(Ref<Node> model) {
    MiniGameXmasStage& stage = *Stage();
    const Ref<Node> pivot = Node::Create(model->Name() + " pivot", stage.Root());
    pivot->SetLayer(MiniGameXmasStage::StageLayer);
    Bounds bounds;
    if (MiniGameXmasStage::TryBounds(model, bounds)) {
        model->SetParent(pivot, Keep::World);
        model->Move(pivot->Position() - bounds.center);
    } else {
        model->SetParent(pivot, Keep::Local);
    }
    return pivot;
}

void TreeChopGame::Lights(Ref<Node> branch, int seed) {
    MiniGameXmasStage& stage = *Stage();
    for (int i = 0; i < 6; ++i) {
        // The seed shifts the pattern, so neighbouring branches differ: with seed 1 the first bulb
        // has colour 1 and hangs low at -0.12. The material key holds just the colour number, so
        // all the bulbs share three materials.
        const int colour = (seed + i) % 3;
        const Ref<Node> bulb = stage.Primitive(
            MiniGameXmasStage::Shape::Sphere, "Bulb", branch,
            stage.Material("bulb " + std::to_string(colour), kBulbColors.at(static_cast<std::size_t>(colour)), nullptr,
                           0, 0, false, false));
        bulb->SetLocalPosition({0.465f * static_cast<float>(i) - 1.302f, (seed + i) % 2 == 0 ? 0.28f : -0.12f, -0.45f});
        bulb->SetLocalScale(0.16f);
    }
}

Ref<Node> TreeChopGame::Segment(const std::string& fallbackName) {
    // Segments stand 84 * U = 1 apart but are made 1.08 high, so they overlap slightly and leave
    // no gaps in the trunk.
    Ref<Node> made = Normalize(Stage()->Model(std::string(kModels) + "xm_trunk"), TrunkW, 1.08f, false);
    if (!made) {
        made = Fallback(MiniGameXmasStage::Shape::Cylinder, fallbackName, {0.45f, 0.28f, 0.16f, 1},
                        {TrunkW, 0.54f, TrunkW});
    }
    return made;
}

void TreeChopGame::Build3D() {
    MiniGameXmasStage& stage = *Stage();
    const Ref<Camera> camera = stage.StageCamera();
    camera->orthographic = true;
    camera->orthographicSize = 3.2142859f;
    camera->node->SetLocalEulerAngles({4, -9, 0});
    // Backs the camera off along its own view direction, so the stage's origin stays in the middle
    // of the picture. It reads the rotation, which therefore has to be set first.
    camera->node->SetLocalPosition(camera->node->LocalRotation() * Vec3::Forward * -30);

    const Ref<Node> ground =
        stage.Primitive(MiniGameXmasStage::Shape::Cube, "Ground snow", {},
                        stage.Material("ground snow", {0.93f, 0.96f, 1, 1}, nullptr, 0.5f, 0.35f, false, false));
    // The cube is 1 high, so its top is at -3.404762 + 0.5 = -2.904762, which is `GroundTop`.
    ground->SetLocalPosition({0, -3.404762f, 1});
    ground->SetLocalScale({30, 1, 8});

    Ref<Node> stump = Normalize(stage.Model(std::string(kModels) + "xm_stump"), 3.625f, 1.5f, false);
    if (!stump) {
        stump = Fallback(MiniGameXmasStage::Shape::Cylinder, "Stump", {0.42f, 0.26f, 0.15f, 1}, {1.7f, 0.75f, 1.7f});
    }
    stump->SetName("Tree stump");
    stump->SetLocalPosition({0, GroundTop, 0});
    Ground(stump, GroundTop);

    for (int i = 0; i < Segments; ++i) {
        const Ref<Node> trunk = Segment("Trunk");
        trunk->SetName("Trunk " + std::to_string(i));
        trunk3D[i] = Center(trunk);
        // Each trunk is turned by another 97 degrees so that copies of one model do not show the
        // same side above each other.
        trunk3D[i]->SetLocalEulerAngles({0, 97.0f * static_cast<float>(i), 0});
        Ref<Node> branch = Normalize(stage.Model(std::string(kModels) + "xm_branch"), BranchL, 0, true);
        if (!branch) {
            branch =
                Fallback(MiniGameXmasStage::Shape::Cube, "Branch", {0.15f, 0.5f, 0.25f, 1}, {BranchL, 0.45f, 0.9f});
        }
        branch->SetName("Branch " + std::to_string(i));
        branch3D[i] = Center(branch);
        Lights(branch3D[i], i);
    }
    for (int i = 0; i < static_cast<int>(chunk3D.size()); ++i) {
        const Ref<Node> chunk = Segment("Chunk");
        chunk->SetName("Flying chunk " + std::to_string(i));
        chunk3D[i].pivot = Center(chunk);
        chunk3D[i].pivot->SetActive(false);
    }

    vorlane3D = stage.Vorlane(vorlaneAnim);
    if (vorlane3D) {
        vorlanePivot = Node::Create("Vorlane pivot", stage.Root());
        vorlanePivot->SetLayer(MiniGameXmasStage::StageLayer);
        vorlane3D->SetParent(vorlanePivot, Keep::Local);
        // The pose is reset before measuring, so that the scale below can be height divided by
        // measured height.
        vorlane3D->ResetLocalPose();
        Bounds bounds;
        if (MiniGameXmasStage::TryBounds(vorlane3D, bounds) && bounds.Size().y > 0.001f) {
            vorlane3D->SetLocalScale(VorlaneHeight / bounds.Size().y);
            // Scaling changed the bounds, so they are taken again. The move then puts the bottom
            // centre of the figure on the pivot, which makes him stand on the ground and tip over
            // about his feet.
            MiniGameXmasStage::TryBounds(vorlane3D, bounds);
            vorlane3D->Move(vorlanePivot->Position() - Vec3(bounds.center.x, bounds.Min().y, bounds.center.z));
        }
        stage.Restyle(vorlane3D, "vorlane", 0.5f, 0.35f);
        if (vorlaneAnim && vorlaneAnim->HasClip("mini_idle")) {
            vorlaneAnim->State("mini_idle")->wrap = Wrap::Loop;
            vorlaneAnim->Play("mini_idle");
        }
    }
    star = Art("mg_snowflake", "Tree top star", 96, 96, 0, 206, 12);
    star->SetColor({1, 0.86f, 0.3f, 1});
    snowBurst = stage.Snow("Chop snow", Tex("snowflake"), Color::White);
    // Comes after the whole scene is built, because the stage's camera draws nothing outside this
    // layer and loaded models bring child nodes of their own.
    stage.Root()->SetLayerOfTree(MiniGameXmasStage::StageLayer);
    lastSide = rules->PlayerSide();
}

void TreeChopGame::Swing() {
    // Set before the early return, so the hero still lunges when he has no attack clip.
    swingTime = kSwingSeconds;
    if (!vorlaneAnim || !vorlaneAnim->HasClip("mini_atk")) return;
    vorlaneAnim->StopAll();
    vorlaneAnim->Replay("mini_atk");
    // Speeds up long clips to end in about 0.26 s and never slows short ones: 0.52 s plays at
    // speed 2, 0.2 s at speed 1.
    vorlaneAnim->SetSpeed("mini_atk", std::max(1.0f, vorlaneAnim->Length("mini_atk") / 0.26f));
}

void TreeChopGame::Throw3D(float direction) {
    // The four chunks are reused in turn, so a fifth chop within 0.9 s takes back the oldest one
    // in flight. Its scale is restored by the next `Render3D`.
    Chunk& chunk = chunk3D[static_cast<std::size_t>(nextPiece++ % static_cast<int>(chunk3D.size()))];
    chunk.pivot->SetLocalPosition({0, ChopY, 0});
    chunk.pivot->SetLocalRotation(trunk3D[0]->LocalRotation());
    chunk.velocity = {7.5f * direction, 3.2f, -1.5f};
    chunk.spin = {static_cast<float>(chunkRandom.Range(-200.0f, 200.0f)),
                  static_cast<float>(chunkRandom.Range(-90.0f, 90.0f)), -540 * direction};
    chunk.life = 0.9f;
    chunk.pivot->SetActive(true);
    MiniGameXmasStage::Burst(snowBurst, {-1.25f * direction, -1.4238095f, -0.6f}, 22);
}

void TreeChopGame::Render3D(float dt) {
    for (int i = 0; i < Segments; ++i) {
        // U turns panel units into stage units: segment 0 at rest is -128 / 84 = -1.5238, equal to
        // `ChopY`, where `Throw3D` starts its chunk.
        const float y = TrunkY(treeOffset, i) * U;
        trunk3D[i]->SetLocalPosition({0, y, 0});
        branch3D[i]->SetActive(branchSides[i] != 0);
        branch3D[i]->SetLocalPosition({branchSides[i] == 1 ? -2.552f : 2.552f, y + 0.05f, -0.15f});
        branch3D[i]->SetLocalEulerAngles({0, branchSides[i] == 1 ? 180.0f : 0.0f, 0});
    }
    for (Chunk& chunk : chunk3D) {
        if (chunk.life <= 0) continue;
        chunk.life -= dt;
        chunk.velocity.y -= 22 * dt;
        chunk.pivot->SetLocalPosition(chunk.pivot->LocalPosition() + chunk.velocity * dt);
        chunk.pivot->SetLocalRotation(Quat::Euler(chunk.spin * dt) * chunk.pivot->LocalRotation());
        // Full size until 0.25 s remain, then shrinking to nothing, so the chunk does not vanish
        // abruptly when it is switched off.
        chunk.pivot->SetLocalScale(std::clamp(chunk.life * 4, 0.0f, 1.0f));
        if (chunk.life <= 0) chunk.pivot->SetActive(false);
    }
    if (star) {
        star->node->SetActive(!began);
        starSpin += 40 * dt;
        star->node->SetLocalEulerAngles({0, 0, starSpin});
    }
    // The pivot exists only if a hero figure could be made; the tree and chunks above are drawn
    // either way.
    if (!vorlanePivot) return;
    const std::int32_t side = rules->PlayerSide();
    if (side != lastSide) {
        lastSide = side;
        vorlaneLean = 0;
    }
    swingTime = std::max(0.0f, swingTime - dt);
    const float d = std::sin(std::clamp(swingTime / kSwingSeconds, 0.0f, 1.0f) * std::numbers::pi_v<float>);
    const float lean = rules->Over() && rules->EndReason() == MiniGameArcade::Fatal ? 90.0f : 0.0f;
    // A fatal end tips him to 90 degrees at 360 per second, so in 0.25 s. Changing sides resets
    // the lean, so he starts upright there.
    vorlaneLean = Math::MoveTowards(vorlaneLean, lean, 360 * dt);
    const bool left = side == 1;
    vorlanePivot->SetLocalPosition({left ? -VorlaneX + 0.22f * d : VorlaneX - 0.22f * d, GroundTop, -0.3f});
    vorlanePivot->SetLocalRotation(Quat::AngleAxis(left ? 20.0f : 160.0f, Vec3::Up) *
                                   Quat::AngleAxis(left ? vorlaneLean : -vorlaneLean, Vec3::Forward));
    // Idle returns once the swing is over and the attack clip has stopped; checking both keeps it
    // from cutting the attack short.
    if (vorlaneAnim && swingTime <= 0 && !vorlaneAnim->IsPlaying() && vorlaneAnim->HasClip("mini_idle")) {
        vorlaneAnim->Play("mini_idle");
    }
}

}  // namespace vorlane
