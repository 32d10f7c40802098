/*
 * Drives rewarded ads, the buffs they start and the bottom banner against a scripted ad service,
 * partly by tapping the buff window and partly by calling the ad manager directly. The direct
 * requests leave one letter per callback in a shared string, so its content shows both the results
 * and their order. Ad playback, load retries and buff timers advance as a test runs the player or
 * moves the clock, which is why checks on them follow such a step.
 */
#include "engine/app/App.h"
#include "game/app/services/AdBuffText.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/field/CameraControl.h"
#include "game/content/crafting/CraftRetryRules.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/automation/AiDailyMode.h"
#include "platform/Preferences.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerAd.h"
#include "platform/telemetry/Analytics.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"

namespace vorlane {

namespace {

class AdsTest : public BattleTest {
protected:
    AdsTest() {
        // One second of watching earns the reward, which keeps the waits for "Reward earned"
        // within their limit of 2 seconds.
        AdService::Scripted().rewardSeconds = 1;
        FinishSetUp();
        player.Run(0.2);
    }

    // Appends S when the reward is granted and F when it is refused. A callback may come within
    // the call or during a later run, so "FS" after two requests means that the second one was
    // answered first.
    void RequestAd() {
        AdMobManager::Instance->ShowAd([this] { outcomes += 'S'; }, [this] { outcomes += 'F'; });
    }

