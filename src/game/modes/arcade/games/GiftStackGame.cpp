/*
 * Shows a gift stacking game whose state lives in a seeded rules object. Build chooses between a
 * 3D stage and flat sprites, and later code asks OnStage which of the two to update. A tap is only
 * noted; the next StepTick turns it into a drop and then advances the rules by a tick. Dropped
 * translates each result into sounds, cut pieces, the perfect label or the fall of a missed gift.
 * Render redraws the tower from the rules on each frame and runs the effects on frame time, so
 * they do not influence the rules.
 */
#include "game/modes/arcade/games/GiftStackGame.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/MiniGameManual.h"
#include "game/modes/arcade/games/MiniGameXmasStage.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr float kPerfectSeconds = 0.6f;
constexpr float kTowerFall = 440;
constexpr float kMissGravity = 1800;
/// Rule units are tenths of a pixel.
constexpr float kUnitsPerPixel = 10;

constexpr Color kColors[] = {
    {0.90f, 0.23f, 0.25f, 1}, {0.20f, 0.72f, 0.38f, 1}, {0.25f, 0.52f, 0.95f, 1},
    {0.65f, 0.30f, 0.85f, 1}, {1.00f, 0.57f, 0.18f, 1},
};

float Nearest(float value) {
    return static_cast<float>(RoundToInt(value));
}

}  // namespace

void GiftStackGame::Build(std::int32_t seed) {
    rules = std::make_unique<MiniGameArcade::GiftStack>(seed);
    // Without a stage the game falls back to flat sprites. The labels below are made for both.
    if (CreateStage(StageOrigin)) {
        Build3D();
    } else {
        Build2D();
    }
    perfectLabel = MakeLabel("Perfect", 360, 48, -60, 96, 30, 36);
    perfectLabel->SetColor(Color(1, 0.95f, 0.65f, 1));
    streakLabel = MakeLabel("Perfect streak", 300, 30, -60, 150, 22, 35);
}

void GiftStackGame::Build2D() {
    ground = Art("mg_snow_ground", "Ground snow", 880, 36, 0, -122, 12);
    ground->SetColor(Color(0.86f, 0.92f, 1, 1));
    for (int i = 0; i < TowerBoxes; ++i) tower[i] = MakeBox("Stacked gift " + std::to_string(i), false, 15);
    // The depths put the moving gift in front of the cut pieces, and those in front of the tower.
    moving = MakeBox("Moving gift", true, 22);
    pieces = MakePieces("mg_gift", 3, 60, BoxH, 20);
}

GiftStackGame::BoxView GiftStackGame::MakeBox(const std::string& name, bool withBow, int depth) {
    BoxView box;
    box.body = Art("mg_gift", name, 240, BoxH, 0, 0, depth);
    box.ribbon = Art("ui_white", "Ribbon", 24, BoxH, 0, 0, depth + 1);
    // As children of the body, the ribbon and bow follow it when DrawBox moves it or switches it
    // off.
    box.ribbon->node->SetParent(box.body->node, Keep::Local);
    box.ribbon->SetColor(Color(1, 0.82f, 0.3f, 1));
    if (withBow) {
        box.bow = Art("mg_bow", "Bow", 72, 48, 0, 42, depth + 2);
        box.bow->node->SetParent(box.body->node, Keep::Local);
    }
    return box;
}

Color GiftStackGame::LayerColor(std::int32_t layer) {
    // The remainder of a negative number is negative in C++, so 5 is added before the second one:
    // layer -1 gives 4, a valid index.
    return kColors[((layer % 5) + 5) % 5];
}

void GiftStackGame::DrawBox(BoxView& box, float center, float y, float width, std::int32_t layer, float flash) {
    box.body->node->SetActive(true);
    box.body->node->SetLocalPosition({center, y, 0});
    // A sliver is still drawn at least one pixel wide.
    const float shown = std::max(1.0f, Nearest(width));
    box.body->SetWidth(shown);
    box.body->SetColor(Color::Lerp(LayerColor(layer), Color::White, std::clamp(flash, 0.0f, 1.0f)));
    // The ribbon is 24 wide, so it is hidden once the gift is less than twice that.
    box.ribbon->node->SetActive(width >= 48);
    if (box.bow) box.bow->SetWidth(std::max(1.0f, Nearest(std::min(width, 72.0f))));
}

void GiftStackGame::Tap() {
    // Several taps between two ticks count as one drop.
    if (Running() && !Over() && rules->CanDrop()) pressed = true;
}

