/*
 * Plays the battle session through simulated time and checks its mode changes, timers, popups,
 * refunds and restarts. A test usually enters the battle, puts a dungeon row or null in
 * CurrentDungeonTb, and calls ChangeGameMode, where null leads back to the stage field; the arena
 * has its own entry, SetArenaMode. Progress is then read from loadState, isSettingGameMode, isEnd
 * and timeStart while frames run. The session, account, hero and interface are shared objects, so
 * values that a change reads have to be set before the call. Many checks come in pairs, one just
 * before a delay runs out and one just after, which pins the delay from both sides.
 */
#include <gmock/gmock.h>

#include "base/Format.h"
#include "engine/app/App.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/session/ClearResultDelay.h"
#include "game/battle/session/DeathStallWatchdog.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDeathPanel.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Tables.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

using LoadState = GameManager::LoadState;

// Keys into the dungeon table. A key divided by 1000 gives its game mode, so 1001 belongs to mode
// 1 and 5001 to mode 5.
constexpr int kTimeAttackFloor = 1001;
constexpr int kBossChallenge = 5001;
constexpr int kMercenary = 101001;
constexpr int kPet = 201001;

/// A popup that only takes its place in the list.
class BlankPopup : public UIPopup {};

class GameManagerTest : public BareBattleTest {
protected:
    static int BossTickets() { return Account().GetTicketCount(ToInt(TICKET_TYPE::BOSS), 0); }

    /// Counts the field set-ups that begin within that time.
    static int CountSetUps(double seconds) {
        // The mark of 1000 is planted in targetWave at each look; finding less there means that a
        // set-up has run since the last one. The caller must have planted the mark beforehand, as
        // KillHero does, or an old wave number counts as a set-up. Two set-ups between looks count
        // as one.
        int count = 0;
        RunUntil(
            [&count] {
                // Every set-up zeroes it.
                if (std::exchange(Session().targetWave, 1000) < 1000) ++count;
                // Never satisfied, so the whole time is run and a second, unwanted set-up is
                // caught as well.
                return false;
            },
            seconds);
        return count;
    }

    static void KillHero() {
        // Planted before the death, so that CountSetUps starts from a clean mark. The mark
        // outlives one count, and counts made one after another miss nothing between them.
        Session().targetWave = 1000;
        Hero().Dead();
        ASSERT_TRUE(RunUntil([] { return UIDeathPanel::Instance->IsOpen(); }));
    }
};

TEST_F(GameManagerTest, TheHighFrameRateIsLoweredOnceAndThenRespected) {
    // Chosen before the battle is entered, because entry is what lowers it. The same choice made
    // again in the loop below gives the full 60, which shows that the lowering is not repeated.
    Preferences::SetInt("ResolutionIdex", 2);
    EnterBattle();
    EXPECT_EQ(App::FrameCap(), 45);
    EXPECT_FLOAT_EQ(Session().GameSpeed(), 2.9F);

    // Choices 0 and 3 both cap at 30, but only 0 turns on the reduced effects, so the cap alone
    // does not tell them apart.
    for (const auto [choice, cap, reduced] : {std::tuple(2, 60, false), {0, 30, true}, {3, 30, false}}) {
        Preferences::SetInt("ResolutionIdex", choice);
        Session().SetFrameRate();
        EXPECT_EQ(App::FrameCap(), cap);
        EXPECT_EQ(FxBudget::LowSpec, reduced);
    }
}

TEST_F(GameManagerTest, AnIdleHeroIsSetFightingAgainUnlessThePlayerChoseSo) {
    EnterBattle();
    ASSERT_TRUE(RunUntil([] { return !MonsterManager::Instance->MonsterList.empty() && Ui().PopupList.empty(); }));
    Session().SetGameSpeed(0);

    // IsAuto at 0 records that the player turned automatic play off, so idling for four seconds
    // must not turn it back on.
    Preferences::SetInt("IsAuto", 0);
    Hero().m_isAutoPlay = false;
    RunSeconds(4);
    EXPECT_FALSE(Hero().m_isAutoPlay);

    Preferences::SetInt("IsAuto", 1);
    // The idle time counts from the change of preference: had the four seconds before it counted,
    // the hero would be fighting by now. The switch falls between 2.8 and 3.2 seconds.
    RunSeconds(2.8);
    EXPECT_FALSE(Hero().m_isAutoPlay);
    RunSeconds(0.4);
    EXPECT_TRUE(Hero().m_isAutoPlay);
}

