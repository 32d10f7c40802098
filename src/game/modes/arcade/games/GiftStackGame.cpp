#include "game/modes/arcade/games/GiftStackGame.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "engine/input/Input.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/MiniGameManual.h"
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
    ground = Art("mg_snow_ground", "Ground snow", 880, 36, 0, -122, 12);
    ground->SetColor(Color(0.86f, 0.92f, 1, 1));
    for (int i = 0; i < TowerBoxes; ++i) tower[i] = MakeBox("Stacked gift " + std::to_string(i), false, 15);
    moving = MakeBox("Moving gift", true, 22);
    pieces = MakePieces("mg_gift", 3, 60, BoxH, 20);
    perfectLabel = MakeLabel("Perfect", 360, 48, -60, 96, 30, 36);
    perfectLabel->SetColor(Color(1, 0.95f, 0.65f, 1));
    streakLabel = MakeLabel("Perfect streak", 300, 30, -60, 150, 22, 35);
}

GiftStackGame::BoxView GiftStackGame::MakeBox(const std::string& name, bool withBow, int depth) {
    BoxView box;
    box.body = Art("mg_gift", name, 240, BoxH, 0, 0, depth);
    box.ribbon = Art("ui_white", "Ribbon", 24, BoxH, 0, 0, depth + 1);
    box.ribbon->node->SetParent(box.body->node, Keep::Local);
    box.ribbon->SetColor(Color(1, 0.82f, 0.3f, 1));
    if (withBow) {
        box.bow = Art("mg_bow", "Bow", 72, 48, 0, 42, depth + 2);
        box.bow->node->SetParent(box.body->node, Keep::Local);
    }
    return box;
}

Color GiftStackGame::LayerColor(std::int32_t layer) {
    return kColors[((layer % 5) + 5) % 5];
}

void GiftStackGame::DrawBox(BoxView& box, float center, float y, float width, std::int32_t layer, float flash) {
    box.body->node->SetActive(true);
    box.body->node->SetLocalPosition({center, y, 0});
    const float shown = std::max(1.0f, Nearest(width));
    box.body->SetWidth(shown);
    box.body->SetColor(Color::Lerp(LayerColor(layer), Color::White, std::clamp(flash, 0.0f, 1.0f)));
    box.ribbon->node->SetActive(width >= 48);
    if (box.bow) box.bow->SetWidth(std::max(1.0f, Nearest(std::min(width, 72.0f))));
}

void GiftStackGame::Tap() {
    if (Running() && !Over() && rules->CanDrop()) pressed = true;
}

void GiftStackGame::ReadKeys() {
    if (Input::KeyPressed(Key::Space)) Tap();
}

std::int32_t GiftStackGame::CenterAt(std::int32_t age) const {
    constexpr std::int32_t kLap = 4 * MiniGameArcade::GiftStack::Range;
    const std::int32_t r = static_cast<std::int32_t>((std::int64_t{age} * rules->Speed()) % kLap);
    const std::int32_t tri = r <= 2 * MiniGameArcade::GiftStack::Range ? r : kLap - r;
    return rules->Side() == 0 ? tri - MiniGameArcade::GiftStack::Range : MiniGameArcade::GiftStack::Range - tri;
}

void GiftStackGame::StepTick() {
    if (pressed && !rules->Over() && rules->CanDrop()) {
        const std::int32_t center = rules->MovingCenter();
        const std::int32_t width = rules->MovingWidth();
        const std::int32_t result = rules->Drop();
        if (result >= 0) Dropped(result, center, width);
    }
    pressed = false;
    const std::int32_t center = CenterAt(rules->Ticks() - layerStartTicks + 1);
    const std::int32_t width = rules->MovingWidth();
    rules->Tick();
    if (rules->LastAuto() >= 0) Dropped(rules->LastAuto(), center, width);
}

void GiftStackGame::Dropped(std::int32_t result, std::int32_t center, std::int32_t width) {
    if (result == 1) {
        missed = true;
        missWidth = width;
        missVelocity = 0;
        missY = towerOffset - 12;
        missX = static_cast<float>(center) / kUnitsPerPixel;
        audioFx->Play("pf_collision", 0.5f, false);
        return;
    }
    layerStartTicks = rules->Ticks();
    const float before = towerOffset;
    towerOffset += BoxH;
    audioFx->Play("hr_bounce", 0.3f, false);
    if (const std::int32_t cut = rules->LastCut(); cut != 0) {
        const float left = static_cast<float>(center - (width >> 1)) / kUnitsPerPixel;
        const float size = static_cast<float>(std::abs(cut)) / kUnitsPerPixel;
        const float middle = cut < 0 ? left + size / 2 : left + static_cast<float>(width) / kUnitsPerPixel - size / 2;
        ThrowPiece(pieces[nextPiece++ % pieces.size()], middle, before - 38, cut < 0 ? -80.0f : 80.0f, 0, Nearest(size),
                   LayerColor(rules->Score()));
    }
    if (rules->LastPerfect()) {
        perfectTime = kPerfectSeconds;
        perfectLabel->SetText(MiniGameManual::Get("AR_PERFECT") + " ×" + std::to_string(rules->Streak()));
        audioFx->Play("pf_candy", 0.35f, false);
    } else {
        perfectTime = 0;
    }
}

void GiftStackGame::Abort() {
    if (rules) rules->Abort();
    pressed = false;
}

void GiftStackGame::Render(float dt) {
    towerOffset = std::max(0.0f, towerOffset - kTowerFall * dt);
    perfectTime = std::max(0.0f, perfectTime - dt);
    const auto layers = rules->Layers();
    const int count = static_cast<int>(layers.size());
    const float flash = std::clamp(perfectTime / kPerfectSeconds, 0.0f, 1.0f);
    for (int i = 0; i < TowerBoxes; ++i) {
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
    ground->node->SetActive(rules->Score() < TowerBoxes);
    ground->node->SetLocalPosition({0, towerOffset - 122 - BoxH * static_cast<float>(rules->Score()), 0});
    if (missed) {
        missVelocity -= kMissGravity * dt;
        missY += missVelocity * dt;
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
    perfectLabel->opacity = std::clamp(perfectTime / 0.2f, 0.0f, 1.0f);
    streakLabel->SetText(rules->Streak() >= 1
                             ? MiniGameManual::Get("AR_PERFECT") + " ×" + std::to_string(rules->Streak())
                             : std::string());
}

}  // namespace vorlane
