#include "StagesTest.h"

#include "base/Json.h"
#include "engine/FrameLoop.h"
#include "game/content/stages/SleepClock.h"
#include "game/content/stages/SleepWeather.h"
#include "game/content/stages/UISleep.h"
#include "game/ui/popups/UIChoicePopup.h"

namespace vorlane {
namespace {

class SleepTest : public StagesTest {
protected:
    static void Answer(std::string_view json) {
        SleepWeather::OnResult(SleepWeather::Parse(Json::Parse(json).value()));
        RunFrames(2);
    }
};

TEST_F(SleepTest, TheFightGoesOnAndItsGainsAreShown) {
    Device::Override().batteryLevel = 0.57f;
    Account().Gold = 1'000'000;
    EnterBattle();
    Ui().OnClickSleepModeOn();
    ASSERT_TRUE(RunUntil([] { return Account().KillCount > 0; }, 30));
    Account().Gold -= 900'000;
    RunSeconds(5);
    EXPECT_TRUE(player.Sees("-8") || player.Sees("-900,000"));
    EXPECT_TRUE(player.Sees("57%"));

    Ui().sleepMode->HighGrade = 5;
    Ui().sleepMode->PlayHighGradeEffect();
    Answer(R"({"ok": true, "kind": "rain", "tempC": 12, "city": "Seoul"})");
    Shots("sleep");
    player.Tap("Tap anywhere to wake");
    EXPECT_FALSE(Ui().IsSleepMode);
}

// Where no picture is made the clock waits for a look, which shows the time of the look.
TEST_F(SleepTest, WhereNoPictureIsMadeTheClockWaitsForALook) {
    EnterBattle();
    Ui().OnClickSleepModeOn();
    RunSeconds(2);
    ASSERT_TRUE(player.Sees(SleepClock::Format(Account().ServerTime())));
    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    RunSeconds(3);
    EXPECT_TRUE(player.Sees(SleepClock::Format(Account().ServerTime())));
}

// The stage line keeps one form from the moment a stage is set up to the next tally of the gains.
TEST_F(SleepTest, TheStageLineKeepsItsChapterAndZoneAcrossAStageChange) {
    Overpower();
    EnterBattle();
    Ui().OnClickSleepModeOn();
    ASSERT_TRUE(PlayToResult());
    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 5));
    RunFrames(2);
    const Tables::Stage& stage = *Tables::Stage::Get(Account().GameStage);
    EXPECT_EQ(Ui().sleepMode->currentStage->Text(),
              Format("{0} ({1}-{2})", UiManager::GetText(stage.StageName), stage.Chapter, stage.Zone));
}

TEST_F(SleepTest, TheBackKeyWakesTheScreenAndAsksNothing) {
    EnterBattle();
    Ui().OnClickSleepModeOn();
    RunSeconds(0.5);
    player.Back();
    RunSeconds(0.5);
    EXPECT_FALSE(Ui().IsSleepMode);
    EXPECT_FALSE(player.Sees("Tap anywhere to wake"));
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());

    // Awake, the same key asks whether to quit as before.
    player.Back();
    player.Until("Quit the game?", 1);
    EXPECT_TRUE(UIChoicePopup::Instance->IsOpen());
}

TEST_F(SleepTest, WeatherOutlastsAPassingFailureButNotItsAge) {
    EnterBattle();
    Ui().OnClickSleepModeOn();
    RunSeconds(0.5);
    Answer(R"({"ok": true, "kind": "clear_night", "tempC": -3, "city": "Oslo"})");
    Answer(R"({"ok": false, "reason": "pending"})");
    EXPECT_TRUE(player.Sees("-3°C (Clear)  ·  Oslo"));
    Answer(R"({"ok": true, "kind": "snow", "city": "Oslo", "ageMin": 400})");
    EXPECT_FALSE(player.Sees("Oslo"));
}

TEST_F(SleepTest, AWeatherKindCannotChooseAnotherPath) {
    EXPECT_NE(SleepWeather::TextureOf("storm"), nullptr);
    EXPECT_EQ(SleepWeather::TextureOf("storm.png"), nullptr);
    EXPECT_EQ(SleepWeather::TextureOf("x/../../Title/TitleArt_0"), nullptr);
}

TEST_F(SleepTest, TheClockKeepsWholeDaysAndCountsFromTwelve) {
    EXPECT_EQ(SleepClock::Elapsed(TimeSpan::FromHours(25)), "25:00:00");
    EXPECT_EQ(SleepClock::Format({2025, 3, 9, 0, 5, 9}), "Sun, Mar 9  12:05:09 AM");
    SpeakKorean();
    EXPECT_EQ(SleepClock::Format({2025, 3, 9, 12, 0, 0}), "3월 9일 (일) 오후 12:00:00");
}

}  // namespace
}  // namespace vorlane