TEST_F(GameManagerTest, TheBackKeyAsksToQuitAndThenClosesItsOwnQuestion) {
    EnterBattle();
    Settle();
    Session().OnTouchBack();
    player.Until("Quit the game?", 1);
    Settle();
    // With the question on top, the second press closes it instead of asking anew.
    Session().OnTouchBack();
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());
}

TEST_F(GameManagerTest, TheBackKeyInContentAsksToLeaveButNotDuringEndlessFarming) {
    EnterBattle();
    ChangeMode(kTimeAttackFloor);
    Session().OnTouchBack();
    player.Until("Leave this battle?", 1);
    Settle();
    Session().OnTouchBack();
    Settle();
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen()) << "the question, on top, is what the key closes";

    ChangeMode(kBossChallenge);
    // With the farming window open and running by itself, the key shows a notice in place of the
    // question, so the choice popup has to stay closed.
    Account().OpenBossFarmWindow();
    Account().bossWindowAutoRunning = true;
    Session().OnTouchBack();
    player.Until("Endless farming in progress", 1);
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());
}

TEST_F(GameManagerTest, WithAdsRemovedEveryAdBuffIsOnWithoutATimer) {
    EnterBattle();
    Account().IsBuyDeleteAdv = true;
    Session().ADBuffSet();

    const GameManager& session = Session();
    EXPECT_TRUE(session.isActiveAdvBuff_1 && session.isActiveAdvBuff_2 && session.isActiveAdvBuff_3 &&
                session.isActiveAdvBuff_All);
    // A permanent buff has nothing to count down, so the four timers are hidden while the four
    // effects stay lit.
    for (const Ref<Label>& timer : {Ui().atkTime, Ui().moveTime, Ui().moneyTime, Ui().puristoneTime}) {
        EXPECT_FALSE(timer->node->ActiveSelf());
    }
    for (const Ref<Node>& effect : {Ui().AdBuff1Effect, Ui().AdBuff2Effect, Ui().AdBuff3Effect, Ui().AdBuff4Effect}) {
        EXPECT_TRUE(effect->ActiveSelf());
    }
}

TEST_F(GameManagerTest, ANewHeroWinsTheFirstStageUnattended) {
    EnterBattle();
    // Read before the fight, since the reward is judged by the difference. From here to the result
    // nothing is tapped.
    const std::uint64_t gold = Account().Gold;

    ASSERT_TRUE(RunUntil([] { return Session().isWin; }, 120));
    // The result waits for the field to empty, but no longer than MAX_WAIT_REALTIME; the half
    // second is slack for the frames around it.
    EXPECT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen(); }, ClearResultDelay::MAX_WAIT_REALTIME + 0.5));
    EXPECT_GT(Account().Gold, gold);
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

TEST_F(GameManagerTest, TheHeroWalksOutOfThePortalBeforeTheClockStarts) {
    JoinCompanion(kMercenary);
    JoinCompanion(kPet);
    EnterBattle();
    // Both companions must be loaded before the mode changes, or the later check that they come
    // out with the hero would have nothing to look at.
    ASSERT_TRUE(MercenaryControl::Instance->listener && PetControl::Instance->listener);

    Session().CurrentDungeonTb = Tables::Dungeon::Get(kTimeAttackFloor);
    Session().ChangeGameMode();
    ASSERT_TRUE(RunUntil([] { return Session().loadState == LoadState::MOVE_PLAYER_FROM_PORTAL; }));
    // Taken while the portal stands open. The hero's walk is measured from it and must end one
    // unit nearer on z, within 0.1.
    const Vec3 portal = Ui().PortalIdleObj->Position();
    EXPECT_TRUE(Ui().PortalIdleObj->ActiveSelf());
    // Throughout the entrance isEnd stays up and timeStart down, so the floor's time limit is not
    // spent on the walk. Both turn over once the set-up is finished.
    EXPECT_TRUE(Ui().isEnd);
    EXPECT_FALSE(Ui().timeStart);
    RunSeconds(0.6);
    Shot("portal");

    ASSERT_TRUE(RunUntil([] { return Session().loadState == LoadState::WAIT_PLAYER; }));
    EXPECT_NEAR(Hero().node->Position().z, portal.z - 1, 0.1);
    EXPECT_TRUE(MercenaryControl::Instance->node->ActiveSelf() && PetControl::Instance->node->ActiveSelf());

    FinishSetUp();
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::TIME_ATTACK);
    EXPECT_EQ(Session().loadState, LoadState::PLAYING_MODE);
    EXPECT_EQ(Ui().AttackTime, Session().CurrentDungeonTb->TimeLimit);
    EXPECT_TRUE(Ui().timeStart);
    EXPECT_FALSE(Ui().isEnd || Ui().PortalIdleObj->ActiveSelf() || Ui().PortalCloseObj->ActiveSelf());
}

