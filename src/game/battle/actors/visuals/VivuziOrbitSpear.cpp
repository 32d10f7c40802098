/*
 * Poses the spear after each frame from a few sine waves of the game time, so no position is
 * carried over from frame to frame. A launch only records its time and hides the spear; Regrow
 * works out from that time whether the spear is shown and how large it is.
 */
#include "game/battle/actors/visuals/VivuziOrbitSpear.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Time.h"

namespace vorlane {
namespace {

constexpr float kQuarterTurn = Math::kPi / 2;
// Three quarter turns point along negative z, behind a model that faces positive z.
constexpr float kStraightBehind = 3 * kQuarterTurn;
constexpr float kWanderSpeed = 0.37f;
/// How far the spear leans into its sweep.
constexpr float kLean = 0.25f;
constexpr float kQuickestReturn = 0.01f;

}  // namespace

void VivuziOrbitSpear::OnCreate() {
    static RandomStream show;
    [[maybe_unused]] static const bool kept = RunState::Keep(show);
    if (Spear) _baseScale = Spear->LocalScale();
    // A random phase keeps several spears from moving in step.
    _phase = show.Value() * 2 * Math::kPi;
}

void VivuziOrbitSpear::OnEnable() {
    // A launch this long past shows the spear at full size at once.
    _launchedAt = kLongAgo;
    OnLateFrame();
}

void VivuziOrbitSpear::OnLateFrame() {
    if (!Spear) return;
    Orbit();
    Regrow();
}

float VivuziOrbitSpear::Wave(float speed, float shift) const {
    return static_cast<float>(std::sin(_phase + shift + Time::Now() * speed));
}

void VivuziOrbitSpear::Orbit() {
    const float angle = kStraightBehind + SweepRad * Wave(OrbitSpeed);
    const Vec3 outwards{std::cos(angle), 0, std::sin(angle)};
    const float distance = Radius + RadiusWander * Wave(kWanderSpeed);
    Spear->SetLocalPosition(outwards * distance + Vec3::Up * (Height + Bob * Wave(BobSpeed)));

    const Vec3 upright = Quat::AngleAxis(Tilt, Vec3::Cross(Vec3::Up, outwards)) * Vec3::Up;
    const Vec3 alongSweep{-outwards.z, 0, outwards.x};
    // The quarter turn makes this wave follow the speed of the sweep: the lean is strongest in the
    // middle and zero where the spear turns back.
    const Vec3 pointing = upright + alongSweep * (kLean * Wave(OrbitSpeed, kQuarterTurn));
    Spear->SetLocalRotation(Quat::Look(pointing.Normalized(), outwards));
}

void VivuziOrbitSpear::Regrow() {
    // With the default times, 0.4 seconds after a launch growing is 0.1, half of the return, and
    // the spear has half its size.
    const float growing = static_cast<float>(Time::Now() - _launchedAt) - HiddenTime;
    Spear->SetActive(growing >= 0);
    Spear->SetLocalScale(_baseScale * Math::SmoothStep(0, 1, growing / std::max(ReturnTime, kQuickestReturn)));
}

bool VivuziOrbitSpear::TryGetOrigin(Vec3& worldPos) const {
    // The point is filled in even when the answer is false.
    worldPos = Spear ? Spear->Position() : node->Position() + Vec3::Up;
    return static_cast<bool>(Spear);
}

void VivuziOrbitSpear::OnLaunch() {
    _launchedAt = Time::Now();
    if (Spear) Spear->SetActive(false);
}

}  // namespace vorlane
