/*
 * Prints the tracks of moving actors and lets them fade. OnUnitMoved passes each step to the one
 * instance, where Track spaces the prints and picks the side, and Stamp takes a sprite from _pool,
 * or makes one, and puts it at the end of _live. OnFrame ages the live prints and moves the
 * expired ones back to _pool, so sprites are used again rather than destroyed. The pictures are
 * painted in code, the hoof's only when first needed.
 */
#include "game/battle/field/SnowFootprint.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/battle/field/FxBudget.h"

namespace vorlane {
namespace {

constexpr int kPrintPixels = 64;

// Both give how much of a pixel a print covers, by its offset from the picture's middle.

float FootCover(float across, float along) {
    const Vec2 inEllipse{across / 16.64F, along / 26.88F};
    return Clamp01(1 - inEllipse.SqrLength());
}

/// A ring with its lower part cut away.
float HoofCover(float across, float along) {
    const float radius = Vec2(across, along).Length();
    // The ring lies between the radii 14.08 and 25.6, with edges 3 pixels soft. An along of 20 is
    // fully covered; at -20 the cut gives (-20 + 12.672) / 4, which is clamped to 0.
    const float ring = Clamp01((25.6F - radius) / 3) * Clamp01((radius - 14.08F) / 3);
    const float cut = Clamp01((along + 12.672F + 0.6F * std::fabs(across)) / 4);
    return ring * cut;
}

TexturePtr PaintPrint(float (*cover)(float, float)) {
    constexpr int kMiddle = kPrintPixels / 2;
    const auto texture = std::make_shared<Texture>(kPrintPixels, kPrintPixels);
    for (int row = 0; row < kPrintPixels; ++row) {
        for (int column = 0; column < kPrintPixels; ++column) {
            const float covered = cover(static_cast<float>(column - kMiddle), static_cast<float>(row - kMiddle));
            const auto alpha = SaturatingCast<std::uint8_t>(Math::SmoothStep(0, 255, covered));
            texture->SetPixel(column, row, {255, 255, 255, alpha});
        }
    }
    return texture;
}

}  // namespace

Ref<SnowFootprint> SnowFootprint::Inst() {
    if (!_inst) _inst = Scene::AddPersistent<SnowFootprint>("[SnowFootprint]");
    return _inst;
}

void SnowFootprint::OnCreate() {
    _sprite = PaintPrint(FootCover);
}

void SnowFootprint::SetSnow(bool on) {
    SnowActive = on;
    if (!_inst) return;
    // Forgets the last positions, so that nobody's first step on the new ground is measured from
    // the old.
    _inst->_units.clear();
    if (!on) _inst->RemoveAll();
}

void SnowFootprint::OnUnitMoved(Ref<Node> unit, Vec3 moveDir, bool hoof) {
    if (!SnowActive || !unit) return;
    if (!FxBudget::LowSpec) {
        Inst()->Track(unit, moveDir, hoof);
    } else if (_inst) {
        _inst->RemoveAll();
    }
}

void SnowFootprint::Track(Ref<Node> unit, Vec3 moveDir, bool hoof) {
    constexpr float kNoDirection = 0.0001F;
    const Vec3 position = unit->Position();
    // An actor met for the first time is entered at its present position, so it leaves no print
    // until it has gone STEP_DIST.
    UnitState& state = _units.try_emplace(unit.Id(), UnitState{position}).first->second;
    if ((position - state.lastPos).Flat().SqrLength() < STEP_DIST * STEP_DIST) return;
    state.lastPos = position;
    state.leftFoot = !state.leftFoot;

    const Vec3 ahead = moveDir.Flat().SqrLength() < kNoDirection ? Vec3::Forward : moveDir.Flat().Normalized();
    const Vec3 side = Vec3(ahead.z, 0, -ahead.x) * (hoof ? HOOF_SIDE : SIDE_OFF);
    Stamp(position + (state.leftFoot ? side : -side) + Vec3::Up * GROUND_Y,
          std::atan2(ahead.x, ahead.z) * Math::kRadToDeg, hoof);
}

void SnowFootprint::Stamp(Vec3 position, float yaw, bool hoof) {
    if (_pool.empty()) _pool.push_back(node->AddChild<SpriteRenderer>("footprint"));
    const Ref<SpriteRenderer> print = _pool.front();
    _pool.pop_front();

    if (hoof && !_hoofSprite) _hoofSprite = PaintPrint(HoofCover);
    print->SetTexture(hoof ? _hoofSprite : _sprite);
    print->color = FOOT_COLOR;
    print->node->SetLocalPose(position, Quat::Euler(90, yaw, 0), Vec3::One * (hoof ? HOOF_SIZE : FOOT_SIZE));
    print->node->SetActive(true);

    _live.push_back({print});
    // The 121st print takes the place of the oldest, which also keeps the number of sprites from
    // growing further.
    if (_live.size() > MAX_LIVE) RemoveOldest();
}

void SnowFootprint::OnFrame() {
    const float delta = Time::Delta();
    for (Footprint& print : _live) {
        print.age += delta;
        // Fades evenly: at 1.5 seconds, half of LIFETIME, alpha is 0.325.
        print.sr->color.a = FOOT_COLOR.a * (1 - print.age / LIFETIME);
    }
    while (!_live.empty() && _live.front().age >= LIFETIME) RemoveOldest();
}

void SnowFootprint::RemoveOldest() {
    _live.front().sr->node->SetActive(false);
    _pool.push_back(_live.front().sr);
    _live.pop_front();
}

void SnowFootprint::RemoveAll() {
    while (!_live.empty()) RemoveOldest();
}

}  // namespace vorlane
