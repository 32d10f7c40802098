#pragma once

#include <functional>

namespace vorlane {

/// The points of a frame at which other layers can do their work, in order.
enum class FramePhase {
    Poll,        ///< Before any game code: deliver what came from the network or other threads.
    Input,       ///< This frame's input is known and nothing has acted on it. Fixed steps and OnFrame follow.
    AfterLate,   ///< After every OnLateFrame: settle layouts, step effects.
    Draw,        ///< Only in frames that are drawn.
    EndOfFrame,  ///< After the routines that waited for the frame's end.
};

/// Runs one frame of everything in the scene. App calls it in real or virtual time.
class FrameLoop {
public:
    /// Adds work to every frame from now on. What it throws is reported, and the frame goes on.
    static void Add(FramePhase phase, std::function<void()> work);

    /// Runs a frame that begins `realDelta` seconds after the last one.
    static void Step(double realDelta, bool draw);

    /// Draws the scene as it stands, between frames and without moving time on.
    static void DrawNow();
};

}  // namespace vorlane
