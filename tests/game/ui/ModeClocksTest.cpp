/*
 * Plays the timed dungeon modes in a whole battle and checks what their clocks bring about, along
 * with the music, the sleep screen and the rewards. Enter takes a test into a dungeon and waits
 * until its clock runs; from there a test can set the clock's fields by hand instead of waiting
 * out the time. Results are read from the shared interface, session and account objects.
 */
#include "base/Format.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "game/battle/field/MonsterManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/sound/SoundManager.h"
#include "game/ui/sound/SoundPlayer.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kTimeAttack = 1001;
constexpr int kDefence = 2001;
constexpr int kTraining = 3001;
constexpr int kPieces = 4001;
constexpr int kBoss = 5001;

class ModeClocksTest : public BattleTest {
protected:
    /// Plays until the floor's clock runs and its cover is gone.
    static void Enter(int dungeonKey) {
        FinishSetUp();
        ChangeMode(dungeonKey);
        // Waits for both, since a running clock does not by itself say that the cover has gone. A
        // failed assertion leaves only this function, not the test that called it.
        ASSERT_TRUE(RunUntil([] { return Ui().timeStart && !Ui().LoadingLock->ActiveSelf(); }));
        Ui().CloseAllPopup();
    }
};

struct Ending {
    // Serves as the picture's name and as the test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    int dungeonKey;
    int cleared;  ///< What the run has counted; for the boss, -1 misses the goal and 0 just meets it.
    bool wins;
};

class TimeOutTest : public ModeClocksTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(TimeOutTest, DecidesTheRunOnce) {
    const Ending& ending = GetParam();
    Enter(ending.dungeonKey);
    Shot(ending.name);
    EXPECT_TRUE(UiPlayer::CanTap("ExitBtn"));
    EXPECT_FALSE(UiPlayer::CanTap("MenuBtn"));

    Ui().ClearCount = ending.cleared;
    Account().BossChallengeGoal = 1'000'000;
    // For the boss, -1 becomes no damage at all against a goal of 1,000,000; 0 or more becomes
    // exactly the goal, which is enough to win.
    Account().BossChallengeDamage = ending.cleared < 0 ? 0 : Account().BossChallengeGoal;
    // Defence counts AttackTime down, so a hundredth of a second is left to run out. The other
    // modes count ClearTime up to AttackTime, so it is set straight to the end.
    if (ending.dungeonKey == kDefence) {
        Ui().AttackTime = 0.01f;
    } else {
        Ui().ClearTime = Ui().AttackTime;
    }
    RunFrames(2);

    EXPECT_FALSE(Ui().timeStart);
    EXPECT_TRUE(Ui().isEnd);
    EXPECT_EQ(Session().isWin, ending.wins);
    EXPECT_EQ(Hero().m_isDead, !ending.wins);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TimeOutTest,
    ::testing::Values(Ending{"TimeAttack", kTimeAttack, 0, false}, Ending{"Defence", kDefence, 0, true},
                      Ending{"TrainingLost", kTraining, 0, false}, Ending{"TrainingWon", kTraining, 1, true},
                      Ending{"PiecesLost", kPieces, 0, false}, Ending{"PiecesWon", kPieces, 1, true},
                      Ending{"BossLost", kBoss, -1, false}, Ending{"BossWon", kBoss, 0, true}),
    [](const auto& test) { return test.param.name; });

TEST_F(ModeClocksTest, TheMusicFollowsTheModeAndTheFever) {
    const Voice& music = *SoundManager::Instance()->m_BGMSource1;
    const auto playing = [&music](int track) { return music.sound == Sound::Load(Format("Sound/Bgm/{0}", track)); };
    FinishSetUp();
    ASSERT_TRUE(music.sound);
    EXPECT_TRUE(playing(0) || playing(4) || playing(1));

    Account().AddFever(static_cast<float>(Session().MaxFever));
    ASSERT_TRUE(Session().isFever);
    EXPECT_EQ(music.pitch, SoundManager::pitchBgmFever);
    ASSERT_TRUE(RunUntil([] { return !Session().isFever; }, 60));
    EXPECT_EQ(music.pitch, 1);

    ChangeMode(kTimeAttack);
    ASSERT_TRUE(RunUntil([] { return Ui().timeStart; }));
    EXPECT_TRUE(playing(5));
}

TEST_F(ModeClocksTest, TheSleepScreenSilencesAllAndWakingBringsBackTheChosenVolumes) {
    SoundManager& sound = *SoundManager::Instance();
    const Voice& music = *sound.m_BGMSource1;
    FinishSetUp();
    // Two different volumes, so that waking with the wrong one or with full volume would show.
    sound.SetOriginalVolumeBgm(0.6f);
    sound.SetOriginalVolumeEffect(0.3f);
    const auto heardEffects = [&sound] {
        return std::ranges::count_if(sound.node->GetAllInChildren<SoundPlayer>(Search::ActiveOnly),
                                     [](const Ref<SoundPlayer>& player) { return player->m_Audio->volume > 0; });
    };
    // Effects must be heard first, or their silence under the sleep screen would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return heardEffects() > 0; }, 30)) << "the fight is heard";

    Ui().OnClickSleepModeOn();
    // Nothing that happens while asleep turns the music up again.
    sound.SetBGMVolume(1);
    RunSeconds(5);
    EXPECT_EQ(music.volume, 0);
    EXPECT_EQ(heardEffects(), 0);
    EXPECT_TRUE(music.IsPlaying());

    Ui().OnClickSleepModeOff();
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    EXPECT_FLOAT_EQ(sound.volumeEffect, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return heardEffects() > 0; }, 30));
}

