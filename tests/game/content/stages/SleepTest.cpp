#include "StagesTest.h"

#include "base/Clock.h"
#include "base/Json.h"
#include "engine/FrameLoop.h"
#include "engine/Scene.h"
#include "engine/app/App.h"
#include "engine/render/Graphics.h"
#include "game/Game.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/PipBridge.h"
#include "game/app/title/TouchManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/stages/SleepClock.h"
#include "game/content/stages/SleepWeather.h"
#include "game/content/stages/UISleep.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/SmallWindow.h"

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

// Where no picture is made the clock and the battery wait for a look, which shows the time and the charge of the look.
TEST_F(SleepTest, WhereNoPictureIsMadeTheClockAndTheBatteryWaitForALook) {
    Device::Override().batteryLevel = 0.57f;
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
    EXPECT_TRUE(player.Sees("57%"));
    Device::Override().batteryLevel = 0.31f;
    RunSeconds(1);
    EXPECT_TRUE(player.Sees("31%")) << "before the next tally";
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

// What sleeps is what the screen shows: its cover over the battle, one frame drawn in three, the battle's picture left
// out.
class SleepStatesTest : public SleepTest {
protected:
    SleepStatesTest() {
        PassGuide();
        EnterBattle();
    }

    void ExpectAsleep() {
        EXPECT_TRUE(Ui().IsSleepMode);
        EXPECT_TRUE(player.Sees("Tap anywhere to wake"));
        EXPECT_EQ(App::DrawInterval(), PipBridge::SLEEP_INTERVAL);
        EXPECT_TRUE(Graphics::Settings().sceneHidden);
    }
    void ExpectAwake(int cap) {
        EXPECT_FALSE(Ui().IsSleepMode);
        EXPECT_FALSE(player.Sees("Tap anywhere to wake"));
        EXPECT_EQ(App::DrawInterval(), 1);
        EXPECT_EQ(App::FrameCap(), cap);
        EXPECT_FALSE(Graphics::Settings().sceneHidden);
    }
    /// Each talk is shown once: each call opens the next content's.
    static void OpenTalk() {
        static const char* const kContents[] = {"OpenMission", "OpenArena", "OpenCollection"};
        static int opened = 0;
        GuideNpcTalk::Enabled = true;
        GuideNpcTalk::Boot();
        GuideNpcTalk::OnUnlocked({kContents[opened++ % std::size(kContents)]});
        ASSERT_TRUE(RunUntil([] { return GuideNpcTalk::IsOpen(); }, 20));
    }
};

// Tapped or reached by the idle delay, with the guide's talk, a toast or a window over the battle, the sleep screen
// shows and sleeps; the talk that takes every tap steps aside for it and comes back on waking.
TEST_F(SleepStatesTest, WhateverLiesOverTheBattleTheSleepScreenCoversItAndSleeps) {
    const int cap = App::FrameCap();
    const struct {
        const char* over;
        std::function<void()> show;
    } kCovers[] = {
        {"nothing", [] {}},
        {"the guide's talk", [] { OpenTalk(); }},
        {"a toast", [] { UISystem::Instance->SetMsg("A toast over the battle", 3); }},
        {"a window", [] { Ui().OpenPopup(UICharInfo::Instance); }},
    };
    for (const bool idle : {false, true}) {
        for (const auto& [over, show] : kCovers) {
            SCOPED_TRACE(Format("{0}, {1}", over, idle ? "the idle delay" : "the button"));
            show();
            RunSeconds(0.3);
            if (idle) {
                TouchManager::Instance()->EnterSleepModeTime = 2;
                TouchManager::Instance()->ResetIdle();
                ASSERT_TRUE(RunUntil([] { return Ui().IsSleepMode; }, 3));
            } else {
                Ui().OnClickSleepModeOn();
            }
            // From its first frame nothing of the talk lies over the sleep screen.
            EXPECT_FALSE(GuideNpcTalk::IsOpen());
            RunFrames(1);
            EXPECT_FALSE(GuideNpcTalk::IsOpen());
            RunSeconds(1);
            ExpectAsleep();
            EXPECT_FALSE(GuideNpcTalk::IsOpen());
            // A stage's result comes and goes under it.
            RunSeconds(5);
            ExpectAsleep();

            player.Tap("Tap anywhere to wake");
            RunSeconds(0.3);
            ExpectAwake(cap);
            TouchManager::Instance()->EnterSleepModeTime = 0;
            if (std::string_view(over) == "the guide's talk") {
                EXPECT_TRUE(RunUntil([] { return GuideNpcTalk::IsOpen(); }, 20)) << "the talk comes back";
                GuideNpcTalk::ConsumeBack();
                GuideNpcTalk::Enabled = false;
            }
            if (UICharInfo::Instance->IsOpen()) Ui().ClosePopup(UICharInfo::Instance);
            RunSeconds(1);
        }
    }
}

// A stage's rewards and a rebuilt scene keep it asleep; only an information box or a system popup wakes it, and then
// the battle draws every frame at its cap again.
TEST_F(SleepStatesTest, RewardsAndARebuiltSceneKeepItAsleepAndOnlyTheSystemsBoxesWakeIt) {
    const int cap = App::FrameCap();
    Overpower();
    Ui().OnClickSleepModeOn();
    ASSERT_TRUE(PlayToResult());
    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 30));
    ExpectAsleep();

    // The language's change builds the scene and its HUD again.
    LoadBattleScene();
    RunSeconds(1);
    ExpectAsleep();

    UISystem::Instance->OpenInformationPopup("UI_Dungeon_Exit", "An information box", "UI_Dungeon_Exit");
    RunSeconds(0.3);
    ExpectAwake(cap);
    UISystem::Instance->CloseInformationPopup();

    Ui().OnClickSleepModeOn();
    RunSeconds(0.3);
    UISystemPopup::Instance->SetPopup("A system popup", "It wakes the screen");
    RunSeconds(0.3);
    ExpectAwake(cap);
    Ui().ClosePopup(UISystemPopup::Instance);

    // A sleep that a scene without a battle ends gives back the game's picture and sound.
    Ui().OnClickSleepModeOn();
    Scene::Load(kTitleScene);
    RunFrames(3);
    EXPECT_FALSE(Graphics::Settings().sceneHidden);
    EXPECT_EQ(App::DrawInterval(), 1);
    EnterBattle();
    RunSeconds(0.5);
    ExpectAwake(cap);
}

