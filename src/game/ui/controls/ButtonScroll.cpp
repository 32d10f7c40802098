/*
 * Turns each arrow tap into a speeding glide of the scrollbar's value, where step n lies at n /
 * ChildCount. SetScrollBar must count the steps before a tap can do anything.
 */
#include "game/ui/controls/ButtonScroll.h"

#include <algorithm>

#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/ui/SetShown.h"
#include "widgets/Grid.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

constexpr int kEntriesInView = 4;
constexpr float kCentred = 0.5f;
constexpr float kStartSpeed = 0.1f;
constexpr float kAcceleration = 2;

}  // namespace

void ButtonScroll::SetScrollBar() {
    Tween.Stop();
    // Ten entries give 6 steps. Four or fewer give 0, on which Step returns before TargetValue
    // could divide by it.
    ChildCount = std::max(Grid->node->ChildCount() - kEntriesInView, 0);
    const bool scrolls = ChildCount > 0;
    Scrollbar->SetValue(scrolls ? 0 : kCentred);
    SetShown(LeftObj, scrolls);
    SetShown(RightObj, scrolls);
}

void ButtonScroll::Step(int direction) {
    if (ChildCount == 0) return;
    // Quick taps count one step each.
    if (Tween) Scrollbar->SetValue(TargetValue());

    // Read from the bar, not from the last tap: with 6 steps, a value of 0.4 rounds to step 2, and
    // a tap right asks for 3.
    current = std::clamp(RoundToInt(Scrollbar->Value() * static_cast<float>(ChildCount)) + direction, 0, ChildCount);
    SetShown(LeftObj, current > 0);
    SetShown(RightObj, current < ChildCount);
    Restart(Tween, Glide());
}

Routine ButtonScroll::Glide() {
    const float start = Scrollbar->Value();
    for (float time = 0, speed = kStartSpeed; time < 1; speed += kAcceleration * Time::Delta()) {
        Scrollbar->SetValue(Math::Lerp(start, TargetValue(), time));
        co_await EndOfFrame();
        time += Time::Delta() * speed;
    }
    Scrollbar->SetValue(TargetValue());
}

}  // namespace vorlane