    std::string outcomes;
};

// The second buff is at index 1 of the counts and starts with one use. Closing the ad early leaves
// the buff off, while collecting the reward takes the count from 1 to 2.
TEST_F(AdsTest, AWatchedAdStartsItsBuffAndOneClosedEarlyDoesNot) {
    FirebaseManager::MarkFirebaseReady();
    Account().AdvBuffCount = {0, 1, 0, 0};
    Open(UIAdvBuff::Instance);

    player.Tap("Buff2/Start");
    player.Until("Reward in", 1);
    // The back key is disabled while the ad covers the game and must be given back even when the
    // ad is skipped.
    EXPECT_FALSE(TouchManager::Instance()->canUseBackTouch);
    player.Run(0.4);
    Shot("rewarded-ad");
    player.Tap("Skip Reward");
    player.Run(0.5);
    EXPECT_FALSE(Session().isActiveAdvBuff_2);
    EXPECT_TRUE(TouchManager::Instance()->canUseBackTouch);

    player.Tap("Buff2/Start");
    player.Until("Reward earned", 2);
    player.Tap("Collect Reward");
    player.Run(0.5);
    EXPECT_TRUE(Session().isActiveAdvBuff_2);
    EXPECT_EQ(Account().AdvBuffCount.at(1), 2);
    EXPECT_EQ(Preferences::GetInt("adcount"), 1);
    EXPECT_EQ(Preferences::GetInt("Ad_Buff_2"), 1);
    // Both showings are logged, the skipped one too, whereas the stored ad counters above went up
    // just once.
    ASSERT_EQ(Analytics::Recorded("AD").size(), 2);
    EXPECT_EQ(Analytics::Recorded("AD").front()["place"].AsText(), "buff_move");
}

// The day's uses come back at midnight, also to a window that was left open over it.
TEST_F(AdsTest, ABlessingsWindowLeftOpenOverMidnightCountsTheNewDaysUses) {
    Account().AdvBuffCount = {3, 0, 0, 0};
    Open(UIAdvBuff::Instance);
    ASSERT_TRUE(player.Sees("(3/10)"));

    // A full day ahead is a new date whatever the time of day, so the count must drop from 3 to 0
    // without the window being reopened.
    clock.Advance(TimeSpan::FromHours(24));
    LocalDataManager::Instance()->CheckDateRollover();
    player.Run(0.2);
    EXPECT_FALSE(player.Sees("(3/10)"));
    EXPECT_TRUE(player.Sees("Blessing of Haste (0/10)"));
}

TEST_F(AdsTest, FreeUsesLastTheFreeTimeAndThreeBuffsUnlockTheFourth) {
    // The free time is in seconds: 420 / 60 gives the 7 minutes that the window shows and the 420
    // that the running buff starts with.
    Tables::ADBuffData::Get("BattleScenes_First_Ad_Buff")->Ad_Buff_Free_Time = 420;
    Open(UIAdvBuff::Instance);
    EXPECT_TRUE(player.Sees("+30% for 7 min"));
    player.Tap("Buff1/Start");
    EXPECT_NEAR(Account().AdvBuff1Time, 420, 1);
    EXPECT_FALSE(player.Sees("7 min")) << "the next use takes an ad";

    player.Tap("Buff2/Start");
    // Two running buffs are not enough. The fourth can be started after the third has joined them,
    // and then the flag for all of them is set.
    EXPECT_FALSE(player.CanTap("Buff4/Start"));
    player.Tap("Buff3/Start");
    player.Tap("Buff4/Start");
    EXPECT_TRUE(Session().isActiveAdvBuff_All);
    EXPECT_EQ(Preferences::GetInt("adcount"), 0);
    player.Back();
    EXPECT_FALSE(Ui().AdvBuffNewObj->ActiveSelf());

    // Buffs that are still running when the game comes back leave nothing new to start.
    LoadBattleScene();
    FinishSetUp();
    ASSERT_TRUE(Session().isActiveAdvBuff_1 && Session().isActiveAdvBuff_2 && Session().isActiveAdvBuff_3);
    EXPECT_FALSE(Ui().AdvBuffNewObj->ActiveSelf());

    // Leaves a hundredth of a second, so that the buff ends within the half second that follows
    // and the marker for something new returns.
    Account().AdvBuff2Time = 0.01f;
    player.Run(0.5);
    EXPECT_TRUE(Ui().AdvBuffNewObj->ActiveSelf()) << "one has run out";
}

// With neither showing nor loading possible, the manager grants rewards itself up to a daily
// limit. The first F belongs to the ad that failed to show and takes nothing from that limit.
TEST_F(AdsTest, WithoutAnAdAFewRewardsADayAreGranted) {
    AdService::Scripted().failShows = true;
    AdService::Scripted().failLoads = true;
    RequestAd();
    player.Run(0.5);
    EXPECT_EQ(std::exchange(outcomes, ""), "F") << "an ad that fails to show";

    // No time passes between these requests, so the answers come within the calls: ten rewards,
    // then a refusal for the eleventh.
    for (int request = 0; request < 11; ++request) RequestAd();
    EXPECT_EQ(std::exchange(outcomes, ""), "SSSSSSSSSSF");
    EXPECT_TRUE(AdMobManager::Instance->LastAdUnavailable);
    player.Until("No ad is available", 1);
    // A failed craft's retry does not wait on an ad that cannot be had, past the day's rewards too.
    CraftRetryRules::ShowRetryAd([this] { outcomes += 'R'; }, [this] { outcomes += 'K'; });
    EXPECT_EQ(std::exchange(outcomes, ""), "R");

    // A stored date other than today's makes the count start over, so the next request is granted
    // and counted as 1. The one made while the daily mode runs is refused and leaves the count at
    // 1.
    Preferences::SetString(AdMobManager::PP_NOAD_DATE, "20250114");
    RequestAd();
    AiDailyMode::Running = true;
    RequestAd();
    EXPECT_EQ(outcomes, "SF");
    EXPECT_EQ(Preferences::GetInt(AdMobManager::PP_NOAD_COUNT), 1);
}

TEST_F(AdsTest, AFailedLoadIsTriedAgainAndASecondRequestGetsNothingForFree) {
    AdService::Scripted().failLoads = true;
    // The load begun here fails. Loads succeed again after a second, and the next three seconds
    // must contain the manager's own retry, as the test does not ask for another load.
    AdMobManager::Instance->Initialized();
    player.Run(1);
    AdService::Scripted().failLoads = false;
    player.Run(3);

    RequestAd();
    // The first ad is still on screen, so this request is refused at once, giving F before the S
    // that the first one earns later.
    RequestAd();
    EXPECT_EQ(outcomes, "F");
    player.Until("Reward earned", 2);
    player.Tap("Collect Reward");
    player.Run(0.5);
    EXPECT_EQ(outcomes, "FS");

    AdMobManager::Instance->ShowBottomBanner();
    player.Until("The hunt goes on", 1);
    Shot("banner");
    AdMobManager::Instance->HideBottomBanner();
    EXPECT_FALSE(player.Sees("The hunt goes on"));
}

TEST_F(AdsTest, ABuffTextSpeaksThePlayersLanguageWithItsFixedNumbers) {
    // Builds a fresh label for each key and fills the fields before the first frame runs. The
    // starting text "unchanged" reveals whether the component wrote to the label at all.
    const auto textOf = [this](const std::string& key) {
        const Ref<Label> label = Node::Create("Caption")->Add<Label>();
        label->SetText("unchanged");
        const Ref<AdBuffText> text = label->node->Add<AdBuffText>();
        text->_key = key;
        text->UpValue = 50;
        text->Time = 15;
        player.Run(0.1);
        return label->Text();
    };
    EXPECT_EQ(textOf("BattleScenes_First _Ad_Buff_d"), "Attack Speed +50% for 15 min");
    EXPECT_EQ(textOf("No such text"), "unchanged");
    SpeakKorean();
    EXPECT_EQ(textOf("BattleScenes_First_Ad_Buff_d"), "15분 동안 공격 속도 +50%");
}

}  // namespace

}  // namespace vorlane