TEST_F(GameManagerTest, EveryModeCanBeEnteredAndLeftForItsLobby) {
    EnterBattle();
    for (const int floor : {1001, 2001, 3001, 4001, 5001}) {
        SCOPED_TRACE(floor);
        ChangeMode(floor);
        // The mode follows from the key by whole division: 3001 / 1000 is 3.
        EXPECT_EQ(ToInt(Session().CurrentGameMode), floor / 1000);
        EXPECT_TRUE(Hero().node->ActiveSelf());

        // Set before the change, as it makes the return to the stage field open the lobby of the
        // mode just left: UIBoss for 5001, UIDungeon for the others.
        Session().isReturnLobby = true;
        Session().CurrentDungeonTb = nullptr;
        Session().ChangeGameMode();
        RunFrames(2);
        const Ref<UIPopup> lobby = floor == kBossChallenge ? Ref<UIPopup>(UIBoss::Instance) : UIDungeon::Instance;
        EXPECT_TRUE(lobby->IsOpen());
        // Closed before the next floor, so that each lobby seen was opened by its own return.
        Ui().ClosePopup(lobby);
        EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
    }
}

TEST_F(GameManagerTest, AModeChangeDuringTheEntranceReplacesIt) {
    EnterBattle();
    Session().CurrentDungeonTb = Tables::Dungeon::Get(kTimeAttackFloor);
    Session().ChangeGameMode();
    // The change has to come amid the entrance, after the walk and before the clock, when the old
    // set-up still has steps to run.
    ASSERT_TRUE(RunUntil([] { return Session().loadState == LoadState::WAIT_PLAYER; }));

    Session().CurrentDungeonTb = nullptr;
    Session().ChangeGameMode();
    RunSeconds(1.5);
    EXPECT_TRUE(Session().isSettingGameMode && Ui().isEnd);
    EXPECT_FALSE(Ui().PortalIdleObj->ActiveSelf());
    FinishSetUp();
    // The stage field runs no clock. If the replaced entrance had gone on in the background, it
    // would have started one here.
    EXPECT_FALSE(Ui().timeStart);
}

TEST_F(GameManagerTest, ContentIsNotEnteredFromAStageThatIsYetToBeWon) {
    const int first = Tables::Stage::data().at(0).key;
    const int best = Tables::Stage::data().at(2).key;
    Account().SetBestStage(best);
    EnterBattle();

    // The stage after the best one is not yet won, so entering content puts the account back on
    // the best. The first stage, already won, is left as it is.
    for (const auto [played, after] : {std::pair(Account().GetNextStage(), best), {first, first}}) {
        Account().GameStage = played;
        Session().CurrentDungeonTb = Tables::Dungeon::Get(kTimeAttackFloor);
        Session().ChangeGameMode();
        EXPECT_EQ(Account().GameStage, after);
    }
}

