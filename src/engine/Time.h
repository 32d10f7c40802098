#pragma once

namespace vorlane {

/// The clocks of the frame loop, in seconds. All but RealSinceStart stand still during a frame.
/// Dates are not kept here. Keep readings in doubles: after a day a float cannot tell frames apart.
class Time {
public:
    /// The length of a fixed step.
    static constexpr float FixedDelta() { return 0.02F; }

    /// The game time that this frame covers; inside a fixed step, the step's length. Asked for many times a frame, so
    /// the clocks keep it ready wherever they move.
    static float Delta() { return delta; }
    /// The real time since the last frame.
    static float UnscaledDelta();

    /// Game time since the start: it follows the time scale and leaves out long stalls.
    static double Now();
    /// Real time from the start to the beginning of this frame.
    static double Unscaled();
    /// Real time since the start, read at this moment.
    static double RealSinceStart();
    /// Game time since the active scene was built.
    static double SinceSceneLoad();

    /// 0 before the first frame.
    static int FrameCount();

    static float Scale();
    /// At 0 there are no fixed steps, while frames and real-time waits go on.
    static void SetScale(float scale);

private:
    friend struct Clocks;

    static constinit inline float delta = 0;
};

}  // namespace vorlane
