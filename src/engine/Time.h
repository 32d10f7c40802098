#pragma once

namespace vorlane {

/// The clocks of the frame loop, in seconds. All but RealSinceStart stand still during a frame, and are asked for many
/// times in each, so the clocks hand their readings over wherever they move and a call is a read.
/// Dates are not kept here. Keep readings in doubles: after a day a float cannot tell frames apart.
class Time {
public:
    /// The length of a fixed step.
    static constexpr float FixedDelta() { return 0.02F; }

    /// The game time that this frame covers; inside a fixed step, the step's length.
    static float Delta() { return readings.delta; }
    /// The real time since the last frame.
    static float UnscaledDelta() { return readings.unscaledDelta; }

    /// Game time since the start: it follows the time scale and leaves out long stalls.
    static double Now() { return readings.now; }
    /// Real time from the start to the beginning of this frame.
    static double Unscaled() { return readings.unscaled; }
    /// Real time since the start, read at this moment.
    static double RealSinceStart();
    /// Game time since the active scene was built.
    static double SinceSceneLoad();

    /// 0 before the first frame.
    static int FrameCount() { return readings.frame; }

    static float Scale() { return readings.scale; }
    /// At 0 there are no fixed steps, while frames and real-time waits go on.
    static void SetScale(float scale);

private:
    friend struct Clocks;

    struct Readings {
        double now;
        double unscaled;
        float delta;
        float unscaledDelta;
        float scale;
        int frame;
    };
    static constinit inline Readings readings{
        .now = 0, .unscaled = 0, .delta = 0, .unscaledDelta = 0, .scale = 1, .frame = 0};
};

}  // namespace vorlane
