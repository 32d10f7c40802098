#include "game/modes/arcade/games/TreeChopGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/Input.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/MiniGameManual.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr float kPunchSeconds = 0.09f;
constexpr float kTreeFall = 1400;
constexpr float kGaugeWidth = 412;
constexpr float kHeroX = 170;
constexpr float kHeroY = -150;
constexpr float kBranchX = 150;
constexpr Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

float TrunkY(float offset, int i) {
    return offset + TreeChopGame::SegH * static_cast<float>(i) - 128;
}

}  // namespace

void TreeChopGame::Build(std::int32_t seed) {
    rules = std::make_unique<MiniGameArcade::TreeChop>(seed);
    Art("mg_snow_ground", "Ground snow", 900, 40, 0, -255, 12)->SetColor(Color(0.86f, 0.92f, 1, 1));
    Art("mg_stump", "Tree stump", 120, 40, 0, -222, 13);
    for (int i = 0; i < Segments; ++i) {
        trunks[i] = Art("mg_trunk", "Trunk " + std::to_string(i), 112, SegH, 0, TrunkY(0, i), 15);
        branches[i] = Art("mg_branch", "Branch " + std::to_string(i), 210, 44, kBranchX, TrunkY(0, i), 16);
    }
    vorlane = Art("mg_chopper", "Vorlane", 128, 128, -kHeroX, kHeroY, 22);
    pieces = MakePieces("mg_trunk", 4, 112, SegH, 21);

    Solid("Time gauge background", 420, 20, -60, 238, 33, Color(0, 0, 0, 0.6f));
    gauge = Solid("Time gauge", kGaugeWidth, 16, -60, 238, 34, Color::Green);
    scoreLabel->node->SetLocalPosition({-60, 186, 0});
    prompt = MakeLabel("Tap to start", 480, 42, 0, -226, 26, 36);
    prompt->SetText(MiniGameManual::Get("AR_TAP_START"));
    CacheBranches();
}

void TreeChopGame::CacheBranches() {
    for (int i = 0; i < Segments; ++i) branchSides[i] = rules->Branch(rules->Index() + i);
}

void TreeChopGame::Tap(float localX) {
    if (!Running() || Over() || inputs.size() >= MostQueued) return;
    inputs.push_back(localX < 0 ? 1 : 2);
}

void TreeChopGame::ReadKeys() {
    if (Input::KeyPressed(Key::Left)) Tap(-1);
    if (Input::KeyPressed(Key::Right)) Tap(1);
}

void TreeChopGame::StepTick() {
    if (!inputs.empty() && rules->CanChop()) {
        const std::int32_t index = rules->Index();
        const std::int32_t level = rules->Level();
        const std::int32_t side = inputs.front();
        inputs.pop_front();
        rules->Chop(side);
        began = true;
        punch = kPunchSeconds;
        if (rules->Index() != index) {
            const float direction = side == 1 ? 1.0f : -1.0f;
            ThrowPiece(pieces[nextPiece++ % pieces.size()], 0, -128, 480 * direction, 140, 112, Color::White);
            treeOffset = SegH;
            audioFx->Play("hr_glance", 0.3f, true);
            CacheBranches();
        }
        if (rules->Level() > level) audioFx->Play("pf_speed", 0.4f, false);
    }
    rules->Tick();
    if (!collisionPlayed && rules->Over() &&
        (rules->EndReason() == MiniGameArcade::Fatal || rules->EndReason() == MiniGameArcade::GaugeOut)) {
        collisionPlayed = true;
        audioFx->Play("pf_collision", 0.5f, false);
    }
}

void TreeChopGame::Abort() {
    if (rules) rules->Abort();
    inputs.clear();
}

void TreeChopGame::Render(float dt) {
    treeOffset = std::max(0.0f, treeOffset - kTreeFall * dt);
    for (int i = 0; i < Segments; ++i) {
        const float y = TrunkY(treeOffset, i);
        trunks[i]->node->SetLocalPosition({0, y, 0});
        branches[i]->node->SetActive(branchSides[i] != 0);
        branches[i]->node->SetLocalPosition({branchSides[i] == 1 ? -kBranchX : kBranchX, y, 0});
        branches[i]->node->SetLocalScale({branchSides[i] == 1 ? -1.0f : 1.0f, 1, 1});
    }
    punch = std::max(0.0f, punch - dt);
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
    gauge->node->SetLocalPosition({-60 - kGaugeWidth / 2 + width / 2, 238, 0});
    const Color colour = fill <= 0.5f
                             ? Color::Lerp(Color(1, 0, 0, 1), kYellow, std::clamp(2 * fill, 0.0f, 1.0f))
                             : Color::Lerp(kYellow, Color(0, 1, 0, 1), std::clamp(2 * (fill - 0.5f), 0.0f, 1.0f));
    gauge->SetColor(colour);
    promptTime += dt;
    prompt->node->SetActive(!began && !rules->Over());
    prompt->opacity = 0.5f + 0.5f * std::abs(std::sin(4 * promptTime));
}

}  // namespace vorlane
