/*
 * Plays the boss lobby through taps and direct calls, and checks what a fight, a sweep and a farm
 * window do to tickets, diamonds and saved state. The tests reach the lobby through
 * UIBoss::Instance and share the account and Preferences with it, so the values a test depends on
 * are set before it acts. The kill tests hand SweepKills a reset to a known start, an action, and
 * a list of numbers that describes the state. The layout tests resize the screen and compare boxes
 * in world space.
 */
#include "StagesTest.h"

#include "base/Format.h"

#include "game/battle/hud/UIBossTag.h"
#include "game/content/inventory/ItemSourceRouter.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/stages/BossCells.h"
#include "game/content/stages/UIBoss.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

class BossLobbyTest : public StagesTest {
protected:
    // Dereferences the instance unchecked, so the lobby must have been opened once before; the
    // prepare steps below test the pointer first for this reason.
    static UIBoss& Lobby() { return *UIBoss::Instance; }
    // Returns a reference, so assigning to it changes the account's tickets directly, without any
    // of the lobby's own steps.
    static int& BossTickets() { return Tickets(TICKET_TYPE::BOSS); }

    // The tickets are set before the lobby opens, so that it opens with the count the test asks
    // for.
    static void OpenLobby(int tickets) {
        BossTickets() = tickets;
        EnterBattle();
        Open(UIBoss::Instance);
    }
};

TEST_F(BossLobbyTest, AChallengeIsFoughtForOneTicketAndCanThenBeSwept) {
    Overpower();
    // Four tickets cover the whole test: one for the entry leaves 3, and the sweep of three leaves
    // 0.
    OpenLobby(4);
    const Ref<Button> sweep = Lobby().node->FindDeep("SweepControls")->Find<Button>("Sweep");
    EXPECT_TRUE(sweep->IsGreyed());
    player.Tap("SweepControls/Sweep");
    EXPECT_TRUE(player.Sees("Reach this tier's target damage first."));
    // Entering twice in a row must cost one ticket, so the count goes from 4 to 3 and not to 2.
    Lobby().OnClickEnter();
    Lobby().OnClickEnter();
    EXPECT_EQ(BossTickets(), 3);

    ASSERT_TRUE(PlayToResult());
    RunSeconds(1);
    Shot("boss-result");
    EXPECT_TRUE(player.Sees("Try Again"));
    // Nothing is tapped here: the result has to give way to the lobby by itself.
    ASSERT_TRUE(RunUntil([] { return Lobby().IsOpen(); }, 5));
    FinishSetUp();
    EXPECT_EQ(BossTickets(), 3);
    EXPECT_FALSE(sweep->IsGreyed());

    // Max takes as many sweeps as there are tickets, here 3, which the result then names.
    player.Tap("SweepControls/Max");
    player.Tap("SweepControls/Sweep");
    player.Until("Sweep x3");
    EXPECT_EQ(BossTickets(), 0);
    // The back key closes the result, and leaves the lobby open under it.
    player.Back();
    EXPECT_FALSE(UIItemResultPopup::Instance->IsOpen());
    EXPECT_TRUE(Lobby().IsOpen());
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

TEST_F(BossLobbyTest, ARetryFromTheResultSavesTheTicketItSpends) {
    Overpower();
    OpenLobby(4);
    Lobby().OnClickEnter();
    ASSERT_TRUE(PlayToResult());
    RunSeconds(0.5);
    player.Tap("Try Again");
    // The entry takes 4 to 3 and the retry takes 3 to 2. This must hold before the reload, or the
    // same number after it would prove nothing about saving.
    ASSERT_EQ(BossTickets(), 2);
    KillAndReload();
    EXPECT_EQ(BossTickets(), 2);
}

TEST_F(BossLobbyTest, AKillKeepsASweepsRewardsWithTheTicketsItSpent) {
    // Tickets and diamonds come first, then the counts of pieces and materials in list order, so
    // two snapshots can be compared place by place. A reward that adds a new entry makes the list
    // longer.
    const auto state = [] {
        std::vector<std::int64_t> counts = {BossTickets(), Account().Dia};
        for (const auto& piece : Account().PieceList) counts.push_back(piece->Count);
        for (const auto& material : Account().MaterialList) counts.push_back(material->Count);
        return counts;
    };
    // Can run again and again: it opens the lobby only when it is missing or closed, and sets the
    // tickets last, since OpenLobby(0) would overwrite them.
    const auto prepare = [] {
        UIBoss::MarkBossCleared(5001);
        if (!UIBoss::Instance || !Lobby().IsOpen()) OpenLobby(0);
        Ui().ClosePopup(UIItemResultPopup::Instance);
        Settle();
        BossTickets() = 2;
        // The tickets were changed behind the lobby's back, so its ticket and sweep counts are
        // refreshed before Max is tapped.
        Lobby().RefreshTicketUI();
        Lobby().RefreshSweepCountUI();
    };
    SweepKills(
        "sweeping a boss twice", prepare,
        [this] {
            player.Tap("SweepControls/Max");
            player.Tap("SweepControls/Sweep");
        },
        state);
}

TEST_F(BossLobbyTest, AKillKeepsAnEntrysTicketWithTheMarkThatGivesItBack) {
    // The ticket count and the pending mark are read as a pair, starting from {2, 0}, so that a
    // ticket spent without its mark shows up as a state of its own.
    const auto state = [] { return std::vector<std::int64_t>{BossTickets(), Preferences::GetInt("BossRunPending")}; };
    // The mark exists both in memory and in Preferences, and both are cleared, so an entry made in
    // an earlier round can't count in the next.
    const auto prepare = [] {
        UIBoss::PendingBossTicket = false;
        Preferences::SetInt("BossRunPending", 0);
        BossTickets() = 2;
        if (!UIBoss::Instance || !Lobby().IsOpen()) Open(UIBoss::Instance);
    };
    EnterBattle();
    SweepKills("entering a boss challenge", prepare, [] { Lobby().OnClickEnter(); }, state);
}

TEST_F(BossLobbyTest, AFarmWindowRepeatsTheFightWithoutTickets) {
    Account().Dia = 100'000;
    // Read before the purchase, so that it is the price of this window and not of one after it.
    const int cost = AccountManager::BossFarmWindowNextCost();
    OpenLobby(0);
    Shots("boss-farm-offer");
    EXPECT_EQ(Lobby().node->FindDeep("Own")->FindDeep("Name")->Get<Label>()->Text(), Account().NickName);
    player.Tap("Bosses/OpenWindow");
    Settle();
    // Taken with the question already open, so the difference measures what Yes alone costs.
    const std::int64_t diamonds = Account().Dia;
    player.Tap("Yes");
    EXPECT_EQ(diamonds - Account().Dia, cost);

    ASSERT_TRUE(PlayToResult());
    // The result closes untapped and the mode is still BOSS: the fight starts over and does not
    // return to the lobby.
    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 3));
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::BOSS);

    // Moves the clock on so that the window runs out; the lobby then has to come back without a
    // tap, with auto-running off and the tickets still at 0.
    PassTime(TimeSpan::FromMinutes(10));
    ASSERT_TRUE(RunUntil([] { return Lobby().IsOpen(); }, 100));
    EXPECT_FALSE(Account().bossWindowAutoRunning);
    EXPECT_EQ(BossTickets(), 0);
}

