#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/render/Color.h"
#include "widgets/Click.h"

namespace vorlane {

enum class Ease { Linear, In, Out, InOut, OutBack, OutBounce };
enum class TweenStyle { Once, Loop, PingPong };

/// Maps 0..1 to 0..1, exactly at both ends.
float Eased(Ease ease, float t);

/// Moves one property of its node between two values, and ends exactly on the second.
/// It runs while it is enabled and active, so one begun on a hidden node plays when that is shown.
class Tween : public Component {
public:
    /// Goes on from where it is.
    void PlayForward();
    void PlayReverse();
    /// Shows the value at which the present direction starts, and waits out the delay again.
    void ResetToBeginning();
    /// Plays forward from the beginning.
    void Restart();
    /// Stays where it is, without calling anyone.
    void Stop() { SetEnabled(false); }
    bool IsPlaying() const { return Enabled(); }

    /// Calls once, at the end of this play; at once if it is over, as a tween of no length is.
    void Then(Click callback);

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoresTimeScale = true;
    /// Called at the end of every play. A handler may start the tween again.
    ClickList onFinished;
    /// Set where the tween moves only what the eye reads, and nothing else reads or writes its property while it plays:
    /// in a frame that does not do the eye's work the value waits for the next look (`FrameLoop::Sight`), or for the
    /// tween's next drawn frame, its stop, its end or its next begin, and is then set as the last frame would have set
    /// it.
    bool forTheEye = false;
    /// Sets the value that a frame left to a look, if one waits.
    void ShowAwaited();

protected:
    /// Forgets the play that was running, its callbacks included, and starts another.
    void BeginAnew(float seconds, float delaySeconds);
    /// `t` is exactly 0 and 1 at the ends, and may pass them in between.
    virtual void Apply(float t) = 0;

private:
    void OnFrame() override;
    void OnDisable() override { ShowAwaited(); }
    /// A copy made while a value waits waits with it, for the same look.
    void OnCloned() override;
    void Finish();
    /// Sets the value at `t` now, or where it is for the eye alone and the frame does not do the eye's work, at the
    /// next look.
    void Show(float t);

    float progress = 0;
    float waited = 0;
    bool reversed = false;
    bool showAwaited = false;
    /// The value that the last frame left to a look, as `Apply` takes it.
    float awaitedAt = 0;
    ClickList onceFinished;
};

/// The tween of one Property, which names a `Value` type and can `Get` and `Set` it on a node.
template <class Property>
class PropertyTween : public Tween {
public:
    using Value = typename Property::Value;

    /// Goes from the present value to `target`, replacing the node's tween of this kind.
    /// With no length and no delay, the value is set before this returns.
    static Ref<PropertyTween> Begin(Ref<Node> owner, float seconds, Value target, float delaySeconds = 0);
    /// Swings between two values until it is stopped.
    static Ref<PropertyTween> PingPong(Ref<Node> owner, float seconds, Value first, Value second);
    /// Stops the node's tween of this kind, if it has one.
    static void Cancel(Ref<Node> owner);

    Value from{};
    Value to{};

private:
    void Apply(float t) override;
};

namespace tweened {

/// Of the node's panel or widget. A node with neither is given a panel.
struct Alpha {
    using Value = float;
    static Value Get(Node& node);
    static void Set(Node& node, Value value);
};
struct Tint {
    using Value = Color;
    static Value Get(Node& node);
    static void Set(Node& node, Value value);
};
struct Fill {
    using Value = float;
    static Value Get(Node& node);
    static void Set(Node& node, Value value);
};
struct Position {
    using Value = Vec3;
    static Value Get(Node& node) { return node.LocalPosition(); }
    static void Set(Node& node, Value value) { node.SetLocalPosition(value); }
};
struct Scale {
    using Value = Vec3;
    static Value Get(Node& node) { return node.LocalScale(); }
    static void Set(Node& node, Value value) { node.SetLocalScale(value); }
};
/// Euler angles, so that 0 to 360 is a whole turn.
struct Rotation {
    using Value = Vec3;
    static Value Get(Node& node) { return node.LocalEulerAngles(); }
    static void Set(Node& node, Value value) { node.SetLocalEulerAngles(value); }
};

}  // namespace tweened

/// `TweenAlpha::Begin(node, 0.2f, 0)->Then(CLICK(OnFadedOut));`
using TweenAlpha = PropertyTween<tweened::Alpha>;
using TweenColor = PropertyTween<tweened::Tint>;
using TweenFill = PropertyTween<tweened::Fill>;
using TweenPosition = PropertyTween<tweened::Position>;
using TweenScale = PropertyTween<tweened::Scale>;
using TweenRotation = PropertyTween<tweened::Rotation>;

}  // namespace vorlane
