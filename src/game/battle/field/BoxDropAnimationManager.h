#pragma once

#include <functional>

#include "engine/Component.h"

namespace vorlane {

/// Tosses its node in a short hop, and reports the landing once.
class BoxDropAnimationManager : public Component {
public:
    /// Starts a hop from where the node is.
    void Play(std::function<void()> onLanded);
    void SetSpeed(float value) { speed = value; }

    Vec3 dir;               ///< Along the ground; of length 1 or 0.
    float speed = 0;        ///< Along the ground.
    float gravity = 0;      ///< The upward speed.
    float gSpeed = 0;       ///< The downward acceleration.
    bool isArrive = false;  ///< It has passed the top of its hop.
    float maxHeight = 0;    ///< Its height before the last step.
    int IsForward = -1;     ///< 1 when it travels towards +x.

private:
    void OnFrame() override;

    std::function<void()> onArrive;
};

}  // namespace vorlane
