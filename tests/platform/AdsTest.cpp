/*
 * Checks rewarded ads, banners and the consent form through scripted services and presenters that
 * stand in for a screen. Each test sets its script or presenter first, starts the request, then
 * runs frames or seconds so that callbacks arrive, and compares what was recorded in order.
 */
#include "platform/Device.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/ConsentService.h"
#include "platform/ads/RewardedAd.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

class RewardedAdTest : public EngineTest {
protected:
    std::shared_ptr<RewardedAd> Load() {
        std::shared_ptr<RewardedAd> loaded;
        // The result stays null when no ad arrives within these frames, which the offline case
        // relies on.
        RewardedAd::Load("unit", [&](std::shared_ptr<RewardedAd> ad, const std::string&) { loaded = std::move(ad); });
        RunFrames();
        return loaded;
    }

    /// Keeps no reference to the ad: one on screen must live on by itself.
    void Show(const std::shared_ptr<RewardedAd>& ad) {
        // All four callbacks write to one string, so a test checks their order and number as well
        // as their presence.
        ad->Opened.Add([this] { events += "opened "; });
        ad->Closed.Add([this] { events += "closed "; });
        ad->FailedToShow.Add([this](const std::string&) { events += "failed "; });
        ad->Show([this] { events += "reward "; });
    }

    std::string events;
};

TEST_F(RewardedAdTest, WithNoScreenItRewardsOnTimeAndClosesItself) {
    Show(Load());
    // Opening is not told inside Show itself but once time runs.
    EXPECT_EQ(events, "");
    RunSeconds(4.9);
    EXPECT_EQ(events, "opened ");
    // The total is now 5.2 seconds, so the reward must fall after 4.9 and by 5.2, with the close
    // behind it.
    RunSeconds(0.3);
    EXPECT_EQ(events, "opened reward closed ");
    EXPECT_FALSE(RewardedAd::Current());
}

TEST_F(RewardedAdTest, OnScreenItWaitsForThePlayerAndPaysOnlyWhenWatched) {
    // A presenter that does nothing leaves the ad open until the test closes it.
    RewardedAd::SetPresenter([](const std::shared_ptr<RewardedAd>&) {});
    for (const double watched : {2.0, 20.0}) {
        Show(Load());
        RunSeconds(watched);
        RewardedAd::Current()->Close();
        // Longer than an ad takes to reward by itself, so a late reward for the one closed after 2
        // seconds would show up.
        RunSeconds(6);
    }
    EXPECT_EQ(events, "opened closed opened reward closed ");
}

TEST_F(RewardedAdTest, TimeAwayDoesNotCountAsWatching) {
    Show(Load());
    RunFrames(2);
    // The clock jumps a minute between two frames; if that counted as watching, the reward would
    // already be in the string.
    clock.AdvanceSeconds(60);
    RunFrames(2);
    EXPECT_EQ(events, "opened ");
}

TEST_F(RewardedAdTest, AShowThatFailsIsToldAndSpendsTheAdAndOfflineNoneLoads) {
    AdService::Scripted().failShows = true;
    const std::shared_ptr<RewardedAd> ad = Load();
    Show(ad);
    RunSeconds(6);
    // A failed show brings neither a reward nor a close, even after 6 seconds.
    EXPECT_EQ(events, "failed ");
    EXPECT_FALSE(ad->CanShow());

    Device::Override().reachability = NetworkReachability::NotReachable;
    EXPECT_FALSE(Load());
}

using BannerAdTest = EngineTest;

TEST_F(BannerAdTest, ShowsOnceLoadedAndNeverAfterItsEnd) {
    std::vector<bool> shown;
    BannerAd::SetPresenter([&](bool visible) { shown.push_back(visible); });
    // This banner is a temporary that is destroyed at the end of the statement, before any frame
    // runs, so it must add nothing to the record.
    BannerAd("gone before it loads").Load();
    RunFrames();
    {
        // The inner block ends the banner's life before the check; its end is what records the
        // false.
        BannerAd banner("unit");
        banner.Load();
        RunFrames();
    }
    EXPECT_EQ(shown, (std::vector{true, false}));
}

using ConsentTest = EngineTest;

TEST_F(ConsentTest, TheFormIsAskedOnceAndARefusalIsRemembered) {
    ConsentService::Scripted().consentApplies = true;
    std::function<void(bool)> answer;
    // Keeps the answer function instead of showing a form, so the test decides when and how often
    // to reply.
    ConsentService::SetPresenter([&](std::function<void(bool)> given) { answer = std::move(given); });
    std::vector<std::string> errors;
    const auto record = [&](const std::string& error) { errors.push_back(error); };

    ConsentService::Update({});
    EXPECT_FALSE(ConsentService::CanRequestAds());
    ConsentService::LoadAndShowFormIfRequired(record);
    answer(false);
    // A second answer has to be ignored: the callback is told once, with an empty error for
    // success.
    answer(true);
    RunFrames();
    EXPECT_EQ(errors, std::vector<std::string>{""});

    ConsentService::Update({});
    // A refusal counts as consent obtained, with the choice itself kept as false across the new
    // update.
    EXPECT_EQ(ConsentService::Status(), ConsentStatus::Obtained);
    EXPECT_EQ(ConsentService::Choice(), false);
}

TEST_F(ConsentTest, FailuresAreStillAnswered) {
    int failures = 0;
    const auto count = [&](const std::string& error) { failures += error.empty() ? 0 : 1; };
    ConsentService::Scripted().failUpdates = true;
    ConsentService::Update(count);
    // With the update failed there is no form to show, and that too must reach the callback, which
    // makes two failures.
    ConsentService::ShowForm(count);
    RunFrames();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(ConsentService::Status(), ConsentStatus::Unknown);
}

}  // namespace
}  // namespace vorlane