// The small window draws at its own interval over everything, and on leaving it the sleep screen's comes back.
TEST_F(SleepStatesTest, TheSmallWindowDrawsAtItsOwnIntervalAndGivesTheSleepScreenItsOwnBack) {
    NetworkManager::Instance()->gameDataReady = true;
    FinishSetUp();
    PipBridge::OnChanged(Json::Object({{"enabled", true}, {"renderInterval", 5}}));
    ServerClock::Anchor(Clock::UnixMs(), "test");
    Ui().OnClickSleepModeOn();
    ASSERT_TRUE(PipBridge::RequestEnter());
    RunSeconds(0.6);
    EXPECT_EQ(App::DrawInterval(), 5);
    SmallWindow::Leave();
    RunSeconds(0.6);
    ExpectAsleep();
    player.Tap("Tap anywhere to wake");
    ExpectAwake(App::FrameCap());
}

// Under the sleep screen a drawn frame that would paint what the one on the screen painted is spared: as the clock
// moves once a second, about one in fifteen paints, and the screen shows what a device opened anew paints.
TEST_F(SleepTest, OnlyTheDrawnFramesInWhichTheScreenChangesArePainted) {
    Device::Override().batteryLevel = 0.57f;
    EnterBattle();
    Ui().OnClickSleepModeOn();
    RunSeconds(6);
    if (!Graphics::IsOpen()) Graphics::OpenOffscreen();
    const auto picture = [] {
        const TexturePtr frame = Graphics::Capture();
        std::vector<Color32> pixels;
        for (int y = 0; y < frame->Height(); y += 2) {
            for (int x = 0; x < frame->Width(); x += 2) pixels.push_back(frame->GetPixel(x, y));
        }
        return pixels;
    };
    const int restedBefore = Graphics::RestedFrames();
    constexpr int kDrawn = 45;
    for (int frame = 0; frame < 3 * kDrawn; ++frame) {
        RunFrames(1);
        if (frame % 3 == 0) FrameLoop::DrawNow();
    }
    const int rested = Graphics::RestedFrames() - restedBefore;
    EXPECT_GE(rested, kDrawn - 6) << "the clock's three seconds, and a tally of the gains";
    EXPECT_LT(rested, kDrawn) << "the clock moved";

    // A look just after the clock has moved paints it; the frames after rest.
    const std::string shown = SleepClock::Format(Account().ServerTime());
    ASSERT_TRUE(RunUntil([&shown] { return SleepClock::Format(Account().ServerTime()) != shown; }, 2));
    RunFrames(1);
    FrameLoop::DrawNow();
    const int afterTick = Graphics::RestedFrames();
    RunFrames(3);
    FrameLoop::DrawNow();
    EXPECT_EQ(Graphics::RestedFrames(), afterTick + 1);
    const std::vector<Color32> kept = picture();
    Graphics::Close();
    Graphics::OpenOffscreen();
    FrameLoop::DrawNow();
    EXPECT_EQ(picture(), kept);
    Graphics::Close();
}

