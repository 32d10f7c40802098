#include "StagesTest.h"

#include <algorithm>
#include <utility>

#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/DungeonCells.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

class DungeonLobbyTest : public StagesTest {
protected:
    static UIDungeon& Lobby() { return *UIDungeon::Instance; }
    static int& DungeonTickets(int type) { return Tickets(TICKET_TYPE::DUNGEON, type - 1); }

    static void Master(int type, int floor, int tickets) {
        Account().DungeonSRankList.at(type - 1) = Account().dungeonClearStageList.at(type - 1) = floor;
        DungeonTickets(type) = tickets;
    }

    void OpenType(int type) {
        PassGuide();  // each type lies under its lock until its own guide quest
        Open(UIDungeon::Instance);
        player.Tap(Format("Dungeon{0}/Picture", type));
        RunSeconds(0.2);
    }
};

class DungeonRunTest : public DungeonLobbyTest, public ::testing::WithParamInterface<int> {};

TEST_P(DungeonRunTest, IsPlayedFromTheLobbyToItsResultAndBack) {
    const int type = GetParam();
    Overpower();
    DungeonTickets(type) = 2;
    Account().joinDictionary[Account().SkillSetNum] = {1010101, 1020101, 0, 0, 0, 0};
    EnterBattle();
    OpenType(type);
    player.Tap("Details/Enter");
    EXPECT_EQ(ToInt(Session().CurrentGameMode), type);

    ASSERT_TRUE(PlayToResult());
    RunSeconds(1);
    Shot(Format("dungeon{0}-result", type));
    EXPECT_TRUE(player.Sees("Victory!"));
    EXPECT_EQ(DungeonTickets(type), 1);
    EXPECT_EQ(UIDungeon::ClearedFloor(type), 1);

    ASSERT_TRUE(RunUntil([] { return Lobby().IsOpen(); }, 5));
    FinishSetUp();
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Types, DungeonRunTest, ::testing::Range(1, 5));

// Each type opens at its own guide quest, after the lobby's: until then a tap on its card says which quest opens it
// and shows no floor, also where its handler is called by name, as automated play does; once that quest is claimed
// the card shows its floors.
TEST_F(DungeonLobbyTest, ATypeStaysLockedUntilItsOwnGuideQuest) {
    EnterBattle();
    const auto atQuest = [](int key) {
        Account().isFinishGuideMission = false;
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{key, 0, 0})};
        LockContentManager::Instance->ContentLockCheck();
        Settle();
    };
    atQuest(20);
    Open(UIDungeon::Instance);
    RunSeconds(0.5);
    player.Tap("Dungeon2/Lock");
    RunSeconds(0.2);
    EXPECT_TRUE(player.Sees("Crystal Mine: complete guide mission 38 to unlock."));
    EXPECT_FALSE(player.Sees("Crystal Mine 1F"));
    UIDungeon::Instance->node->FindDeep("Dungeon3")->Get<DungeonSlot>()->OnClickSlot();
    RunSeconds(0.2);
    EXPECT_FALSE(player.Sees("Shadow Nest 1F"));
    player.Tap("Dungeon1/Picture");
    RunSeconds(0.2);
    EXPECT_TRUE(player.Sees("Ancient Kingdom Training Ground 1F"));
    Ui().ClosePopup(UIDungeon::Instance);
    Settle();

    atQuest(39);
    Open(UIDungeon::Instance);
    RunSeconds(0.5);
    EXPECT_TRUE(UiPlayer::CanTap("Dungeon3/Lock"));
    player.Tap("Dungeon2/Picture");
    RunSeconds(0.2);
    EXPECT_TRUE(player.Sees("Crystal Mine 1F"));
}