// The farm window's countdown takes the boss bar's place in a challenge, where the break bar lies just under it.
TEST_F(BossLobbyTest, TheFarmCountdownStandsClearOfTheBreakBar) {
    Account().Dia = 100'000;
    OpenLobby(0);
    player.Tap("Bosses/OpenWindow");
    Settle();
    player.Tap("Yes");
    const Ref<Node> countdown = Ui().bossTag->farmTimerLabel->node;
    const Ref<Node> breakBar = Ui().BreakBarSlider->node;
    // Both bars must be showing at the same moment, or the boxes compared below would say nothing
    // about them.
    ASSERT_TRUE(RunUntil([&] { return countdown->ActiveInHierarchy() && breakBar->ActiveInHierarchy(); }, 20));

    // Only the first size names std::pair: the element type is deduced from it, and the later
    // braces convert to it.
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        RunSeconds(0.5);
        EXPECT_FALSE(UiElement::Of(countdown)->WorldBox().Overlaps(UiElement::Of(breakBar)->WorldBox()))
            << width << " x " << height;
    }
    Shot("boss-farm-countdown");
}

TEST_F(BossLobbyTest, AKillKeepsTheDiamondsAndTheFarmWindowTheyBoughtTogether) {
    // Diamonds, windows used today and whether one is active (1 or 0) stand side by side, so a
    // payment without its window, or a window without its payment, is visible.
    const auto state = [] {
        return std::vector<std::int64_t>{Account().Dia, AccountManager::BossFarmWindowUsedToday(),
                                         AccountManager::IsBossFarmWindowActive() ? 1 : 0};
    };
    const auto prepare = [] {
        // Removing the stored end, date and count makes each round buy from the same start; the
        // auto-running flag is held by the account and is reset apart from them.
        for (const char* key : {"Local_BossWindowEnd", "Local_BossWindowDate", "Local_BossWindowCount"}) {
            Preferences::DeleteKey(key);
        }
        Account().Dia = 100'000;
        Account().bossWindowAutoRunning = false;
        if (!UIBoss::Instance || !Lobby().IsOpen()) OpenLobby(0);
    };
    SweepKills(
        "opening a farm window", prepare,
        [this] {
            player.Tap("Bosses/OpenWindow");
            Settle();
            player.Tap("Yes");
        },
        state);
}

