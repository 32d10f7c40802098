/*
 * Draws a brief arched line from the hero to a victim. Play takes an idle beam from a pool that
 * the whole class shares and fires it; the beam's own OnFrame then steps it by unscaled time until
 * its life is over and it counts as idle again. A request that comes too soon, or while the pool
 * is full and busy, is dropped without waiting.
 */
#include "game/battle/actors/visuals/ResonanceFx.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"

namespace vorlane {
namespace {

constexpr Vec3 kAboveHero{0, 0.9f, 0};
constexpr Vec3 kAboveVictim{0, 0.6f, 0};
constexpr int kRenderQueue = 3100;

constexpr float kArchHeight = 0.9f;
constexpr float kArchRise = 0.5f;
constexpr float kFirstWidth = 0.26f;
constexpr float kLastWidth = 0.04f;
constexpr float kOpacity = 0.9f;
constexpr Color kVictimEndColor{1, 0.85f, 1};
// The hero's end, relative to the victim's.
constexpr float kHeroEndWidth = 0.6f;
constexpr float kHeroEndOpacity = 0.5f;

}  // namespace

void ResonanceFx::Play(Ref<ObjectControl> victim) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // The last time starts at -1, so the gap does not hold back the first beam.
    if (!victim || !hero || !BattleState::EffectsOn() || Time::Unscaled() - _last < MIN_GAP) return;
    const Ref<Beam> beam = Get();
    if (!beam) return;

    // Set only once a beam is found, so a dropped request does not delay the next one.
    _last = Time::Unscaled();
    beam->Fire(hero->node->Position() + kAboveHero, victim->node->Position() + kAboveVictim);
}

Ref<ResonanceFx::Beam> ResonanceFx::Get() {
    // Beams that no longer exist would otherwise take up places in the pool for good.
    std::erase_if(_pool, [](const Ref<Beam>& beam) { return !beam; });
    const auto idle = std::ranges::find_if(_pool, [](const Ref<Beam>& beam) { return !beam->Busy(); });
    if (idle != _pool.end()) return *idle;
    if (_pool.size() >= POOL) return nullptr;

    const Ref<Node> holder =
        Node::Create("ResonanceBeam", GameManager::Instance ? GameManager::Instance->EffectTrans : nullptr);
    const Ref<LineRenderer> line = holder->Add<LineRenderer>();
    line->SetSharedMaterial(Mat());
    _pool.push_back(holder->Add<Beam>());
    _pool.back()->Init(line);
    return _pool.back();
}

const MaterialPtr& ResonanceFx::Mat() {
    static const MaterialPtr _mat = [] {
        auto material = std::make_shared<Material>(Shader::Transparent(), "ResonanceBeam_shared");
        material->renderQueue = kRenderQueue;
        return material;
    }();
    return _mat;
}

void ResonanceFx::Beam::Init(Ref<LineRenderer> line) {
    _lr = line;
    _lr->SetEnabled(false);
}

void ResonanceFx::Beam::Fire(Vec3 a, Vec3 b) {
    _a = a;
    _b = b;
    _t0 = Time::Unscaled();
    _lr->SetEnabled(true);
    // Replaces the shape left from the previous use before the line is seen.
    Step(0);
}

void ResonanceFx::Beam::Step(float k) {
    // The middle point climbs from 0.9 to 1.4 above the midpoint. At half its life it stands at
    // 1.15, and the line is 0.15 wide at the victim and 0.09 at the hero.
    _lr->points = {_a, (_a + _b) / 2 + Vec3::Up * (kArchHeight + kArchRise * k), _b};
    const float width = Lerp(kFirstWidth, kLastWidth, k);
    _lr->SetEndWidths(kHeroEndWidth * width, width);
    const float opacity = (1 - k) * kOpacity;
    _lr->SetEndColors(COLOR.WithAlpha(kHeroEndOpacity * opacity), kVictimEndColor.WithAlpha(opacity));
}

void ResonanceFx::Beam::OnFrame() {
    if (!Busy()) return;
    const float k = static_cast<float>(Time::Unscaled() - _t0) / LIFE;
    if (k < 1) {
        Step(k);
        return;
    }
    // A negative start time is what Busy reads as idle.
    _t0 = kIdle;
    _lr->SetEnabled(false);
}

}  // namespace vorlane
