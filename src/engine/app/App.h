#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vorlane {

/// The engine's run from boot to shutdown: its frame rate, pause and focus. It needs no window; see Window.
class App {
public:
    /// Runs the boot routines and builds the first scene, if one is named.
    static void Boot(const std::string& firstScene);
    /// When a frame runs on the real clock.
    enum class FrameStart {
        WhenDue,  ///< It sleeps until the frame is due, and lasts the time since the last frame that waited.
        /// At once, as long as a frame at the cap: the next frame that waits is due that much later, and lasts that
        /// much less. A window that draws one frame in several runs those between so, and sleeps once a drawn frame.
        AtOnce,
    };
    /// Runs one frame of FrameSeconds. On the real clock it first sleeps until the frame is due, unless it starts
    /// at once; while a VirtualClock lives it moves that on instead, and both starts are the same.
    static void StepFrame(bool draw = false, FrameStart start = FrameStart::WhenDue);
    /// Calls OnAppQuit, which is when the game saves, destroys every node and waits for the worker tasks.
    static void Shutdown();
    /// Ends the run without calling any component: the game restarts when what it holds must not be saved.
    static void ShutdownForRestart();
    /// Adds work for either shutdown to do last.
    static void OnShutdown(std::function<void()> work);

    static int FrameCap();
    /// Frames a second; 60 at first, and again for a value below 1.
    static void SetFrameCap(int framesPerSecond);
    static double FrameSeconds() { return 1.0 / FrameCap(); }
    /// A window draws only every n-th frame, while the game goes on in all of them: n is the rule's answer at each
    /// frame, at least 1, and 1 without a rule.
    static int DrawInterval();
    /// The one source of the draw interval. It is worked out from the state that decides it, so that no event can leave
    /// an interval behind that the state no longer calls for; a new run starts without one.
    static void SetDrawIntervalRule(std::function<int()> rule);
    /// Where frames are drawn one in several, the seconds from now until the screen's next picture that a time
    /// foretells: a window whose last drawn frame changed nothing may rest until then, and then runs the frames that
    /// came due meanwhile at once. 0, as without a rule, where nothing foretells it.
    static double RestSeconds();
    static void SetRestRule(std::function<double()> rule);
    /// On the real clock, the moment at which the frame that starts at least `seconds` from now is due, where frames
    /// follow each other at the cap from the last one's start.
    static std::chrono::steady_clock::time_point FrameDueAfter(double seconds);
    /// On the real clock, how many frames have come due since the last one started, up to `most`; 0 on a virtual one.
    static int FramesDue(int most);

    /// Tells the components and silences the sound. A paused game runs no frames: StepFrame only lets time pass.
    static void SetPaused(bool paused);
    static bool IsPaused();
    /// Moves each time the game goes to the background or comes back, and never goes back, not even for a new run.
    static std::uint64_t PauseChanges();
    static void SetFocus(bool focused);
    /// True until SetFocus says otherwise.
    static bool HasFocus();
    static void NotifyLowMemory();
};

}  // namespace vorlane
