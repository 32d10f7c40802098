#include "engine/Time.h"

#include <algorithm>
#include <atomic>

#include "base/RunState.h"
#include "engine/internal/Clocks.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

/// The game skips whatever a frame takes beyond this, or catching up would itself cause the next stall.
constexpr double kLongestFrame = 1.0 / 3;

constexpr float kHighestScale = 100;

/// A new run starts at its own time zero, at the normal speed, as a start does: the clocks are made again at its first
/// use of them, under the time source of that moment.
constinit std::atomic<bool> forgotten = false;
const bool kForgotten = RunState::OnNewRun([] {
    forgotten = true;
    Clocks().Publish();
});
}  // namespace

Clocks& Clocks::Get() {
    // Asked for many times a frame, by every particle system and actor: a check of this reference costs less than the
    // call that finds the clocks.
    static Clocks& clocks = Lasting<Clocks>();
    if (forgotten.load(std::memory_order_relaxed) && forgotten.exchange(false)) clocks = Clocks();
    return clocks;
}

void Clocks::Reset() {
    Clocks& clocks = Get();
    clocks = Clocks();
    clocks.Publish();
}

void Clocks::Publish() const {
    Time::readings = {.now = now,
                      .unscaled = unscaled,
                      .delta = inFixedStep ? Time::FixedDelta() : delta,
                      .unscaledDelta = unscaledDelta,
                      .scale = scale,
                      .frame = frame};
}

void Clocks::BeginFrame(double realDelta) {
    const double gameDelta = std::min(realDelta, kLongestFrame) * scale;
    ++frame;
    unscaled += realDelta;
    unscaledDelta = static_cast<float>(realDelta);
    now += gameDelta;
    delta = static_cast<float>(gameDelta);
    unsteppedTime += gameDelta;
    Publish();
}

bool Clocks::TakeFixedStep() {
    inFixedStep = unsteppedTime >= Time::FixedDelta();
    if (inFixedStep) unsteppedTime -= Time::FixedDelta();
    Publish();
    return inFixedStep;
}

double Time::RealSinceStart() {
    return Clocks::Get().sinceStart.Elapsed().TotalSeconds();
}

double Time::SinceSceneLoad() {
    return Now() - Clocks::Get().sceneLoadedAt;
}

void Time::SetScale(float scale) {
    Clocks& clocks = Clocks::Get();
    clocks.scale = scale > 0 ? std::min(scale, kHighestScale) : 0;
    clocks.Publish();
}

}  // namespace vorlane