TEST_F(GameManagerTest, ABossTicketComesBackOnceAndOnlyForAFightNotHad) {
    struct Case {
        bool clockStarted;
        bool gaveUp;
        bool farming;
        int refund;
    };
    EnterBattle();
    // A ticket comes back if the clock never started or the player gave up, unless farming is on.
    // Only the fight that ran its course and the farmed one refund 0.
    for (const Case& each : {Case{false, false, false, 1},
                             {false, true, false, 1},
                             {true, true, false, 1},
                             {true, false, false, 0},
                             {true, true, true, 0}}) {
        SCOPED_TRACE(Concat(each.clockStarted, each.gaveUp, each.farming));
        // Read anew for each case, because refunds from earlier cases stay in the account.
        const int before = BossTickets();
        UIBoss::PendingBossTicket = true;
        Preferences::SetInt("BossRunPending", 1);
        Session().CurrentDungeonTb = Tables::Dungeon::Get(kBossChallenge);
        Session().ChangeGameMode();
        if (each.clockStarted) Session().SetTimeStart(GAME_MODE::BOSS);
        // No line of this loop closes the window again, so the farming case stands last.
        if (each.farming) Account().OpenBossFarmWindow();

        GameManager::BossExitByUser = each.gaveUp;
        Session().CurrentDungeonTb = nullptr;
        Session().ChangeGameMode();
        // The second departure finds no ticket pending. If the first had left the mark in place,
        // the count would rise by two.
        Session().ChangeGameMode();
        EXPECT_EQ(BossTickets(), before + each.refund);
        EXPECT_EQ(Preferences::GetInt("BossRunPending"), 0);
    }
}

TEST_F(GameManagerTest, AFloorWithoutATimeLimitBorrowsOne) {
    EnterBattle();
    Tables::Dungeon floor;
    Session().CurrentDungeonTb = &floor;
    Session().CurrentGameMode = GAME_MODE::TIME_ATTACK;

    // The row has a known type but no limit of its own, so the time is taken from that mode's
    // first floor.
    floor.Type = ToInt(GAME_MODE::TIME_ATTACK);
    Session().SetAttackTime();
    EXPECT_EQ(Ui().AttackTime, Tables::Dungeon::Get(kTimeAttackFloor)->TimeLimit);

    floor.Type = 99;
    // With a type that matches no mode, a time already set is kept, 7 staying 7, and only an empty
    // one falls back to 45.
    for (const auto [before, after] : {std::pair(7.0F, 7.0F), {0, 45}}) {
        Ui().AttackTime = before;
        Session().SetAttackTime();
        EXPECT_EQ(Ui().AttackTime, after);
    }
}

TEST_F(GameManagerTest, AHiddenCompanionIsShownAgain) {
    JoinCompanion(kPet);
    EnterBattle();
    PetControl::Instance->node->SetActive(false);
    // The companion is not restored at once: it is still hidden after 0.9 seconds and back by 2.2.
    RunSeconds(0.9);
    EXPECT_FALSE(PetControl::Instance->node->ActiveSelf());
    RunSeconds(1.3);
    EXPECT_TRUE(PetControl::Instance->node->ActiveSelf());
}

TEST_F(GameManagerTest, TheArenaCountsDownAgainstTheOpponentsSquad) {
    EnterBattle();
    // The opponent must be in the account before SetArenaMode, which builds the rival squad from
    // it. Only a pet is given, so the mercenary's node is expected to stay off.
    const auto opponent = Account().ArenaEnemy = std::make_shared<RankerInfo>();
    opponent->xbase->NickName = "Rival";
    opponent->xprofile->Pet = std::make_shared<PetInfo>();
    opponent->xprofile->Pet->PetKey = kPet;

    Session().SetArenaMode();
    RunSeconds(2);
    // Two seconds in, the countdown is still running and neither side may fight yet.
    EXPECT_FALSE(Hero().isBattleStart);
    FinishSetUp();
    EXPECT_TRUE(Hero().isBattleStart && ArenaEnemyControl::Instance->isBattleStart && Ui().timeStart);
    EXPECT_EQ(Ui().AttackTime, 60);
    EXPECT_EQ(ArenaEnemyControl::Instance->tagControl.nicknameTag->infoText->Text(), "[FF4040]Rival[-]");
    EXPECT_TRUE(ArenaPetControl::Instance->listener && ArenaPetControl::Instance->node->ActiveSelf());
    EXPECT_FALSE(ArenaMercenaryControl::Instance->node->ActiveSelf());

    // The next opponent has no pet, and the player leaves before the start.
    opponent->xprofile->Pet = nullptr;
    Session().SetArenaMode();
    RunSeconds(1);
    // The earlier opponent's pet must not linger: its listener is dropped when the new squad has
    // none.
    EXPECT_FALSE(ArenaPetControl::Instance->listener);
    ChangeMode(0);
    // Eleven seconds is the time other tests here allow for an arena's clock to start, so an
    // abandoned countdown would show itself within it.
    EXPECT_FALSE(RunUntil([] { return Ui().timeStart; }, 11));
}

