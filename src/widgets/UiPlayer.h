#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace vorlane {

class RandomStream;
enum class Key;

/// Plays the screens as a person would, through real input events: for tests and for vorlane-drive.
///
/// Positions are window pixels from the TOP left, as in a screenshot. Every action runs the frames that it takes.
class UiPlayer {
public:
    /// An action that cannot be done; the message says why.
    class Failure : public std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// A label or button that is on the screen.
    struct Sight {
        Ref<Node> node;
        std::string text;  ///< Without markup. A button has the text of its first label.
        Rect rect;
        bool isButton = false;
        /// For a label, the size that its text shows at in units: the font size after shrinking, times the scale.
        std::optional<float> font;
        /// For a label, where its text is drawn, in pixels; it lies outside `rect` where the text overflows the box.
        std::optional<Rect> printed;
        bool cut = false;      ///< A label whose box had no room for the end of its text.
        bool covered = false;  ///< A label whose text a sprite drawn after it hides.
        /// A button that a finger cannot press: part of it lies beyond the window's edge, where no view scrolls it
        /// back, or something else that takes taps lies over its centre.
        bool outOfReach = false;
        /// What takes the taps over the centre of a button out of reach, if anything does.
        Ref<Node> coveredBy;
    };

    /// Runs frames one after another, with nothing else between, for as long as its question says so.
    using FrameRun = std::function<void(const std::function<bool()>& another)>;

    /// `runFrame` runs one frame; by default the engine's own, without drawing. `runFrames` runs a stretch of them,
    /// as `Run` plays; by default `runFrame` in turn.
    explicit UiPlayer(std::function<void()> runFrame = {}, FrameRun runFrames = {});

    void Run(double seconds);
    /// Returns whether the condition came to hold within that many seconds.
    bool RunUntil(const std::function<bool()>& condition, double seconds);
    /// Plays until a visible label contains the text. Throws Failure.
    void Until(std::string_view text, double seconds = 60);

    /// From the back to the front. What lies behind a cover is still in it.
    static std::vector<Sight> Look();
    static bool Sees(std::string_view text);
    /// Whether Tap would succeed.
    static bool CanTap(std::string_view target);
    /// Whether the target is shown but something that takes taps lies over every one of that name.
    static bool IsTargetCovered(std::string_view target);

    /// `target` is the whole text of a visible label, or the end of a node's path, such as "Window/Close".
    /// Of several, the frontmost is pressed, at its centre. Throws Failure when it is absent or covered.
    void Tap(std::string_view target) { Hold(target, 0); }
    void Hold(std::string_view target, double seconds);
    /// The window pixel, from the top left, that a point of the widgets' world is drawn at: where to aim TapAt, Drag
    /// and Wheel at a widget.
    static Vec2 PixelOf(Vec2 world);
    void TapAt(Vec2 position, double seconds = 0);
    void Drag(Vec2 from, Vec2 to);
    void Wheel(Vec2 position, float notches);
    /// A line feed in the text is the Return key.
    void Type(std::string_view text);
    void Press(Key key, bool shift = false);
    void Back();

    /// One random tap, drag or press of the back key. It never touches a node that `spares` holds for.
    void ActAtRandom(RandomStream& random, const std::function<bool(Ref<Node>)>& spares);

private:
    std::function<void()> step;
    FrameRun steps;
};

}  // namespace vorlane
