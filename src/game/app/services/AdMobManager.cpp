/*
 * Keeps one rewarded ad loaded, shows it on request and settles the outcome for the caller.
 * OnFrame starts the ad service and replaces an ad that has grown old; failed loads are retried
 * after a delay. ShowAd keeps the failure callback until either AdReward clears it or SetClosedAd
 * calls it, with the reward timed to come first. When no ad is ready, a daily allowance may grant
 * the reward anyway.
 */
#include "game/app/services/AdMobManager.h"

#include "engine/Time.h"
#include "game/app/AppSettings.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/PipBridge.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/field/CameraControl.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/shop/TimedOffers.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/RewardedAd.h"

namespace vorlane {

namespace {

/// The reward's delay is the shorter, so that a reward given with the close is seen first and nobody hears of a
/// failure.
constexpr float kRewardDelay = 0.2f;
constexpr float kCloseDelay = 0.21f;
constexpr float kRetryStepSeconds = 3;
constexpr float kStaleCheckSeconds = 30;

void EnableCameras(bool on) {
    if (CameraControl::Instance) CameraControl::Instance->SetEnable(on);
}

/// Gives the screen, the sound and the back key to an ad, or takes them back.
void YieldToAd(bool yielding) {
    TouchManager::Instance()->canUseBackTouch = !yielding;
    SoundManager::Instance()->SetMute(yielding);
    EnableCameras(!yielding);
}

}  // namespace

void AdMobManager::OnCreate() {
    if (!Instance) Instance = this;
    SetAdUnitIds();
}

void AdMobManager::OnFrame() {
    // The flag is read and cleared together, so one request leads to one initialization.
    if (std::exchange(_pendingAdInit, false)) InitAdsOnMainThread();
    RefreshStaleAd();
}

// ---- Loading ----

void AdMobManager::SetAdUnitIds() {
    adUnitId = AppSettings::Current().rewardedAdUnit;
    bannerAdUnitId = AppSettings::Current().bannerAdUnit;
}

void AdMobManager::InitAdsOnMainThread() {
    AdService::Initialize(Bind(&AdMobManager::LoadRewardedAd));
}

void AdMobManager::LoadRewardedAd() {
    if (adUnitId.empty()) return;
    // The old ad goes before the new one arrives, so HasAdReady is false until the load succeeds.
    if (const auto old = std::exchange(rewardedAd, nullptr)) old->Destroy();
    RewardedAd::Load(adUnitId, Bind(&AdMobManager::OnAdLoaded));
}

void AdMobManager::OnAdLoaded(std::shared_ptr<RewardedAd> ad, const std::string& error) {
    if (!ad || !error.empty()) return ScheduleReload();

    _loadRetry = 0;
    _slowRetry = 0;
    _loadedAt = Time::Unscaled();
    _reloadCo.Stop();
    rewardedAd = std::move(ad);
    // The handlers belong to the ad object, so each newly loaded ad needs its own.
    RegisterFullScreenHandlers(*rewardedAd);
}

// The first retries wait 3, 6, 9 seconds and so on, up to _maxLoadRetry. After that come the slow
// ones, at a fixed interval and not while another reload is pending. A successful load resets both
// counts.
void AdMobManager::ScheduleReload() {
    if (_loadRetry < _maxLoadRetry) {
        ++_loadRetry;
        Restart(_reloadCo, ReloadAfter(kRetryStepSeconds * static_cast<float>(_loadRetry)));
    } else if (!_reloadCo && _slowRetry < _maxSlowRetry) {
        ++_slowRetry;
        _reloadCo = Start(ReloadAfter(SLOW_RETRY_SEC));
    }
}

Routine AdMobManager::ReloadAfter(float sec) {
    co_await RealSeconds(sec);
    // Checked after the wait, since an ad may have been loaded or opened in the meantime.
    if (!isShowAd && !IsWatchingAd && !HasAdReady()) LoadRewardedAd();
}

void AdMobManager::RefreshStaleAd() {
    const double now = Time::Unscaled();
    if (now < _nextStaleCheck) return;
    _nextStaleCheck = now + kStaleCheckSeconds;

    const bool isStale = rewardedAd && _loadedAt && now - *_loadedAt >= AD_STALE_SEC;
    if (!isStale || isShowAd || IsWatchingAd || _reloadCo) return;
    // With no load time, the ad cannot count as stale again until a new one has arrived.
    _loadedAt.reset();
    LoadRewardedAd();
}

bool AdMobManager::HasAdReady() const {
    return rewardedAd && rewardedAd->CanShow();
}

// ---- Showing ----

void AdMobManager::ShowAd(Callback success, Callback fail) {
    // A second request during an ad would find none ready, and be granted for nothing.
    if (AiDailyMode::Running || RewardedAd::Current()) {
        if (fail) fail();
        return;
    }
    LastAdUnavailable = !HasAdReady();
    if (LastAdUnavailable) return GoOnWithoutAd(success, fail);

    failAction = std::move(fail);
    // Set before the ad reports that it has opened, so a reload falling due in between leaves it
    // alone.
    IsWatchingAd = true;
    PipBridge::Recheck();
    rewardedAd->Show(Bind([this, success] { Start(AdReward(success)); }));
}

void AdMobManager::GoOnWithoutAd(const Callback& success, const Callback& fail) {
    // Cleared before SetInGame, whose delayed close would otherwise call it.
    failAction = nullptr;
    IsWatchingAd = false;
    EnableCameras(true);
    SetInGame(false);
    _slowRetry = 0;
    LoadRewardedAd();

    if (CanGrantWithoutAd()) {
        if (success) success();
        return;
    }
    if (fail) fail();
    UISystem::Toast("UI_AD_NOT_AVAILABLE");
}

// Uses up one grant when it says yes, so call it just once for each reward. The count holds for
// the stored date: 5 grants from yesterday read as 0 today, and the next is stored as 1. The limit
// depends on whether the server can be reached.
bool AdMobManager::CanGrantWithoutAd() {
    const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing();
    const int limit = cloud && cloud->IsServerReachable() ? NOAD_LIMIT_BLOCKED : NOAD_LIMIT_OFFLINE;

    const std::string today = ServerClock::Today();
    const int granted = Preferences::GetString(PP_NOAD_DATE) == today ? Preferences::GetInt(PP_NOAD_COUNT) : 0;
    if (granted >= limit) return false;

    Preferences::SetString(PP_NOAD_DATE, today);
    Preferences::SetInt(PP_NOAD_COUNT, granted + 1);
    Preferences::Flush();
    return true;
}

void AdMobManager::RegisterFullScreenHandlers(RewardedAd& ad) {
    ad.Opened.Add(Bind([this] { SetInGame(true); }));
    ad.Closed.Add(Bind(&AdMobManager::OnAdEnded));
    ad.FailedToShow.Add(Bind([this](const std::string&) { OnAdEnded(); }));
}

void AdMobManager::OnAdEnded() {
    IsWatchingAd = false;
    SetInGame(false);
    LoadRewardedAd();
}

void AdMobManager::SetInGame(bool showing) {
    isShowAd = showing;
    if (showing) {
        // A close still waiting from the last ad would turn the sound and the back key on during
        // this one.
        _closeCo.Stop();
        YieldToAd(true);
    } else {
        Restart(_closeCo, SetClosedAd());
    }
}

Routine AdMobManager::SetClosedAd() {
    co_await RealSeconds(kCloseDelay);
    YieldToAd(false);
    // Still set only if no reward cleared it. It is emptied before the call, so that a callback
    // which asks for another ad can store its own.
    if (const Callback fail = std::exchange(failAction, nullptr)) fail();
}

Routine AdMobManager::AdReward(Callback action) {
    co_await RealSeconds(kRewardDelay);
    EnableCameras(true);
    // From here on, closing the ad no longer counts as a failure.
    failAction = nullptr;
    IsWatchingAd = false;

    Preferences::SetInt(kAdCountKey, Preferences::GetInt(kAdCountKey) + 1);
    FirebaseManager::LogEvent("paid_ad_impression");
    if (action) action();
    TimedOffers::OnAdWatched();
}

void AdMobManager::ShowBottomBanner() {
    if (bannerAdUnitId.empty() || bottomBanner) return;
    bottomBanner = std::make_shared<BannerAd>(bannerAdUnitId);
    bottomBanner->Load();
}

}  // namespace vorlane