void GiftStackGame::ReadKeys() {
    if (Input::KeyPressed(Key::Space)) Tap();
}

// Position of the moving gift, in rule units, after age ticks on its layer. It follows a triangle
// wave between -Range and Range; a lap is 4 * Range long, there and back. At a quarter of a lap it
// is in the middle, at half a lap on the far side, at three quarters in the middle again. Side
// chooses the end it starts from. The product is taken in 64 bits so that a long wait cannot
// overflow it.
std::int32_t GiftStackGame::CenterAt(std::int32_t age) const {
    constexpr std::int32_t kLap = 4 * MiniGameArcade::GiftStack::Range;
    const std::int32_t r = static_cast<std::int32_t>((std::int64_t{age} * rules->Speed()) % kLap);
    const std::int32_t tri = r <= 2 * MiniGameArcade::GiftStack::Range ? r : kLap - r;
    return rules->Side() == 0 ? tri - MiniGameArcade::GiftStack::Range : MiniGameArcade::GiftStack::Range - tri;
}

void GiftStackGame::StepTick() {
    if (pressed && !rules->Over() && rules->CanDrop()) {
        // Read before the drop, since Dropped needs the gift as it hung when it was released.
        const std::int32_t center = rules->MovingCenter();
        const std::int32_t width = rules->MovingWidth();
        const std::int32_t result = rules->Drop();
        if (result >= 0) Dropped(result, center, width);
    }
    // A press that could not be used is discarded here and does not carry over to a later tick.
    pressed = false;
    // The coming tick may drop the gift by itself, which LastAuto reports afterwards. The position
    // is therefore worked out beforehand for that tick, hence the + 1.
    const std::int32_t center = CenterAt(rules->Ticks() - layerStartTicks + 1);
    const std::int32_t width = rules->MovingWidth();
    rules->Tick();
    if (rules->LastAuto() >= 0) Dropped(rules->LastAuto(), center, width);
}

// Takes the result of a drop, from a press or an automatic one, with the gift's center and width
// in rule units at that moment. A result of 1 is a miss; the other results passed in are landings.
void GiftStackGame::Dropped(std::int32_t result, std::int32_t center, std::int32_t width) {
    if (result == 1) {
        missed = true;
        missWidth = width;
        missVelocity = 0;
        // The height at which Render draws the moving gift, so the fall starts without a jump.
        missY = towerOffset - 12;
        missX = static_cast<float>(center) / kUnitsPerPixel;
        if (OnStage()) Miss3D();
        audioFx->Play("pf_collision", 0.5f, false);
        return;
    }
    // The next gift's age counts from here; CenterAt depends on it.
    layerStartTicks = rules->Ticks();
    const float before = towerOffset;
    // Lifts the drawing by one box to make up for the new layer, and Render then lets it sink back
    // to 0. Landings in quick succession add up.
    towerOffset += BoxH;
    audioFx->Play("hr_bounce", 0.3f, false);
    // The sign tells the side that was cut off: negative left, positive right. With center 200,
    // width 1000 and cut -150, the left edge is at -30 pixels, the piece is 15 wide and its middle
    // is at -22.5. With cut 150 the middle is at 62.5.
    if (const std::int32_t cut = rules->LastCut(); cut != 0) {
        const float left = static_cast<float>(center - (width >> 1)) / kUnitsPerPixel;
        const float size = static_cast<float>(std::abs(cut)) / kUnitsPerPixel;
        const float middle = cut < 0 ? left + size / 2 : left + static_cast<float>(width) / kUnitsPerPixel - size / 2;
        if (OnStage()) {
            Cut3D(middle, size, cut < 0 ? -1.0f : 1.0f);
        } else {
            // Pieces are taken in turn, so when all have been used the oldest throw is replaced.
            // The height uses the offset from before the landing raised it.
            ThrowPiece(pieces[nextPiece++ % pieces.size()], middle, before - 38, cut < 0 ? -80.0f : 80.0f, 0,
                       Nearest(size), LayerColor(rules->Score()));
        }
    }
    if (rules->LastPerfect()) {
        // Starts the timer that drives both the label and the flash of the top gift; a landing
        // that is not perfect clears it.
        perfectTime = kPerfectSeconds;
        perfectLabel->SetText(MiniGameManual::Get("AR_PERFECT") + " ×" + std::to_string(rules->Streak()));
        audioFx->Play("pf_candy", 0.35f, false);
        if (OnStage()) Perfect3D();
    } else {
        perfectTime = 0;
    }
}