// The guide's quest to enter the first dungeon points at its card in the lobby, then at the floors' entry; back from
// the floors in the lobby, it points at the card again, lying and upright.
TEST_F(DungeonLobbyTest, BackFromTheFloorsTheGuidePointsAtTheCardAgain) {
    EnterBattle();
    Account().isFinishGuideMission = false;
    Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{14, 0, 0})};
    LockContentManager::Instance->ContentLockCheck();
    UIGuideMisstion::Instance->SetQuest();
    Settle();
    ASSERT_EQ(Ui().guideMissionOpenPopUp, UIDungeon::Instance);
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        Open(UIDungeon::Instance);
        RunSeconds(0.5);
        const Ref<Node> card = Lobby().GuideMissionArrowList.at(0);
        const Ref<Node> enter = Lobby().GuideMission2ndArrowList.at(0);
        EXPECT_TRUE(card->ActiveInHierarchy()) << width;
        player.Tap("Dungeon1/Picture");
        RunSeconds(0.5);
        EXPECT_TRUE(enter->ActiveInHierarchy()) << width;
        EXPECT_FALSE(card->ActiveSelf()) << width;

        player.Tap("BackBtn");
        RunSeconds(0.5);
        EXPECT_FALSE(player.Sees("Ancient Kingdom Training Ground 1F")) << width;
        EXPECT_TRUE(card->ActiveInHierarchy()) << width << ": the lobby shows no arrow";
        EXPECT_FALSE(enter->ActiveSelf()) << width;
        Ui().ClosePopup(UIDungeon::Instance);
        Settle();
    }
    Resize(1280, 720);
}

// A Return tapped in the frame in which the result appears finds the popup manager still opening the result: the
// lobby that it leads back to must open all the same, once the manager is free.
TEST_F(DungeonLobbyTest, AReturnTappedAsTheResultAppearsLandsInTheLobby) {
    Overpower();
    DungeonTickets(1) = 2;
    EnterBattle();
    OpenType(1);
    player.Tap("Details/Enter");
    ASSERT_TRUE(RunUntil([] { return UiPlayer::CanTap("Buttons/Back"); }, 150));
    player.Tap("Buttons/Back");
    EXPECT_TRUE(RunUntil([] { return Lobby().IsOpen(); }, 5));
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
}

// The day's tickets come back at midnight, also to a lobby that was left open over it.
TEST_F(DungeonLobbyTest, ALobbyLeftOpenOverMidnightShowsTheNewDaysTickets) {
    DungeonTickets(1) = 0;
    EnterBattle();
    Open(UIDungeon::Instance);
    const Ref<Label> count = Lobby().node->Find<Label>("Dungeons/Types/View/Cards/Dungeon1/Tickets/Count");
    ASSERT_EQ(count->PlainText(), "0");

    clock.Advance(TimeSpan::FromHours(24));
    LocalDataManager::Instance()->CheckDateRollover();
    RunSeconds(0.2);
    ASSERT_GT(DungeonTickets(1), 0);
    EXPECT_EQ(count->PlainText(), ToText(DungeonTickets(1)));
}

TEST_F(DungeonLobbyTest, TheBestGradeClimbsByItselfUntilTheTicketsRunOut) {
    Overpower();
    DungeonTickets(1) = 2;
    EnterBattle();
    OpenType(1);
    player.Tap("Details/AutoNext");
    player.Tap("Details/Enter");

    ASSERT_TRUE(RunUntil([] { return Lobby().IsOpen(); }, 200));
    EXPECT_EQ(UIDungeon::SRankFloor(1), 2);
    EXPECT_FALSE(Lobby().AutoNextDungeon());
}

