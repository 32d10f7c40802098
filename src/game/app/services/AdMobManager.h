#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "engine/Component.h"

namespace vorlane {

class BannerAd;
class RewardedAd;

/// Keeps one rewarded ad ready and shows it on request, and owns the sleep screen's banner.
/// When no ad can be had, a few rewards a day are granted without one.
class AdMobManager : public Component {
public:
    using Callback = std::function<void()>;

    static constexpr bool kCloneCopiesFields = false;
    static constexpr int _maxLoadRetry = 6;
    static constexpr int _maxSlowRetry = 12;
    static constexpr float SLOW_RETRY_SEC = 600;
    static constexpr float AD_STALE_SEC = 3000;
    /// Rewards a day without an ad. With the cloud in reach, the ads are more likely blocked than unreachable.
    static constexpr int NOAD_LIMIT_BLOCKED = 3;
    static constexpr int NOAD_LIMIT_OFFLINE = 10;
    static constexpr const char* PP_NOAD_DATE = "Ad_NoAdGrantDate";
    static constexpr const char* PP_NOAD_COUNT = "Ad_NoAdGrantCount";
    /// The preference that counts the ads watched to their end.
    static constexpr const char* kAdCountKey = "adcount";

    static inline Ref<AdMobManager> Instance;

    /// Ends in one of the two callbacks, either of which may be empty: at once when no ad is shown.
    void ShowAd(Callback success, Callback fail = {});
    /// Asks for the ads service to be initialised in the next frame.
    void Initialized() { _pendingAdInit = true; }
    /// Uses up one of today's rewards without an ad, if there is one left.
    static bool CanGrantWithoutAd();

    void ShowBottomBanner();
    void HideBottomBanner() { bottomBanner.reset(); }

    bool IsWatchingAd = false;       ///< From the request until the reward or the end of the ad.
    bool LastAdUnavailable = false;  ///< The last request found no ad to show.
    bool isShowAd = false;           ///< A full-screen ad is on screen.

private:
    void OnCreate() override;
    void OnFrame() override;

    void SetAdUnitIds();
    void InitAdsOnMainThread();
    void LoadRewardedAd();
    void OnAdLoaded(std::shared_ptr<RewardedAd> ad, const std::string& error);
    void ScheduleReload();
    Routine ReloadAfter(float sec);
    void RefreshStaleAd();
    bool HasAdReady() const;

    void RegisterFullScreenHandlers(RewardedAd& ad);
    void OnAdEnded();
    void SetInGame(bool showing);
    Routine SetClosedAd();
    Routine AdReward(Callback action);
    void GoOnWithoutAd(const Callback& success, const Callback& fail);

    std::shared_ptr<RewardedAd> rewardedAd;
    std::string adUnitId;
    std::shared_ptr<BannerAd> bottomBanner;  ///< Kept from the request until it is hidden, loaded or not.
    std::string bannerAdUnitId;
    Callback failAction;
    int _loadRetry = 0;
    int _slowRetry = 0;
    RoutineHandle _reloadCo;
    RoutineHandle _closeCo;
    bool _pendingAdInit = true;
    std::optional<double> _loadedAt;
    double _nextStaleCheck = 0;
};

}  // namespace vorlane