// The stages go on clearing under the sleep screen, and their results come and go without waking the drawing.
TEST_F(ModeClocksTest, AResultThatClosesUnderTheSleepScreenKeepsItDrawingOneFrameInThree) {
    FinishSetUp();
    Ui().OnClickSleepModeOn();
    ASSERT_EQ(App::DrawInterval(), 3);
    // Waits for the result to open before waiting for it to close; the second condition alone
    // could hold at once.
    ASSERT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen(); }, 120));
    ASSERT_TRUE(RunUntil([] { return !UIStageReward::Instance->IsOpen(); }, 30));
    EXPECT_EQ(App::DrawInterval(), 3);

    Ui().OnClickSleepModeOff();
    EXPECT_EQ(App::DrawInterval(), 1);
}

TEST_F(ModeClocksTest, DefenceWavesComeEveryFiveSecondsAndThenEveryThree) {
    Enter(kDefence);
    Session().CurrentDungeonTb->TimeLimit = 60;
    std::vector<int> seconds;
    for (int second = 59; second > 20; --second) {
        // With the step back at 0 and the field emptied, a step above 0 after the frame means that
        // a wave came at this second.
        Session().StageStep = 0;
        // Starts a hair above the next whole second, so that the frame crosses it: for 55 the
        // clock stands at 56.001 and falls to just under 56, whose whole part is 55.
        Ui().AttackTime = static_cast<float>(second) + 1.001f;
        MonsterManager::Instance->DestroyAll();
        RunFrames();
        if (Session().StageStep > 0) seconds.push_back(second);
    }
    EXPECT_THAT(seconds, ::testing::ElementsAre(55, 50, 45, 40, 35, 30, 27, 24, 21));
}

TEST_F(ModeClocksTest, LeavingAsksFirst) {
    Enter(kBoss);
    Resize(720, 1600);
    Shot("boss-portrait");
    player.Tap("ExitBtn");
    RunSeconds(0.3);
    player.Tap("Yes");
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
}

TEST_F(ModeClocksTest, ARewardsExperienceRoundsToEven) {
    for (const auto& [baseExp, multiplier, gained] : {std::tuple{5, 1.5f, 8}, {3, 1.5f, 4}, {9000, 1.0001f, 9000}}) {
        Tables::Reward reward;
        reward.Exp = baseExp;
        // The account keeps its experience between cases, so only the difference counts. The
        // halves show the rule: 5 * 1.5 = 7.5 goes up to 8, while 3 * 1.5 = 4.5 goes down to 4.
        const std::uint64_t before = Account().Exp;
        Ui().SetDungeonReward(&reward, {}, true, multiplier);
        EXPECT_EQ(Account().Exp - before, gained);
    }
}

TEST_F(ModeClocksTest, ATicketAndACompanionInADungeonRewardEachShowTheirCell) {
    FinishSetUp();
    Tables::Reward reward;
    // A ticket travels in the materials' queue and a companion in the pieces'.
    Ui().SetDungeonReward(&reward, {{3001, 2}, {101001, 1}}, true, 1);
    RunSeconds(1);

    std::vector<std::pair<std::string, std::string>> shown;
    for (const Ref<ItemSlot>& cell : UIStageReward::Instance->node->GetAllInChildren<ItemSlot>()) {
        shown.emplace_back(cell->IconImg->SpriteName(), cell->CountTxt->Text());
    }
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& [icon, count] : shown) EXPECT_FALSE(icon.empty());
    EXPECT_THAT(shown[0].second, ::testing::HasSubstr("2"));
}

TEST_F(ModeClocksTest, TheArenaTakesThePlaceOfTheOtherBlocks) {
    Enter(kPieces);
    Ui().AttackTime = 60;
    Ui().SetGameModeUI(GAME_MODE::ARENA);
    // One companion joins before the portraits are set, so the first slot is filled and the second
    // stays hidden.
    JoinCompanion(201001);
    Ui().SetMyPortraitUI();
    Ui().SetArenaBattleInfoUI();
    RunFrames();
    Shot("arena");

    EXPECT_TRUE(Ui().MyPortraitGrid.slots[0]->ActiveSelf());
    EXPECT_FALSE(Ui().MyPortraitGrid.slots[1]->ActiveSelf());
    EXPECT_EQ(Ui().EnemyArenaBattleInfoRankTxt->Text(), "-");
    EXPECT_FALSE(UiPlayer::CanTap("Character"));
}

}  // namespace
}  // namespace vorlane