TEST_F(DungeonLobbyTest, TheNextFloorIsChosenAndOnlyMasteredOnesAreSwept) {
    Master(2, 3, 250);
    EnterBattle();
    Open(UIDungeon::Instance);
    Shots("dungeon-types");
    OpenType(2);
    Shots("dungeon-floors");
    EXPECT_EQ(Lobby().SelectDungeon->Floor, 4);
    EXPECT_FALSE(IsEnabled(UIDungeon::Instance, "Sweep"));
    // Floors that can be entered read in white on the dark rows, locked ones in the muted grey.
    for (const auto& [floor, colour] : {std::pair{3, "[FFFFFF]"}, {4, "[FFFFFF]"}, {5, "[A9B4D0]"}}) {
        const std::string title = Format("Crystal Mine {0}F", floor);
        const auto sights = UiPlayer::Look();
        const auto sight = std::ranges::find_if(
            sights, [&](const UiPlayer::Sight& seen) { return seen.text == title && seen.node->Get<Label>(); });
        ASSERT_NE(sight, sights.end()) << title;
        EXPECT_THAT(sight->node->Get<Label>()->Text(), ::testing::StartsWith(colour)) << title;
    }
    player.Tap("Crystal Mine 5F");
    EXPECT_TRUE(player.Sees("Clear 4F with grade S"));

    player.Tap("Crystal Mine 3F");
    player.Tap("Monsters");
    player.Tap("Monster/Portrait");
    Shots("dungeon-monster");
    Lobby().OnTouchBack();
    RunSeconds(0.2);
    player.Tap("Details/Sweep");
    Shots("dungeon-sweep");
    EXPECT_TRUE(player.Sees("Use 100"));

    for (int panel = 0; panel < 3; ++panel) {
        EXPECT_TRUE(Lobby().IsOpen());
        Lobby().OnTouchBack();
        RunSeconds(0.2);
    }
    EXPECT_FALSE(Lobby().IsOpen());
}

TEST_F(DungeonLobbyTest, TheFloorsHaveOneBackButtonWhichStepsBackToTheTypesFirst) {
    EnterBattle();
    OpenType(2);
    const auto backButtons = [] {
        return std::ranges::count_if(UiPlayer::Look(), [](const UiPlayer::Sight& seen) {
            if (!seen.isButton) return false;
            const auto sprites = seen.node->GetAllInChildren<Sprite>();
            return std::ranges::any_of(sprites,
                                       [](const Ref<Sprite>& s) { return s->SpriteName() == "ui_arrow_left"; });
        });
    };
    EXPECT_EQ(backButtons(), 1);
    EXPECT_TRUE(player.Sees("Crystal Mine 1F"));
    // The floors' name keeps the theme's margin from the pane's edge, with no gap where another button once stood.
    const Ref<Node> floors = Lobby().node->Find("Info/Panes/Floors");
    const Rect pane = UiElement::Of(floors)->BoxIn(floors);
    EXPECT_FLOAT_EQ(UiElement::Of(floors->Find("Name"))->BoxIn(floors).x - pane.x, Theme::kMargin);

    player.Tap("BackBtn");
    RunSeconds(0.2);
    EXPECT_TRUE(Lobby().IsOpen());
    EXPECT_FALSE(player.Sees("Crystal Mine 1F"));
    EXPECT_TRUE(player.Sees("Sweep All"));

    player.Tap("BackBtn");
    RunSeconds(0.2);
    EXPECT_FALSE(Lobby().IsOpen());
}

TEST_F(DungeonLobbyTest, ASecondTapOnSweepPaysNothing) {
    Master(2, 1, 5);
    EnterBattle();
    OpenType(2);
    Lobby().ChooseFloor(2001, false, false);
    Lobby().OpenSweep();
    const Tables::Reward& reward = *Tables::Reward::Get(Lobby().SelectDungeon->ClearReward.front());
    const std::uint64_t exp = Account().Exp;
    const std::int64_t diamonds = Account().Dia;

    Lobby().OnClickSweep();
    Lobby().OnClickSweep();
    EXPECT_EQ(Account().Exp - exp, 5U * reward.Exp);
    EXPECT_EQ(Account().Dia - diamonds, 5 * reward.ItemQty.front());
    EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, std::ssize(reward.ItemKey));
    EXPECT_EQ(DungeonTickets(2), 0);
}

