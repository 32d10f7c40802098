/*
 * Moves the camera rig in fixed steps and answers questions about what its camera shows. In a
 * normal step the rig is drawn smoothly towards the target plus an offset that depends on the game
 * mode, and a running shake is then added on top. After a win it glides to the victory offset
 * instead, and shakes no more. The static queries go through the shared instance, so other code
 * needs no reference to the rig.
 */
#include "game/battle/field/CameraControl.h"

#include <array>

#include "base/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/field/CameraViewMode.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/battle/session/GameManager.h"
#include "platform/Preferences.h"
#include "widgets/Panel.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// One for each fixed step of a shake.
constexpr std::array<float, 26> quakeYPositions{1,  0, -1,   0,  -1, 0, 5, 0,    -5,    0, -3.5F, 3, 0,
                                                -2, 0, 2.5F, -1, 0,  1, 0, 0.5F, -0.5F, 0, 0,     0, 0};

/// The share of its way to the victory offset that the rig goes in a step.
constexpr float kVictoryGlide = 0.05F;
/// The rig lags this many seconds at that game speed, and less at a higher one.
constexpr float kLagSeconds = 0.5F;
constexpr float kLagGameSpeed = 2.5F;

}  // namespace

void CameraControl::OnCreate() {
    if (!Instance) Instance = this;
    if (!bloom) bloom = node->Get<Bloom>();
}

void CameraControl::OnStart() {
    // The count starts at 0, which means the first step of a shake; without this the rig would
    // shake as the battle opens.
    m_QuakeCount = quakeYPositions.size();
}

void CameraControl::SetEnable(bool on) {
    if (!MainCamera || !UiCamera) return;
    MainCamera->SetEnabled(on);
    UiCamera->SetEnabled(on);
}

void CameraControl::SetBloom() {
    if (bloom) bloom->SetEnabled(Preferences::GetInt("ResolutionIdex", 1) != 0 && !LowSpecMode::UltraOn());
}

void CameraControl::OnFixedStep() {
    const Ref<GameManager> game = GameManager::Instance;
    if (!game || !m_Target) return;

    const Vec3 here = node->LocalPosition();
    const Vec3 target = m_Target->LocalPosition();
    if (game->isWin) {
        // Each step covers 5% of what is left, so 10 units become 9.5 and then 9.025: quick at
        // first, then ever slower.
        node->SetLocalPosition(Vec3::Lerp(here, target + WinPos, kVictoryGlide));
        return;
    }

    if (game->GameSpeed() > 0) {
        const Vec3 offset = game->CurrentGameMode == GAME_MODE::BOSS ? BossModePos.WithX(0) : m_BasePos;
        // A game speed of 2.5 gives a lag of 0.5 seconds, 5 gives 0.25 and 1 gives 1.25. The check
        // above keeps a speed of 0 out of the division.
        const float lag = kLagSeconds / (game->GameSpeed() / kLagGameSpeed);
        node->SetLocalPosition(Vec3::SmoothDamp(here, target + offset, velocity, lag, Time::FixedDelta()));
    }
    Quake();
}

void CameraControl::PlayQuake() {
    if (UISetting::IsCameraShake) m_QuakeCount = 0;
}

/// Only ever pushes the rig away: following the target brings it back.
void CameraControl::Quake() {
    constexpr float kSwingDecay = 0.5F;
    constexpr float kVerticalShare = 0.1F;
    if (m_QuakeCount >= quakeYPositions.size()) {
        zPos = 0;
        return;
    }

    if (m_QuakeCount == 0) {
        zPos = static_cast<float>(Random::Range(3, 5));
        if (Random::Range(0, 2) == 0) zPos = -zPos;
    } else if (m_QuakeCount % 2 == 1) {
        // Odd steps turn the swing round and even ones shrink it, so from 4 it runs -4, -3.5, 3.5,
        // 3, -3.
        zPos = -zPos;
    } else {
        zPos = Math::MoveTowards(zPos, 0, kSwingDecay);
    }

    const float swing = quakeYPositions[m_QuakeCount++];
    node->SetLocalPosition(node->LocalPosition() + Vec3(swing, swing * kVerticalShare, zPos) * tuningValue);
}

Ref<Camera> CameraControl::BattleCamera() {
    return Instance ? Instance->MainCamera : Camera::Main();
}

std::optional<Rect> CameraControl::BoxOnScreen(const Bounds& body) {
    const Ref<Camera> camera = Instance ? Instance->MainCamera : nullptr;
    if (!camera) return std::nullopt;
    std::optional<Rect> box;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose the far or the near end of each axis: corner 5 takes the
        // maximum of x and z and the minimum of y.
        const Vec3 point{corner & 1 ? body.Max().x : body.Min().x, corner & 2 ? body.Max().y : body.Min().y,
                         corner & 4 ? body.Max().z : body.Min().z};
        const Vec3 viewport = camera->WorldToViewport(point);
        if (viewport.z < 0) return std::nullopt;
        const Vec2 seen = UiScreen::FromViewport({viewport.x, viewport.y});
        const Rect dot{seen.x, seen.y, 0, 0};
        // The first corner starts the box by itself, since joining it to an empty box at the
        // origin would stretch the result to there.
        box = box ? box->Union(dot) : dot;
    }
    return box;
}

bool CameraControl::IsOnScreen(Vec3 worldPos, float margin) {
    const Ref<Camera> camera = BattleCamera();
    if (!camera) return false;
    const Vec3 point = camera->WorldToViewport(worldPos + CameraViewMode::WorldShift);
    return point.z > 0 && point.x >= -margin && point.x <= 1 + margin && point.y >= -margin && point.y <= 1 + margin;
}

}  // namespace vorlane
