#pragma once

#include "base/Clock.h"

namespace vorlane {

/// The readings behind Time, which the frame loop moves on.
struct Clocks {
    static Clocks& Get();
    /// Starts the clocks again from zero.
    static void Reset();

    /// Starts a frame that comes `realDelta` seconds after the last.
    void BeginFrame(double realDelta);
    /// Takes one fixed step's worth from the game time that has passed, if there is that much.
    bool TakeFixedStep();
    /// Gives Time the readings of this moment: to be called wherever they change.
    void Publish() const;

    Stopwatch sinceStart;
    double now = 0;
    double unscaled = 0;
    double sceneLoadedAt = 0;
    double unsteppedTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    int frame = 0;
    bool inFixedStep = false;
};

}  // namespace vorlane