TEST_F(DungeonLobbyTest, AKillJustAfterASweepKeepsItsRewardsWithTheSpentTickets) {
    Master(2, 1, 5);
    EnterBattle();
    OpenType(2);
    Lobby().ChooseFloor(2001, false, false);
    Lobby().OpenSweep();
    Store().SaveAll();
    const auto holdings = [] {
        std::vector<std::int64_t> counts = {static_cast<std::int64_t>(Account().Exp), Account().Dia};
        // What the inventory holds in all, of the kinds that a clear gives.
        const auto total = [&counts](const auto& list, auto count) {
            std::int64_t sum = 0;
            for (const auto& record : list) sum += count(*record);
            counts.push_back(sum);
        };
        total(Account().MaterialList, [](const InvenMaterial& record) { return record.Count; });
        total(Account().JewelList, [](const InvenJewel& record) { return record.Count; });
        total(Account().PieceList, [](const InvenPiece& record) { return record.Count; });
        total(Account().UseItemList, [](const InvenUseItem& record) { return record.Count; });
        total(Account().ItemList, [](const InvenItem& record) { return record.Count; });
        return counts;
    };
    const std::vector<std::int64_t> before = holdings();

    Lobby().OnClickSweep();
    const std::vector<std::int64_t> swept = holdings();
    ASSERT_NE(swept, before);
    KillAndReload();
    EXPECT_EQ(DungeonTickets(2), 0);
    EXPECT_EQ(holdings(), swept);

    // And so does a sweep of every dungeon, which grants each one's rewards as its tickets go.
    Master(2, 1, 3);
    Store().SaveAll();
    player.Tap("Window/Confirm");
    RunSeconds(0.3);
    DungeonSweepAll::Run(UIDungeon::Instance);
    player.Until("Dungeons: 1 · Tickets: 3");
    EXPECT_EQ(UIChoicePopup::Instance->CategoryTxt->Text(), "Sweep All");
    Settle();
    player.Tap("Go");
    player.Until("swept · 3 tickets");
    const std::vector<std::int64_t> sweptAll = holdings();
    ASSERT_NE(sweptAll, swept);
    KillAndReload();
    EXPECT_EQ(DungeonTickets(2), 0);
    EXPECT_EQ(holdings(), sweptAll);
}

TEST_F(DungeonLobbyTest, SweepAllAsksOnceAndTakesAHundredTicketsAtMost) {
    Master(1, 999, 250);
    Master(2, 0, 3);
    Master(3, 1, 0);
    Master(4, 2, 4);
    EnterBattle();
    Open(UIDungeon::Instance);
    EXPECT_EQ(DungeonSweepAll::Collect(UIDungeon::Instance).front().last, UIDungeon::FloorsOf(1).back());

    player.Tap("Sweep All");
    player.Until("Dungeons: 2 · Tickets: 104");
    Settle();
    player.Tap("Don't show again");
    player.Tap("Go");
    player.Until("swept · 104 tickets");
    Shots("dungeon-swept");
    EXPECT_EQ(DungeonTickets(1), 150);
    EXPECT_EQ(DungeonTickets(2), 3);

    player.Tap("Window/Confirm");
    RunSeconds(0.3);
    player.Tap("Sweep All");
    player.Until("swept · 100 tickets");
    EXPECT_FALSE(DungeonSweepAll::_running);
}

TEST_F(DungeonLobbyTest, ADefeatIsShownEvenWhileAnotherPopupIsOpening) {
    EnterBattle();
    ChangeMode(1001);
    Ui().OpenPopup(UIItemResultPopup::Instance);
    Result().PopupOpenFailure();
    Shots("result-defeat");
    RunSeconds(5);
    player.Tap("Return");
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
}

// A countdown that ends on a Next with no floor to go to leaves the result up, and its buttons take the player's next
// tap at once: only a result that went by itself holds off the taps aimed at it.
TEST_F(DungeonLobbyTest, AResultThatStaysAfterItsCountdownAnswersTheNextTap) {
    EnterBattle();
    ChangeMode(1001);
    Result().PopupOpenFailure();
    // As if the switch were on over a floor that was not cleared.
    Result().SetIsNextDungoen(true);
    RunSeconds(3.2);
    ASSERT_TRUE(Result().IsOpen());
    player.Tap("Return");
    EXPECT_FALSE(Result().IsOpen());
}

}  // namespace
}  // namespace vorlane