// A window rests between drawn frames until the sleep screen's next change that a time foretells: no frame that
// starts before then paints, and the clock's second or the tally of the gains paints within a few frames of it.
// A window rests between drawn frames until the sleep screen's next change that a time foretells: no frame that
// starts before then paints, but for what the fight brings (a kill, a level), and the clock's second, the tally of the
// gains or the weather's frame paints within a few frames of it.
TEST_F(SleepTest, NoFrameBeforeTheScreensForetoldChangePaintsAndTheChangeComesAtIt) {
    Device::Override().batteryLevel = 0.57f;
    EnterBattle();
    // Half a second off the clock's ticks, so that the tally of the gains falls between two of them.
    RunSeconds(0.5);
    Ui().OnClickSleepModeOn();
    RunSeconds(6);
    if (!Graphics::IsOpen()) Graphics::OpenOffscreen();
    FrameLoop::DrawNow();
    FrameLoop::DrawNow();
    constexpr double kTolerance = 1e-3;
    constexpr int kLateFrames = 3;
    const auto fight = [] { return std::pair(Account().KillCount, Account().Level); };
    const double end = Clock::MonotonicSeconds() + 8;
    int rests = 0;
    int foretold = 0;
    for (bool weather = false; Clock::MonotonicSeconds() < end;) {
        if (!weather && Clock::MonotonicSeconds() > end - 3) {
            // The weather's strip moves four times a second, and each of its frames is foretold too.
            Answer(R"({"ok": true, "kind": "rain", "tempC": 12, "city": "Seoul"})");
            FrameLoop::DrawNow();
            weather = true;
        }
        // A gain at every rest, which only the tally shows.
        Account().Gold += 1;
        const double rest = PipBridge::RestSeconds();
        ASSERT_GT(rest, 0);
        ASSERT_LE(rest, 1.01);
        if (weather) ASSERT_LE(rest, SleepWeather::FRAME_SEC + kTolerance);
        const double until = Clock::MonotonicSeconds() + rest;
        bool quiet = true;
        while (Clock::MonotonicSeconds() + App::FrameSeconds() < until - kTolerance) {
            const auto before = fight();
            RunFrames(1);
            const int rested = Graphics::RestedFrames();
            FrameLoop::DrawNow();
            if (fight() != before) {
                quiet = false;
                continue;
            }
            ASSERT_EQ(Graphics::RestedFrames(), rested + 1)
                << "a frame " << until - Clock::MonotonicSeconds() << " s before the rest's end painted";
        }
        bool painted = false;
        for (int frame = 0; frame < kLateFrames && !painted; ++frame) {
            RunFrames(1);
            const int rested = Graphics::RestedFrames();
            FrameLoop::DrawNow();
            painted = Graphics::RestedFrames() == rested;
        }
        EXPECT_TRUE(painted || !quiet) << "nothing changed at the rest's end";
        foretold += painted && quiet;
        // What moves after a change is drawn at the interval, as a window does, until a drawn frame rests again.
        for (int frame = 0; frame < 2 * kLateFrames; ++frame) {
            RunFrames(1);
            FrameLoop::DrawNow();
        }
        ++rests;
    }
    EXPECT_GE(rests, 8) << "the clock's seconds, a tally and the weather's frames";
    EXPECT_GE(foretold, 4);
    Graphics::Close();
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

// Each language writes the day in its own words, and its hours by twelve or by twenty-four as its clocks do.
TEST_F(SleepTest, TheClockReadsInEveryLanguage) {
    const struct {
        SystemLanguage language;
        const char* afternoon;
        const char* weather;
    } cases[] = {
        {SystemLanguage::English, "Wed, Mar 4  2:05:09 PM", "Storm"},
        {SystemLanguage::Korean, "3월 4일 (수) 오후 2:05:09", "뇌우"},
        {SystemLanguage::Japanese, "3月4日(水) 午後 2:05:09", "雷雨"},
        {SystemLanguage::ChineseSimplified, "3月4日 周三 下午 2:05:09", "雷雨"},
        {SystemLanguage::ChineseTraditional, "3月4日 週三 下午 2:05:09", "雷雨"},
        {SystemLanguage::German, "Mi., 4. März  14:05:09", "Gewitter"},
        {SystemLanguage::Spanish, "mié, 4 mar  14:05:09", "Tormenta"},
        {SystemLanguage::French, "mer. 4 mars  14:05:09", "Orage"},
        {SystemLanguage::Indonesian, "Rab, 4 Mar  14:05:09", "Badai"},
        {SystemLanguage::Vietnamese, "Th 4, 4 thg 3  14:05:09", "Giông bão"},
        {SystemLanguage::Thai, "พ. 4 มี.ค.  14:05:09", "พายุฝนฟ้าคะนอง"},
        {SystemLanguage::Portuguese, "qua., 4 de mar.  14:05:09", "Tempestade"},
        {SystemLanguage::Turkish, "4 Mar Çar  14:05:09", "Fırtına"},
        {SystemLanguage::Russian, "ср, 4 мар.  14:05:09", "Гроза"},
        {SystemLanguage::Hindi, "बुध, 4 मार्च  2:05:09 अपराह्न", "तूफ़ान"},
        {SystemLanguage::Italian, "mer 4 mar  14:05:09", "Temporale"},
    };
    for (const auto& [language, afternoon, weather] : cases) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        const int code = static_cast<int>(language);
        EXPECT_EQ(SleepClock::Format({2026, 3, 4, 14, 5, 9}), afternoon) << "language " << code;
        EXPECT_EQ(SleepClock::WeatherName("storm"), weather) << "language " << code;
    }
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
}

}  // namespace
}  // namespace vorlane