TEST_F(BossLobbyTest, TabsOpenByChapterAndTheBoardShowsItsRanks) {
    Reach(1050101);
    Preferences::SetInt("UIBoss_LastTab_" + Account().UserID, 3);
    OpenLobby(2);
    EXPECT_EQ(Lobby().CurrentDungeonTb->key, 5201);
    player.Tap("Tab4/Lock");
    EXPECT_TRUE(player.Sees("Opens in chapter 6."));

    // Ranks count from 0 and are shown from 1, so 1233 reads as "1,234". Its score is 90,000,000 /
    // 1,234 = 72,933, so that text can't come from the score.
    for (const int rank : {0, 1, 2, 3, 1233}) {
        const auto entry = std::make_shared<RankerInfo>();
        entry->rank = rank;
        entry->score = 90'000'000 / (rank + 1);
        entry->xbase->NickName = rank == 3 ? UiText::STARTING_NICKNAME : Format("Hunter{0}", rank);
        // The entries go into the lobby's own list for this tier before the tier is tapped, so the
        // board has them when it is drawn.
        Lobby().BossChallengeDic[RANKING_TYPE::BOSS_3_2].push_back(entry);
    }
    player.Tap("Tier 2");
    RunSeconds(2);
    Shots("boss-lobby");
    EXPECT_TRUE(player.Sees("1,234"));
    EXPECT_TRUE(player.Sees("Adventurer")) << "a ranker who kept the starting name, in the player's language";
    EXPECT_FALSE(player.Sees(UiText::STARTING_NICKNAME));

    Lobby().OnClickClose();
    Open(UIBoss::Instance);
    // The tier chosen before closing is kept: 5202 comes back, not the 5201 of the first opening.
    EXPECT_EQ(Lobby().CurrentDungeonTb->key, 5202);
}

// Each boss's name reads whole on its tab at the tabs' size, locked or not, both ways up and in both languages.
TEST_F(BossLobbyTest, EveryTabsNameReadsWholeAtItsSize) {
    // English goes first because the switch to Korean is not undone within the loop.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        OpenLobby(2);
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            RunSeconds(0.3);
            const Ref<TabStrip> tabs = Lobby().node->FindDeep("Tabs")->Get<TabStrip>();
            for (int tab = 0; tab < tabs->Count(); ++tab) {
                const Label& name = *tabs->Tab(tab)->label;
                SCOPED_TRACE(Format("{0}x{1} {2}", width, height, name.PlainText()));
                // An empty name would pass both checks below, since it never needs shrinking or
                // cutting.
                EXPECT_FALSE(name.PlainText().empty());
                // A name can be made to fit by shrinking or by cutting. Equal sizes rule out the
                // first, and IsCut the second.
                EXPECT_EQ(name.FinalFontSize(), name.FontSize());
                EXPECT_FALSE(name.IsCut());
            }
        }
        Resize(1280, 720);
        Lobby().OnClickClose();
    }
}

// The toast over the lobby keeps clear of the boss's name, which heads the tiers, as of a title bar.
TEST_F(BossLobbyTest, TheLobbysToastLeavesTheBossesNameInSight) {
    OpenLobby(2);
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        Settle();
        player.Tap("SweepControls/Sweep");
        RunFrames();
        const std::string picture = Concat("boss-lobby-toast-", width, "x", height);
        Shot(picture);
        const Ref<UiElement> toast = UiElement::Of(UISystem::Instance->SysmsgBGObj);
        // A toast that isn't showing would overlap nothing and pass for the wrong reason.
        ASSERT_TRUE(toast->IsVisible()) << picture;
        // The name's words, centred in their box: beside them the toast may pass.
        const Label& name = *Lobby().node->Find("Bosses/Title")->Get<Label>();
        const Rect box = name.WorldBox();
        // Scales the printed size from the label's own units to world units. A label 300 wide
        // whose box is 600 wide gives a factor of 2, so words of 100 x 20 cover 200 x 40.
        const Vec2 printed = name.PrintedSize() * (box.width / name.Width());
        EXPECT_FALSE(toast->WorldBox().Overlaps(Rect::FromCenter(box.Center(), printed))) << picture;
    }
}

