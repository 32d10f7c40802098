/*
 * Settles consent when the game starts and then sets the ads going. OnStart has the consent status
 * fetched, and a form is shown if one is required. The stored callback then starts
 * ShowATTAfterUMP, which ignores the answer and hands over to the title's tracking popup or,
 * without one, initialises the ads itself.
 */
#include "game/app/settings/UmpManager.h"

#include "game/app/settings/AppTrackingTransparency.h"
#include "game/app/title/TitleManager.h"
#include "platform/ads/ConsentService.h"

namespace vorlane {

namespace {

constexpr float kStepSeconds = 0.1f;
// 50 steps of 0.1 seconds: after about 5 seconds the sequence goes on without the title.
constexpr int kStepsForTitle = 50;

}  // namespace

void UmpManager::OnCreate() {
    if (!Instance) Instance = this;
}

void UmpManager::OnStart() {
    ShowPrivacyOptions([this](bool) { Start(ShowATTAfterUMP()); });
}

void UmpManager::ShowPrivacyOptions(std::function<void(bool)> callback) {
    mCallback = std::move(callback);
    ConsentService::Update(Bind(&UmpManager::OnConsentInfoUpdated));
}

void UmpManager::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty()) return mCallback(true);

    const ConsentStatus status = ConsentService::Status();
    // Obtained counts too, so the flag stays true for a player who has answered and gets no form.
    isEU = status == ConsentStatus::Required || status == ConsentStatus::Obtained;
    if (status != ConsentStatus::Required) return mCallback(true);

    // The form that is up already will go on with the sequence.
    if (std::exchange(mLoad, true)) return;
    ConsentService::LoadAndShowFormIfRequired(Bind([this](const std::string& formError) {
        mLoad = false;
        mCallback(!formError.empty() || ConsentService::CanRequestAds());
    }));
}

Routine UmpManager::ShowATTAfterUMP() {
    for (int step = 0; !TitleManager::Instance && step < kStepsForTitle; ++step) co_await Seconds(kStepSeconds);
    co_await Seconds(1);

    if (TitleManager::Instance && TitleManager::Instance->iOSATT) {
        TitleManager::Instance->iOSATT->ShowiOSATTPopup();
    } else {
        co_await InitAdMob();
    }
}

Routine UmpManager::InitAdMob() {
    co_await Seconds(kStepSeconds);
    AdMobManager::Instance->Initialized();
}

void UmpManager::Show(std::function<void()> callback) {
    // Shares mLoad with the form at the start, so a call made while one is loading is dropped, and
    // its callback is not called.
    if (std::exchange(mLoad, true)) return;
    ConsentService::LoadForm(Bind([this, callback](const std::string&) {
        mLoad = false;
        ConsentService::ShowForm([callback](const std::string&) {
            if (callback) callback();
        });
    }));
}

}  // namespace vorlane
