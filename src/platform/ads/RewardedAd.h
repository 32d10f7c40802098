#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Event.h"

namespace vorlane {

/// A full-screen ad that rewards the player who watches it to its end. Each one shows once.
///
/// After Show it raises either FailedToShow, or Opened and later Closed. The reward comes between
/// those two, unless the player closes the ad early.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    enum class State { Ready, Opening, Showing, Spent };

    /// Gets the ad, or null and the reason.
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;
    /// Puts an opened ad on screen. The screen shows SecondsLeft, calls Close, and goes on Closed.
    using Presenter = std::function<void(const std::shared_ptr<RewardedAd>& ad)>;

    static void Load(const std::string& unitId, LoadCallback done);
    /// With no presenter an ad runs unseen and closes itself after the reward.
    static void SetPresenter(Presenter presenter);
    /// The ad that is opening or on screen, if any.
    static std::shared_ptr<RewardedAd> Current();

    bool CanShow() const { return state == State::Ready; }
    void Show(std::function<void()> onReward);
    /// Gives up an ad that was never shown. One on screen runs to its end.
    void Destroy();

    float SecondsLeft() const { return secondsLeft; }
    bool RewardEarned() const { return rewardEarned; }
    /// The player's close button.
    void Close();

    Event<> Opened;
    Event<> Closed;
    Event<const std::string&> FailedToShow;

private:
    void Open();
    void CountDown();
    /// Runs a step next frame, keeping the ad alive until then.
    void NextFrame(void (RewardedAd::*step)());

    State state = State::Ready;
    float secondsLeft = 0;
    bool rewardEarned = false;
    std::function<void()> reward;
};

}  // namespace vorlane
