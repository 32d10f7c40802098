/*
 * Moves a property of a node between two values over time and runs callbacks at the end. OnFrame
 * turns elapsed time into a progress from 0 to 1, Eased bends it, and Show applies it or, for a
 * tween marked `forTheEye` while no eye work runs, keeps it for the next look. Begin reuses the
 * node's tween for that property, so a new play replaces the one before.
 */
#include "widgets/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

/// Four parabolas, each a quarter as deep as the one before.
float Bounce(float t) {
    constexpr float kStretch = 2.75f;
    const float x = t * kStretch;
    // The arcs meet at height 1, where x is 1, 2 and 2.5. Halfway, t = 0.5 gives x = 1.375 on the
    // second arc: 0.75 + 0.125 * 0.125, about 0.77.
    const auto arc = [x](float middle, float depth) { return 1 - depth + (x - middle) * (x - middle); };
    if (x < 1) return arc(0, 1);
    if (x < 2) return arc(1.5f, 1.0f / 4);
    return x < 2.5f ? arc(2.25f, 1.0f / 16) : arc(2.625f, 1.0f / 64);
}

/// The tweens whose frames left a value to a look; a look sets them all, in the order they began to wait.
std::vector<Ref<Tween>>& AwaitingALook() {
    static std::vector<Ref<Tween>> awaiting;
    // A static is initialised once, so the handler is added on the first use only.
    [[maybe_unused]] static const bool kListening = [] {
        FrameLoop::Sight().Add([] {
            // Taken first: what a value's setting runs may leave another tween's value to the next look.
            std::vector<Ref<Tween>> due = std::exchange(awaiting, {});
            for (const Ref<Tween>& tween : due) {
                if (tween) tween->ShowAwaited();
            }
        });
        return true;
    }();
    return awaiting;
}

Ref<UiElement> ElementToFade(Node& node) {
    const Ref<UiElement> element = UiElement::Of(&node);
    return element ? element : Ref<UiElement>(node.Add<Panel>());
}

}  // namespace

float Eased(Ease ease, float t) {
    constexpr float kOvershoot = 1.70158f;
    if (t <= 0 || t >= 1) return Math::Clamp01(t);
    const float left = 1 - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return 1 - left * left;
        case Ease::InOut: return Math::SmoothStep(0, 1, t);
        // Passes the end before settling on it: t = 0.5 gives about 1.09.
        case Ease::OutBack: return 1 + left * left * (kOvershoot - (kOvershoot + 1) * left);
        case Ease::OutBounce: return Bounce(t);
    }
    return t;
}

void Tween::PlayForward() {
    reversed = false;
    SetEnabled(true);
}

void Tween::PlayReverse() {
    reversed = true;
    SetEnabled(true);
}

void Tween::ResetToBeginning() {
    progress = reversed ? 1 : 0;
    waited = 0;
    // A value still waiting would otherwise overwrite this one at the next look.
    showAwaited = false;
    Apply(progress);
}

void Tween::Restart() {
    PlayForward();
    ResetToBeginning();
}

void Tween::Then(Click callback) {
    if (IsPlaying()) {
        onceFinished.Add(std::move(callback));
    } else {
        callback.Invoke(node);
    }
}

void Tween::BeginAnew(float seconds, float delaySeconds) {
    duration = seconds;
    delay = delaySeconds;
    ease = Ease::Linear;
    style = TweenStyle::Once;
    progress = waited = 0;
    onFinished.Clear();
    onceFinished.Clear();
    PlayForward();
    if (duration <= 0 && delay <= 0) Finish();
}

void Tween::OnFrame() {
    if (showAwaited && FrameLoop::EyeWorkRuns()) ShowAwaited();
    const float elapsed = ignoresTimeScale ? Time::UnscaledDelta() : Time::Delta();
    // Only what a frame has left after the delay moves the progress: with a delay of 0.5, 0.4
    // already waited and a frame of 0.25, 0.1 ends the delay and 0.15 counts. `waited` is kept, so
    // a repeating tween does not wait again each round.
    const float waiting = std::clamp(delay - waited, 0.0f, elapsed);
    waited += waiting;
    if (waiting == elapsed && waited < delay) return;
    if (duration <= 0) return Finish();

    progress += (reversed ? -1 : 1) * (elapsed - waiting) / duration;
    if (reversed ? progress <= 0 : progress >= 1) {
        if (style == TweenStyle::Once) return Finish();
        if (style == TweenStyle::PingPong) reversed = !reversed;
        // A step past the end is carried over: 1.1 becomes 0.1 in a loop, and 0.9 on the way back
        // in a ping-pong.
        progress = style == TweenStyle::Loop ? Math::Repeat(progress, 1) : Math::PingPong(std::abs(progress), 1);
    }
    Show(Eased(ease, progress));
}

