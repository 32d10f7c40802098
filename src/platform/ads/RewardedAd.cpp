/*
 * Takes an ad from Ready through Opening and Showing to Spent, one posted step at a time. Show
 * claims the stage, Open presents the ad, CountDown posts itself again until the time is up, and
 * Close frees the stage. The stage holds one ad for the whole process, so showing another
 * meanwhile fails and spends that other ad. The steps use shared_from_this, so an ad has to be
 * owned by a shared_ptr.
 */
#include "platform/ads/RewardedAd.h"

#include <algorithm>
#include <utility>

#include "base/RunState.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "platform/ads/AdService.h"

namespace vorlane {
namespace {

/// Time away from the game is not time spent watching.
constexpr float kMaxSecondsPerFrame = 0.5f;

struct Stage {
    RewardedAd::Presenter presenter;
    std::shared_ptr<RewardedAd> current;
};

Stage& TheStage() {
    static Stage stage;
    [[maybe_unused]] static const bool kept = RunState::Keep(stage);
    return stage;
}

}  // namespace

void RewardedAd::Load(const std::string& unitId, LoadCallback done) {
    MainThread::Post([unitId, done = std::move(done)] {
        const std::string error = AdService::LoadError(unitId);
        done(error.empty() ? std::make_shared<RewardedAd>() : nullptr, error);
    });
}

void RewardedAd::SetPresenter(Presenter presenter) {
    TheStage().presenter = std::move(presenter);
}

std::shared_ptr<RewardedAd> RewardedAd::Current() {
    return TheStage().current;
}

void RewardedAd::Show(std::function<void()> onReward) {
    // A repeated call while the ad is up is ignored, and its onReward is dropped. A call on a
    // spent ad raises FailedToShow.
    if (state == State::Opening || state == State::Showing) return;

    if (!CanShow() || Current() || AdService::Scripted().failShows) {
        state = State::Spent;
        MainThread::Post([self = shared_from_this()] { self->FailedToShow("the ad cannot be shown"); });
        return;
    }
    state = State::Opening;
    reward = std::move(onReward);
    secondsLeft = AdService::Scripted().rewardSeconds;
    TheStage().current = shared_from_this();
    NextFrame(&RewardedAd::Open);
}

void RewardedAd::Destroy() {
    if (state == State::Ready) state = State::Spent;
}

void RewardedAd::Close() {
    if (state != State::Showing) return;

    // The stage may hold the last reference to this ad, so the local one keeps it alive until
    // Closed has been raised.
    const std::shared_ptr<RewardedAd> keepAlive = std::exchange(TheStage().current, nullptr);
    state = State::Spent;
    reward = nullptr;
    Closed();
}

void RewardedAd::Open() {
    state = State::Showing;
    NextFrame(&RewardedAd::CountDown);
    Opened();
    // A handler of Opened may already have closed the ad, so the state is checked again before it
    // goes on screen.
    if (state == State::Showing && TheStage().presenter) TheStage().presenter(shared_from_this());
}

void RewardedAd::CountDown() {
    if (state != State::Showing) return;

    // A long frame counts as half a second: with 5 seconds left, a frame of 3 seconds leaves 4.5.
    secondsLeft = std::max(0.0f, secondsLeft - std::min(Time::UnscaledDelta(), kMaxSecondsPerFrame));
    if (secondsLeft > 0) {
        NextFrame(&RewardedAd::CountDown);
        return;
    }
    rewardEarned = true;
    if (!TheStage().presenter) NextFrame(&RewardedAd::Close);
    // Moved out before the call, so that it runs once at most, and so that a Close from inside it,
    // which clears `reward`, does not destroy the function being run.
    if (const std::function<void()> earned = std::exchange(reward, nullptr)) earned();
}

void RewardedAd::NextFrame(void (RewardedAd::*step)()) {
    MainThread::Post([self = shared_from_this(), step] { std::invoke(step, *self); });
}

}  // namespace vorlane