// The missed gift falls from where the moving one hung.
void GiftStackGame::Miss3D() {
    miss3DVelocity = 0;
    // Same height above the tower as the hovering gift in Render3D.
    miss3DY = static_cast<float>(rules->Layers().size()) + 0.65f;
}

void GiftStackGame::Perfect3D() {
    if (rules->Layers().empty()) return;
    const auto& top = rules->Layers().back();
    MiniGameXmasStage::Burst(sparkle,
                             {static_cast<float>(top.Left + top.Width / 2) / kUnitsPerPixel * W,
                              static_cast<float>(rules->Layers().size()), -1.7f},
                             26);
}

void GiftStackGame::Abort() {
    // Can be called before Build, when there are no rules yet.
    if (rules) rules->Abort();
    pressed = false;
}

void GiftStackGame::Render(float dt) {
    // These two run down in both views, before either is drawn.
    towerOffset = std::max(0.0f, towerOffset - kTowerFall * dt);
    perfectTime = std::max(0.0f, perfectTime - dt);
    if (OnStage()) {
        Render3D(dt);
        RenderLabels();
        return;
    }
    const auto layers = rules->Layers();
    const int count = static_cast<int>(layers.size());
    const float flash = std::clamp(perfectTime / kPerfectSeconds, 0.0f, 1.0f);
    for (int i = 0; i < TowerBoxes; ++i) {
        // The newest layer is last in the list and goes to box 0; boxes without a layer are
        // switched off.
        const int layer = count - 1 - i;
        if (layer < 0) {
            tower[i].body->node->SetActive(false);
            continue;
        }
        const auto& kept = layers[static_cast<std::size_t>(layer)];
        DrawBox(tower[i], static_cast<float>(kept.Left + kept.Width / 2) / kUnitsPerPixel,
                towerOffset - 82 - BoxH * static_cast<float>(i), static_cast<float>(kept.Width) / kUnitsPerPixel,
                rules->Score() - i, i == 0 ? flash : 0);
    }
    // Once as many gifts are stacked as there are boxes to draw, the ground is out of sight.
    ground->node->SetActive(rules->Score() < TowerBoxes);
    ground->node->SetLocalPosition({0, towerOffset - 122 - BoxH * static_cast<float>(rules->Score()), 0});
    if (missed) {
        missVelocity -= kMissGravity * dt;
        missY += missVelocity * dt;
        // The moving gift takes the colour one past the score, and the top of the tower takes the
        // score's own, so a landing that adds one point keeps the gift's colour.
        DrawBox(moving, missX, missY, static_cast<float>(missWidth) / kUnitsPerPixel, rules->Score() + 1, 0);
    } else {
        DrawBox(moving, static_cast<float>(rules->MovingCenter()) / kUnitsPerPixel, towerOffset - 12,
                static_cast<float>(rules->MovingWidth()) / kUnitsPerPixel, rules->Score() + 1, 0);
    }
    RenderLabels();
    RenderPieces(pieces, dt);
}

void GiftStackGame::RenderLabels() {
    perfectLabel->node->SetActive(perfectTime > 0);
    // Fades the label out over its last 0.2 seconds.
    perfectLabel->SetOpacity(std::clamp(perfectTime / 0.2f, 0.0f, 1.0f));
    streakLabel->SetText(rules->Streak() >= 1
                             ? MiniGameManual::Get("AR_PERFECT") + " ×" + std::to_string(rules->Streak())
                             : std::string());
}

}  // namespace vorlane

// ---- On the 3D stage ----