// A stage's result stands aside over the arena's window while a match is found; the arena's battle begins under it,
// and the result's countdown, or the player, closes it: the battle goes on, and its clock starts.
TEST_F(GameManagerTest, AStagesResultThatClosesOverABegunArenaBattleLeavesItToBeFought) {
    EnterBattle();
    ASSERT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen(); }, 150));
    Account().ArenaEnemy = std::make_shared<RankerInfo>();
    Session().SetArenaMode();
    RunSeconds(0.5);
    ASSERT_EQ(Session().CurrentGameMode, GAME_MODE::ARENA);

    RunUntil([] { return !UIStageReward::Instance->IsOpen(); }, 10);
    // The countdown may have closed the result already; closing by hand covers the case where it
    // has not, and either way must leave the arena in place.
    if (UIStageReward::Instance->IsOpen()) UIStageReward::Instance->OnClickBack();
    FinishSetUp();
    EXPECT_FALSE(UIStageReward::Instance->IsOpen());
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::ARENA) << "the arena's battle goes on";
    EXPECT_TRUE(RunUntil([] { return Ui().timeStart; }, 11));
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::ARENA);
}

TEST_F(GameManagerTest, AStalledArenaSetUpIsStartedByForce) {
    EnterBattle();
    Session().SetArenaMode();
    // A cover that never reports back, and a countdown that never ends.
    Session().StopSettingGame();
    RunSeconds(5);
    // The set-up was stopped, so its flags are put back by hand to look like one still under way:
    // setting up, not fighting, and ended. Nothing but the forced start can then set the clock
    // going.
    Session().isSettingGameMode = true;
    Hero().isBattleStart = false;
    ASSERT_TRUE(Ui().isEnd);

    EXPECT_TRUE(RunUntil([] { return Ui().timeStart; }, 11));
    EXPECT_FALSE(Ui().isEnd || Session().isSettingGameMode);
}

TEST_F(GameManagerTest, TheDeathPanelClosesByItselfAndRestartsTheStageOnce) {
    EnterBattle();
    KillHero();
    RunSeconds(1.9);
    // The panel is listed as open from the death on, but is not yet visible after 1.9 seconds; its
    // text is looked for only at 4.2.
    EXPECT_FALSE(UIDeathPanel::Instance->IsVisible());
    RunSeconds(2.3);
    EXPECT_TRUE(UiPlayer::Sees("Chapter 1, Zone 1"));
    Shot("death");
    Resize(720, 1600);
    Shot("death-portrait");

    EXPECT_EQ(CountSetUps(4.5), 0);
    // The first count shows that the panel is not cut short. The second runs well past the
    // restart, so that one made twice would be counted twice.
    EXPECT_EQ(CountSetUps(8), 1);
    EXPECT_FALSE(Hero().m_isDead || UIDeathPanel::Instance->IsOpen());
}

TEST_F(GameManagerTest, APopupOpenedFromTheDeathPanelHoldsItForAsLongAsItIsSeen) {
    SpeakKorean();
    EnterBattle();
    KillHero();
    RunSeconds(4.2);
    Shot("death-korean");
    player.Tap("Advice/Upgrade");
    const Ref<UIPopup> upgrades = Ui().TopPopup();
    ASSERT_NE(upgrades, UIDeathPanel::Instance);

    // Longer than the 27 seconds within which the next test's invisible popup loses its hold, so
    // it is being seen that keeps this one in force.
    EXPECT_EQ(CountSetUps(32), 0);
    Ui().ClosePopup(upgrades);
    EXPECT_EQ(CountSetUps(1), 1);
}

TEST_F(GameManagerTest, AnInvisiblePopupDelaysTheRestartButDoesNotDoubleIt) {
    EnterBattle();
    KillHero();
    const Ref<UIPopup> ghost = UIPopup::Create<BlankPopup>(InGameUi::PopupLayer);
    Open(ghost);
    // Hidden without being closed, so it stays in PopupList and blocks the restart, though the
    // player has nothing to close.
    ghost->node->SetActive(false);

    EXPECT_EQ(CountSetUps(24), 0);
    // Once the stall is judged, the hidden popup is cleared from the list and the restart follows,
    // once only.
    EXPECT_EQ(CountSetUps(3), 1);
    EXPECT_TRUE(Ui().PopupList.empty());
}