void Tween::Show(float t) {
    if (forTheEye && !FrameLoop::EyeWorkRuns()) {
        awaitedAt = t;
        // Later frames only replace `awaitedAt`, so one look sets the newest value.
        if (!std::exchange(showAwaited, true)) AwaitingALook().emplace_back(this);
        return;
    }
    showAwaited = false;
    Apply(t);
}

void Tween::OnCloned() {
    // The list holds the original, not the clone. With the flag already set, Show would never add
    // the clone either.
    if (showAwaited) AwaitingALook().emplace_back(this);
}

void Tween::ShowAwaited() {
    if (std::exchange(showAwaited, false)) Apply(awaitedAt);
}

void Tween::Finish() {
    progress = reversed ? 0 : 1;
    showAwaited = false;
    Apply(progress);
    // Stopped before the callbacks, or a play begun by one of them would be stopped too.
    Stop();
    // Both are taken first, since a handler may begin another play with callbacks of its own.
    const ClickList once = std::exchange(onceFinished, {});
    const ClickList always = onFinished;
    once.Invoke(node);
    always.Invoke(node);
}

template <class Property>
Ref<PropertyTween<Property>> PropertyTween<Property>::Begin(Ref<Node> owner, float seconds, Value target,
                                                            float delaySeconds) {
    const Ref<PropertyTween> tween = owner->GetOrAdd<PropertyTween>();
    // A value still waiting is set now, so that `from` starts where the tween has got to and not
    // at an older value.
    tween->ShowAwaited();
    tween->from = Property::Get(*owner);
    tween->to = target;
    // Comes after both ends are set, since with no duration and no delay it applies `to` at once.
    tween->BeginAnew(seconds, delaySeconds);
    return tween;
}

template <class Property>
Ref<PropertyTween<Property>> PropertyTween<Property>::PingPong(Ref<Node> owner, float seconds, Value first,
                                                               Value second) {
    Property::Set(*owner, first);
    const Ref<PropertyTween> tween = Begin(owner, seconds, second);
    // The property may have stored `first` changed, as a fill amount is clamped. Style and ease
    // must follow Begin, which resets them.
    tween->from = first;
    tween->style = TweenStyle::PingPong;
    tween->ease = Ease::InOut;
    return tween;
}

template <class Property>
void PropertyTween<Property>::Cancel(Ref<Node> owner) {
    // Get, unlike GetOrAdd, adds no tween just to stop it.
    if (const Ref<PropertyTween> tween = owner->Get<PropertyTween>()) tween->Stop();
}

template <class Property>
void PropertyTween<Property>::Apply(float t) {
    Property::Set(*node, from * (1 - t) + to * t);
}

float tweened::Alpha::Get(Node& node) {
    return ElementToFade(node)->Alpha();
}

void tweened::Alpha::Set(Node& node, float value) {
    ElementToFade(node)->SetAlpha(value);
}

Color tweened::Tint::Get(Node& node) {
    return node.Get<Widget>()->GetColor();
}

void tweened::Tint::Set(Node& node, Color value) {
    node.Get<Widget>()->SetColor(value);
}

float tweened::Fill::Get(Node& node) {
    return node.Get<PictureWidget>()->FillAmount();
}

void tweened::Fill::Set(Node& node, float value) {
    node.Get<PictureWidget>()->SetFillAmount(value);
}

// The template's members are defined in this source file, so a new property needs its own line
// here to link.
template class PropertyTween<tweened::Alpha>;
template class PropertyTween<tweened::Tint>;
template class PropertyTween<tweened::Fill>;
template class PropertyTween<tweened::Position>;
template class PropertyTween<tweened::Scale>;
template class PropertyTween<tweened::Rotation>;

}  // namespace vorlane