namespace vorlane {

void GiftStackGame::Build3D() {
    MiniGameXmasStage& stage = *Stage();
    cameraNode = stage.StageCamera()->node;
    stage.StageCamera()->fieldOfView = 34;
    for (int i = 0; i < static_cast<int>(paper.size()); ++i) {
        paper[i] = stage.Material("paper " + std::to_string(i), kColors[i], nullptr, 0.7f, 0.3f, false, false);
    }
    // A copy of its own, so that flashing the top gift does not light up others that share the
    // same paper.
    topPaper = stage.Clone(*paper[0], "top paper");
    ribbonGold = stage.Material("ribbon gold", {1, 0.82f, 0.3f, 1}, nullptr, 0.6f, 0.45f, false, false);
    ribbonRed = stage.Material("ribbon red", {0.85f, 0.1f, 0.14f, 1}, nullptr, 0.6f, 0.45f, false, false);
    const Ref<Node> pedestal =
        stage.Primitive(MiniGameXmasStage::Shape::Cube, "Snow pedestal", {},
                        stage.Material("pedestal snow", {0.82f, 0.88f, 1, 1}, nullptr, 0.75f, 0.3f, false, false));
    pedestal->SetLocalScale({8, 6, 5});
    // Six units high and centred at -3, the pedestal has its top at 0, where the lowest gift
    // stands.
    pedestal->SetLocalPosition({0, -3, 0});
    for (int i = 0; i < Shown; ++i) tower3D[i] = MakeGift("Stacked gift " + std::to_string(i), false);
    moving3D = MakeGift("Moving gift", true);
    for (int i = 0; i < static_cast<int>(cut3D.size()); ++i) {
        cut3D[i] = MakeGift("Cut piece " + std::to_string(i), false);
        cut3D[i].root->SetActive(false);
    }
    sparkle = stage.Snow("Perfect sparkle", Tex("snowflake"), {1, 0.95f, 0.7f, 1});
    sparkle->shape.radius = 1.2f;
    // Starting at the tower's present height spares the camera a glide at the beginning.
    camHeight = static_cast<float>(rules->Layers().size());
    // Comes last so that the nodes built above are included.
    stage.Root()->SetLayerOfTree(MiniGameXmasStage::StageLayer);
}

GiftStackGame::Gift3D GiftStackGame::MakeGift(const std::string& name, bool withBow) {
    MiniGameXmasStage& stage = *Stage();
    Gift3D gift;
    gift.root = Node::Create(name, stage.Root());
    gift.root->SetLayer(MiniGameXmasStage::StageLayer);
    gift.body = stage.Primitive(MiniGameXmasStage::Shape::Cube, "Body", gift.root, paper[0]);
    gift.ribbonZ = stage.Primitive(MiniGameXmasStage::Shape::Cube, "Ribbon front", gift.root, ribbonGold);
    gift.ribbonX = stage.Primitive(MiniGameXmasStage::Shape::Cube, "Ribbon side", gift.root, ribbonGold);
    // The bow stays null for tower gifts and cut pieces, which ShapeGift checks.
    if (!withBow) return gift;
    gift.bow = Node::Create("Bow", gift.root);
    for (const float s : {-1.0f, 1.0f}) {
        const Ref<Node> loop = stage.Primitive(MiniGameXmasStage::Shape::Sphere, "Bow loop", gift.bow, ribbonRed);
        loop->SetLocalPose({0.32f * s, 0.22f, 0}, Quat::Euler(0, 0, -35 * s), {0.62f, 0.34f, 0.3f});
        const Ref<Node> tail = stage.Primitive(MiniGameXmasStage::Shape::Cube, "Bow tail", gift.bow, ribbonRed);
        tail->SetLocalPose({0.18f * s, 0.05f, -0.2f}, Quat::Euler(0, 20 * s, -60 * s), {0.12f, 0.45f, 0.05f});
    }
    const Ref<Node> knot = stage.Primitive(MiniGameXmasStage::Shape::Sphere, "Bow knot", gift.bow, ribbonRed);
    knot->SetLocalPose({0, 0.18f, 0}, Quat::Identity, {0.24f, 0.22f, 0.24f});
    return gift;
}

void GiftStackGame::ShapeGift(Gift3D& gift, float centerX, float y, float width,
                              const std::shared_ptr<Material>& body) {
    gift.root->SetActive(true);
    gift.root->SetLocalPosition({centerX, y, 0});
    // Keeps the scale above zero for a very thin gift.
    const float w = std::max(width, 0.02f);
    gift.body->SetLocalScale({w, 1, Depth});
    gift.body->Get<MeshRenderer>()->SetSharedMaterial(body);
    // The ribbons stand out 0.03 beyond the body, since faces in the same plane would flicker.
    gift.ribbonX->SetLocalScale({w + 0.03f, 1.03f, RibbonW});
    gift.ribbonZ->SetActive(w > 0.8f);
    gift.ribbonZ->SetLocalScale({RibbonW, 1.03f, Depth + 0.03f});
    if (gift.bow) {
        gift.bow->SetLocalPosition({0, 0.5f, 0});
        // Full size from width 2.2 on, half size at 1.1, and never under 0.35.
        gift.bow->SetLocalScale(std::clamp(w / 2.2f, 0.35f, 1.0f));
    }
}

const std::shared_ptr<Material>& GiftStackGame::Paper(std::int32_t layer) const {
    return paper[static_cast<std::size_t>(((layer % 5) + 5) % 5)];
}

void GiftStackGame::Cut3D(float centerPx, float widthPx, float direction) {
    Gift3D& piece = cut3D[static_cast<std::size_t>(nextPiece++ % static_cast<int>(cut3D.size()))];
    const auto count = static_cast<float>(rules->Layers().size());
    ShapeGift(piece, centerPx * W, count - 0.5f, widthPx * W, Paper(rules->Score()));
    // A reused piece still has the rotation of its last fall.
    piece.root->SetLocalRotation(Quat::Identity);
    // Thrown out to the side it was cut from, slightly up, and toward the camera, which stands at
    // negative z.
    piece.velocity = {2.2f * direction, 1.2f, -1.2f};
    piece.spin = {cutRandom.Range(-120.0f, 120.0f), 0, -direction * cutRandom.Range(160.0f, 320.0f)};
    piece.life = 1.6f;
}

void GiftStackGame::Render3D(float dt) {
    const auto layers = rules->Layers();
    const int count = std::min(static_cast<int>(layers.size()), 12);
    const float flash = std::clamp(perfectTime / kPerfectSeconds, 0.0f, 1.0f);
    for (int i = 0; i < Shown; ++i) {
        const int layer = static_cast<int>(layers.size()) - 1 - i;
        if (layer < 0) {
            tower3D[i].root->SetActive(false);
            continue;
        }
        const auto& kept = layers[static_cast<std::size_t>(layer)];
        std::shared_ptr<Material> body = Paper(rules->Score() - i);
        if (i == 0 && flash > 0) {
            // Takes on the colour of the layer now on top, whose own paper stays unchanged.
            topPaper->values.color = body->values.color;
            topPaper->SetFloat("_Flash", 0.8f * flash);
            body = topPaper;
        }
        // Gifts are one unit high, so with five layers the newest has its centre at 4.5 and the
        // next at 3.5.
        ShapeGift(tower3D[i], static_cast<float>(kept.Left + kept.Width / 2) / kUnitsPerPixel * W,
                  static_cast<float>(count - 1 - i) + 0.5f, static_cast<float>(kept.Width) / kUnitsPerPixel * W, body);
    }
    // Eases toward the tower's height at a pace independent of the frame rate, closing about a
    // tenth of the distance in 1/60 second.
    camHeight += (static_cast<float>(count) - camHeight) * std::clamp(1 - std::exp(-6 * dt), 0.0f, 1.0f);
    cameraNode->SetLocalPosition({6, camHeight + 6, -20.5f});
    // The point is given in the stage's own space and must be converted, as LookAt receives a
    // world position. The camera is moved first so that it aims from its new place.
    cameraNode->LookAt(Stage()->Root()->PointToWorld({0, camHeight - 0.6f, 0}));

    if (missed) {
        miss3DVelocity -= 26 * dt;
        miss3DY += miss3DVelocity * dt;
        ShapeGift(moving3D, missX * W, miss3DY, static_cast<float>(missWidth) / kUnitsPerPixel * W,
                  Paper(rules->Score() + 1));
        // The tilt grows with the falling speed: 15 degrees at 5 units per second, and 40 at most.
        // Its direction follows the side of the miss.
        const float tip = std::clamp(-3 * miss3DVelocity, 0.0f, 40.0f);
        moving3D.root->SetLocalEulerAngles({0, 0, missX < 0 ? tip : -tip});
    } else {
        ShapeGift(moving3D, static_cast<float>(rules->MovingCenter()) / kUnitsPerPixel * W,
                  static_cast<float>(count) + 0.65f + 0.04f * std::sin(6 * static_cast<float>(Time::Unscaled())),
                  static_cast<float>(rules->MovingWidth()) / kUnitsPerPixel * W, Paper(rules->Score() + 1));
        moving3D.root->SetLocalRotation(Quat::Identity);
    }
    for (Gift3D& piece : cut3D) {
        // A spent piece is skipped, so the frame in which its life runs out is the one that hides
        // it.
        if (piece.life <= 0) continue;
        piece.life -= dt;
        piece.velocity.y -= 18 * dt;
        piece.root->SetLocalPosition(piece.root->LocalPosition() + piece.velocity * dt);
        piece.root->SetLocalRotation(Quat::Euler(piece.spin * dt) * piece.root->LocalRotation());
        if (piece.life <= 0) piece.root->SetActive(false);
    }
}

}  // namespace vorlane