TEST_F(BossLobbyTest, ACurrencyInARewardDoesNotEndTheCells) {
    OpenLobby(1);
    const auto& cells = Lobby().node->GetInChildren<BossInfoSlot>()->RewardItemList;
    // The first cell holds a currency and the second a material, so filling went on past the
    // currency.
    EXPECT_NE(cells.at(0)->targetGoods, nullptr);
    EXPECT_NE(cells.at(1)->targetMaterial, nullptr);
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

TEST_F(BossLobbyTest, TheClearedRecordSkipsWhatIsNoNumber) {
    Preferences::SetString("BossClearedKeys", "5001,word,5102");
    // 5001 is already in the record, so nothing is rewritten and even the word stays.
    UIBoss::MarkBossCleared(5001);
    EXPECT_EQ(Preferences::GetString("BossClearedKeys"), "5001,word,5102");
    // A new key causes a rewrite from the numbers that could be read: the word drops out and 5002
    // goes to the end.
    UIBoss::MarkBossCleared(5002);
    EXPECT_EQ(Preferences::GetString("BossClearedKeys"), "5001,5102,5002");
}

// A boss is open to its item's source line exactly when its tab is: both follow the chapter of the best stage, and a
// locked one answers the same in both places. At guide quest 300 in chapter 6 the line to the second boss once said
// the service was still being prepared while its tab stood open.
TEST_F(BossLobbyTest, ASourceLineLeadsToABossExactlyWhenItsTabIsOpen) {
    struct Case {
        int guideQuest;
        int bestStage;
        // Counted from 0, while the content names count from 1: tab 1 is OpenChallengeBoss_2.
        int tab;
        const char* locked;  ///< What both say of a locked tab; none when it opens.
    };
    const Case cases[] = {
        {300, 1060101, 1, nullptr},
        {600, 1060101, 4, nullptr},
        {900, 1030101, 2, "Opens in chapter 5."},
        {212, 1050101, 3, "Opens in chapter 6."},
    };
    // Waits until the toast raised by the tab has gone, so it can't be taken for one raised by the
    // source line.
    const auto toastGone = [] { RunSeconds(3); };
    OpenLobby(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("quest {0}, stage {1}, tab {2}", c.guideQuest, c.bestStage, c.tab));
        Account().isFinishGuideMission = false;
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{c.guideQuest, 0, 0})};
        Reach(c.bestStage);
        // The guide quest already allows the boss in each case, so a tab that stays locked is
        // locked by its chapter.
        ASSERT_TRUE(LockContentManager::IsContentOpen(Format("OpenChallengeBoss_{0}", c.tab + 1)));

        Open(UIBoss::Instance);
        Lobby().SetTopBtnActive(c.tab);
        const bool byTab = Lobby().currentActiveTabNum == c.tab;
        const bool tabSays = c.locked && player.Sees(c.locked);
        UiManager::Instance->CloseAllPopup();
        toastGone();

        // Forgets the tab chosen above. The cases use tabs 1 to 4, so landing on the right one
        // must be the router's doing.
        Preferences::SetInt("UIBoss_LastTab_" + Account().UserID, 0);
        ItemSourceRouter::Go({.kind = ItemSourceIndex::Kind::ChallengeBoss, .key = c.tab});
        RunSeconds(0.5);
        ASSERT_TRUE(Lobby().IsOpen()) << "the window opens, as it does from its button";
        const bool byLine = Lobby().currentActiveTabNum == c.tab;
        const bool lineSays = c.locked && player.Sees(c.locked);
        UiManager::Instance->CloseAllPopup();
        toastGone();

        EXPECT_EQ(byTab, c.locked == nullptr);
        EXPECT_EQ(byLine, byTab);
        EXPECT_EQ(lineSays, tabSays);
        // Without this, silence in both places would count as agreement.
        if (c.locked) EXPECT_TRUE(tabSays);
    }
}

}  // namespace
}  // namespace vorlane
