/*
 * Moves the node frame by frame at a steady speed along the ground, while its upward speed falls
 * from 8 by 30 a second, so that it turns after about 0.27 seconds. Play sets up the whole state
 * of a hop, and the frames carry it on until the landing.
 */
#include "game/battle/field/BoxDropAnimationManager.h"

#include "base/Random.h"
#include "engine/Time.h"

namespace vorlane {

void BoxDropAnimationManager::Play(std::function<void()> onLanded) {
    constexpr float kLaunchSpeed = 8;
    constexpr float kFallAcceleration = 30;

    onArrive = std::move(onLanded);
    const float distance = Random::Range(-2.0F, 2.0F);
    const float degrees = Random::Range(1.0F, 5.0F) * 10;
    dir = (Quat::Euler(0, degrees, 0) * Vec3(0, 0, distance)).Normalized();
    IsForward = dir.x > 0 ? 1 : -1;
    speed = Random::Range(1.0F, 2.0F);
    isArrive = false;
    gravity = kLaunchSpeed;
    gSpeed = kFallAcceleration;
}

void BoxDropAnimationManager::OnFrame() {
    const Vec3 position = node->Position();
    // Height alone would not do: a hop that starts on the ground would count as landed before it
    // rose.
    if (isArrive && position.y <= 0) {
        // First, so that what the callback puts beside it stands on the ground too.
        node->SetPosition(position.Flat());
        if (const auto landed = std::exchange(onArrive, nullptr)) landed();
        return;
    }

    const float delta = Time::Delta();
    const Vec3 next = position + (dir * speed + Vec3::Up * gravity) * delta;
    gravity -= gSpeed * delta;
    maxHeight = position.y;
    if (next.y < position.y) isArrive = true;
    node->SetPosition(next);
}

}  // namespace vorlane