// A window that opens as the stall is judged is still fading in, and no lost one: it stays listed, and holds the
// player as one on screen does. Here it fades in slowly, so that the judgement falls amid it.
TEST_F(GameManagerTest, AWindowFadingInWhenTheStallIsJudgedStaysListed) {
    EnterBattle();
    KillHero();
    const Ref<UIPopup> coming = UIPopup::Create<BlankPopup>(InGameUi::PopupLayer);
    Open(coming);
    UiElement::Of(coming->node)->SetAlpha(0);
    // Over 10000 seconds the alpha is still almost 0 when the limit passes. What tells this window
    // from a lost one is the running tween, not how much of it can be seen.
    TweenAlpha::Begin(coming->node, 10000, 1);

    EXPECT_EQ(CountSetUps(DeathStallWatchdog::LIMIT + 3), 0);
    EXPECT_THAT(Ui().PopupList, ::testing::Contains(coming));

    // Once it has gone from the screen without closing, it is a stall again.
    TweenAlpha::Cancel(coming->node);
    // With the tween cancelled the alpha stays near 0 and nothing will raise it, so the window now
    // counts as lost, is taken off the list, and the restart comes.
    EXPECT_EQ(CountSetUps(6), 1);
    EXPECT_THAT(Ui().PopupList, ::testing::Not(::testing::Contains(coming)));
}

TEST_F(GameManagerTest, AClearResultWaitsForTheFieldToEmpty) {
    EnterBattle();
    ASSERT_TRUE(RunUntil([] { return !MonsterManager::Instance->MonsterList.empty(); }));
    const Ref<MonsterControl> boss = MonsterManager::Instance->MonsterList.front();
    // The hero is switched off so that this monster, which serves as the boss, survives and keeps
    // the field from emptying. The wait must then run to its limit, between 2.4 and 2.7 seconds.
    Hero().SetEnabled(false);
    ASSERT_TRUE(RunUntil([&boss] { return boss->node->ActiveInHierarchy(); }));
    int opened = 0;
    const auto request = [&] { ClearResultDelay::Open(boss, GAME_MODE::NORMAL, [&opened] { ++opened; }); };

    // The boss never leaves; a second request meanwhile is dropped.
    Session().isWin = true;
    request();
    request();
    RunSeconds(2.4);
    EXPECT_EQ(opened, 0);
    RunSeconds(0.3);
    EXPECT_EQ(opened, 1);

    // The win is lost during the wait.
    request();
    // The win is checked again when the wait ends, not only when it is asked for, so no result
    // opens and the count stays at 1.
    Session().isWin = false;
    RunSeconds(2.7);
    EXPECT_EQ(opened, 1);

    // A wait that ends with its scene does not block the next scene's.
    request();
    EnterBattle();
    Session().isWin = true;
    request();
    RunSeconds(2.7);
    // Two and not three: the wait begun in the old scene never calls back, while the one asked for
    // in the new scene does.
    EXPECT_EQ(opened, 2);
}

using ArenaScaleTest = EngineTest;

TEST_F(ArenaScaleTest, AnOpponentsCompanionTakesTheWorldSizeOfThePlayersOwn) {
    const Ref<Node> reference = Node::Create("Reference");
    reference->SetLocalScale(2);
    const Ref<Node> parent = Node::Create("Parent");
    // A flat parent counts as one on its flat axis.
    parent->SetLocalScale({0, 4, 1});
    const Ref<Node> target = Node::Create("Target");
    target->SetParent(parent, Keep::Local);

    // The local scale is the reference's world size divided by the parent's on each axis: 2 / 4
    // gives 0.5 on y and 2 / 1 gives 2 on z. On x the parent's 0 is taken as 1, which avoids a
    // division by zero and gives 2.
    GameManager::NormalizeArenaAllyScale(target, reference);
    EXPECT_THAT(target->LocalScale(), IsNear({2, 0.5F, 2}));
}

}  // namespace
}  // namespace vorlane
