#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Shows its node after a delay, and hides it again after a play time.
class OffObjTimer : public Component {
public:
    /// Replaces the running timer. @param isAppliedGameSpeed divides both times by the battle's speed.
    void Init(float playSeconds, float delaySeconds, bool isAppliedGameSpeed);
    bool IsPlaying() const { return playCoroutine.IsRunning(); }
    /// Leaves the node as it is.
    void StopCoroutine() { playCoroutine.Stop(); }

private:
    void OnDisable() override { StopCoroutine(); }
    void Show();

    RoutineHandle playCoroutine;
    float playTime = 0;
    float delayTime = 0;
};

}  // namespace vorlane
