/*
 * Drives the market popup and its roulette, dice and bingo games through openings, tab clicks and
 * plays, then checks the result in the account, in the widgets and after a simulated kill. The
 * events, rewards and price documents go into static entry points, so a test may deliver new ones
 * before or after the popup opens. Plays start from OpenTab, because the widgets exist only once
 * the market has been opened. A play settles its outcome in the account at the click, and time
 * moved by player.Run only plays out the animation, so many checks compare the account at once
 * with the widgets later.
 */
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "game/modes/market/UIBingoGame.h"
#include "game/modes/market/UIDiceGame.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIRoultteGame.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

// Takes the parsed value outright, so the text must be well-formed JSON. A bare string such as
// "yes" in quotes counts as a whole document too.
Json Parse(std::string_view text) {
    return Json::Parse(text).value();
}

/// The market with its documents delivered: open, every game in its window, priced at the defaults.
class MarketTest : public UiTest {
protected:
    // With 100000 coins and default prices of 1000 and 5000, a refused play is not refused for
    // want of money, and the tests can name exact balances, such as 95000 after one play of five.
    void SetUp() override {
        Deliver();
        Account().DungeonCoin = 100000;
    }

    // The state set here is static, so delivering it anew for each test replaces what an earlier
    // one left behind. A second call inside a test also resets the switch and the prices, not just
    // the documents passed in. The default events leave out the puzzle, whose tab therefore stays
    // locked.
    static void Deliver(
        std::string_view events = R"({"roulette": {"round": 1}, "dice": {"round": 1}, "bingo": {"round": 1}})",
        std::string_view rewards = "{}") {
        UIShop::ApplySwitch(false);
        UIShop::ApplyEvents(Parse(events));
        // An empty document brings the default prices back, undoing any price that another test
        // delivered.
        HellGameCost::OnChanged(Json());
        HellMarketRewards::OnChanged(Parse(rewards));
    }

    // The popup must be open before SideTabList is touched, as its tabs are made at the first
    // opening. A locked tab refuses the click and leaves the earlier game showing, so callers
    // check the panel themselves. The ASSERT leaves only this helper when it fails; the calling
    // test goes on.
    void OpenTab(int tab) {
        Settle();
        Ui().OpenPopup(UIShop::Instance);
        ASSERT_TRUE(UIShop::Instance->IsOpen());
        Settle();
        UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[tab]);
        player.Run(0.1f);
    }

    // Also serves to cut a spin short: closing the market ends a turning wheel and lifts its hold
    // on the tabs.
    void CloseMarket() {
        if (UIShop::Instance->rewardPanel->IsOpen()) UIShop::Instance->rewardPanel->ManagerClosePopup();
        UIShop::Instance->ManagerClosePopup();
        Settle();
    }

    // These follow the pointers unchecked, so call them only after an OpenTab.
    static UIRoultteGame& Roulette() { return *UIShop::Instance->rouletteGame; }
    static UIDiceGame& Dice() { return *UIShop::Instance->diceGame; }
    static UIBingoGame& Bingo() { return *UIShop::Instance->bingoGame; }
};

TEST_F(MarketTest, OnAScreenAsSquatAs3To4TheRouletteDrawsInItsWheelAndLaysItsPaneInTwoColumns) {
    // Finds the pane afresh at each call, so it reads the size that holds after the latest layout.
    const auto size = [](std::string_view pane) { return UiElement::Of(UIShop::Instance->node->Find(pane))->Size(); };
    // Resizes first and opens afterwards, so the panes are laid out for the new screen as the
    // market opens. The last check of this test resizes an open market instead.
    const auto reopen = [&](int width, int height, int tab) {
        Resize(width, height);
        if (UIShop::Instance->IsOpen()) CloseMarket();
        OpenTab(tab);
    };
    reopen(720, 1280, 0);
    // The upright 9:16 sizes are the yardstick for all that follows: smaller at 3:4, equal again
    // wherever the design should return.
    const Vec2 board = size("Back"), info = size("Info");
    // English must come first, because nothing switches the language back: the checks after this
    // loop run in Korean.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        reopen(768, 1024, 0);
        const std::string where = korean ? " in Korean" : "";
        EXPECT_LT(size("Back").y, board.y) << where;
        EXPECT_LT(size("Info").y, info.y) << where;
        bool spins = false, box = false;
        // Looks at everything on the screen, then keeps only what lies under the market, so other
        // parts of the UI cannot fail the test.
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const std::string path = sight.node->Path();
            if (path.find("UIShop/") == std::string::npos) continue;
            EXPECT_FALSE(sight.outOfReach) << path << where;
            EXPECT_FALSE(sight.cut) << path << where;
            // The wheel's counts are drawn at their design size; the pane's texts read at the theme's least.
            if (path.find("/Info/") != std::string::npos && sight.font && !sight.text.empty()) {
                // The hundredth allows for rounding when a font size of 16 has been scaled.
                EXPECT_GE(*sight.font, 16 - 0.01f) << path << where;
            }
            // Gathered over all sights, since the two buttons turn up in separate turns of the
            // loop. Without them an empty screen would pass the checks above.
            spins |= sight.isButton && path.ends_with("FiveOpenBtn");
            box |= sight.isButton && path.ends_with("BoxTouch");
        }
        EXPECT_TRUE(spins && box) << "the spins and the box are whole on the screen as the market opens" << where;
        Shot(korean ? "market_roulette_3to4_ko" : "market_roulette_3to4");
    }
    // Another game's tab takes the panes' upright design back, and the roulette's again takes its own.
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[1]);
    player.Run(0.1f);
    EXPECT_EQ(size("Back"), board);
    EXPECT_EQ(size("Info"), info);
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[0]);
    player.Run(0.1f);
    EXPECT_LT(size("Info").y, info.y);
    // Taller upright, and lying, the roulette keeps its design.
    reopen(720, 1280, 0);
    EXPECT_EQ(size("Back"), board);
    EXPECT_EQ(size("Info"), info);
    reopen(768, 1024, 0);
    Resize(1280, 720);
    player.Run(0.1f);
    // Resized while open, with no reopening: on the lying screen the pane's height becomes 616
    // while its width stays that of the upright design.
    EXPECT_EQ(size("Info").y, 616);
    EXPECT_EQ(size("Info").x, info.x);
}

TEST_F(MarketTest, AMarketSwitchedOffIsRefusedBeforeItIsListedAndOpensOnceSwitchedOn) {
    // The switch turns the market off, so a "yes" closes it.
    UIShop::ApplySwitch(Parse(R"("yes")"));
    Settle();
    Ui().OpenPopup(UIShop::Instance);
    EXPECT_FALSE(UIShop::Instance->IsOpen()) << "a refused market must not be listed as open";
    EXPECT_TRUE(Ui().PopupList.empty());

    // Capitals and a trailing blank do not matter: "No " is read as no, and the market is enabled.
    UIShop::ApplySwitch(Parse(R"("No ")"));
    EXPECT_FALSE(UIShop::HellMarketDisabled);
    OpenTab(0);
    EXPECT_TRUE(UIShop::Instance->gamePanels[0]->ActiveSelf());
    CloseMarket();

    // No tab open: refused alike.
    UIShop::ApplyEvents(Parse(R"({"roulette": {"tab": "off"}, "dice": {"tab": "0"}, "bingo": {"tab": "false"},
                                  "exchange": {"minVersion": "999"}})"));
    // Here the market's own switch is on. Roulette, dice and bingo are turned off by three
    // spellings, the exchange by a minimum version far above the running one, and the puzzle is
    // locked for want of an entry.
    Ui().OpenPopup(UIShop::Instance);
    EXPECT_FALSE(UIShop::Instance->IsOpen());
}

TEST_F(MarketTest, TabsFollowTheirWindowsSwitchesAndVersionsAndWaitWhileAResultShows) {
    // Pins the running version, on which every minVersion result below depends.
    Application::SetVersionForTest("1.9.5");
    const std::int64_t now = UIShop::HellEventNowMs();
    // The roulette's 90,061,000 ms are 86,400,000 for a day, 3,600,000 for an hour, 60,000 for a
    // minute and 1,000 for a second, hence "1d 01:01:01". The dice's window ended a millisecond
    // ago, yet "ON" keeps its tab open with no time left to tell.
    UIShop::ApplyEvents(Parse(Format(R"({{"roulette": {{"start": {0}, "end": {1}}}, "dice": {{"end": {2}, "tab": "ON"}},
        "puzzle": {{"tab": "true"}}, "bingo": {{"minVersion": "1.10"}}}})",
                                     now, now + 90'061'000, now - 1)));
    EXPECT_FALSE(UIShop::IsTabOff(0));
    EXPECT_EQ(UIShop::HellEventRemainText("roulette").value(), "Time left: 1d 01:01:01");
    EXPECT_FALSE(UIShop::IsTabOff(1)) << "forced on past its window";
    EXPECT_EQ(UIShop::HellEventRemainText("dice").value(), "");
    EXPECT_FALSE(UIShop::IsTabOff(2));
    EXPECT_TRUE(UIShop::IsTabOff(3)) << "1.10 is above 1.9.5";
    // Parts are compared as numbers: 9 is below 10, though as text "9" would sort after "10".
    EXPECT_EQ(UIShop::CompareVersion("1.9.5", "1.10"), -1);
    // A missing part counts as zero.
    EXPECT_EQ(UIShop::CompareVersion("1.9.0", "1.9"), 0);
    // Each minimum is held against 1.9.5. An equal version is enough, blanks around the parts are
    // ignored, a part that is no number does not lock the tab here, and an empty minimum sets no
    // limit.
    const std::pair<const char*, bool> gates[] = {
        {"1.9", true},   {"1.9.5", true},       {"1.9.5.0", true}, {"1.9.6", false}, {"1.9.10", false},
        {"1.9.x", true}, {" 1 . 9 . 5 ", true}, {"2", false},      {"", true},
    };
    for (const auto& [minVersion, open] : gates) {
        UIShop::ApplyEvents(Parse(Format(R"({{"bingo": {{"minVersion": "{0}"}}}})", minVersion)));
        EXPECT_EQ(UIShop::IsTabOff(3), !open) << "at 1.9.5, from " << minVersion;
    }
    // The loop's last document spoke only of bingo, so the windows are delivered again before the
    // market opens.
    UIShop::ApplyEvents(Parse(Format(R"({{"roulette": {{"start": {0}, "end": {1}}}, "dice": {{"end": {2}, "tab": "ON"}},
        "puzzle": {{"tab": "true"}}, "bingo": {{"minVersion": "1.10"}}}})",
                                     now, now + 90'061'000, now - 1)));

    OpenTab(0);
    UIShop::SetHellBusy("roulette", true);
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[1]);
    EXPECT_TRUE(UIShop::Instance->gamePanels[0]->ActiveSelf()) << "no switch while a result shows";
    // Nothing clears the busy mark here; running past BUSY_SECONDS is what frees the tabs. Without
    // that limit, a result that failed to report its end would hold them for good.
    player.Run(UIShop::BUSY_SECONDS + 1);
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[1]);
    EXPECT_TRUE(UIShop::Instance->gamePanels[1]->ActiveSelf()) << "a result that never ends stops holding the tabs";
}

TEST_F(MarketTest, ThePuzzleTabStaysLockedUntilTheEventsLiftItAndThenSaysItIsNotAvailableYet) {
    const auto lock = [] { return UIShop::Instance->tabRow->Find("PuzzleTab")->Find("Lock"); };
    OpenTab(2);
    EXPECT_TRUE(lock()->ActiveSelf());
    EXPECT_FALSE(UIShop::Instance->gamePanels[2]->ActiveSelf()) << "a locked tab is refused";
    EXPECT_TRUE(UIShop::Instance->gamePanels[0]->ActiveSelf());
    // Locks are drawn when the market opens, so it is closed before the new events come and opened
    // again after them.
    CloseMarket();

    Deliver(R"({"roulette": {"round": 1}, "puzzle": {"tab": "on"}})");
    OpenTab(2);
    EXPECT_FALSE(lock()->ActiveSelf());
    ASSERT_TRUE(UIShop::Instance->gamePanels[2]->ActiveSelf());
    const Ref<Label> note = UIShop::Instance->gamePanels[2]->Find("Preparing")->Get<Label>();
    EXPECT_TRUE(note->node->ActiveInHierarchy());
    EXPECT_EQ(note->Text(), "This is not available yet.");
    EXPECT_TRUE(UIShop::Instance->gameInfos[2]->ActiveSelf());
    EXPECT_EQ(UIShop::Instance->gameInfos[2]->Find("TitleText")->Get<Label>()->Text(), "Puzzle");
}

TEST_F(MarketTest, ALiveChangeRedrawsTheOpenPopupAndPricesTheNextPlay) {
    OpenTab(0);
    const auto label = [](std::string_view button) {
        return Roulette().info->FindDeep(std::string(button))->FindDeep("CoinIcon")->Find("Label")->Get<Label>();
    };
    const Ref<Label> countdown = Roulette().info->FindDeep("ResetTimeInfo")->Get<Label>();
    // Slots are numbered from 1 in the documents and from 0 in the list, so index 1 is slot "2",
    // changed below.
    const Ref<RouletteItem> cell = Roulette().roulettePieceObjList[1];
    EXPECT_EQ(label("OneOpenBtn")->Text(), "x1,000");
    EXPECT_EQ(countdown->Text(), "");

    // The rewards and the countdown follow the documents while the popup stays open.
    HellMarketRewards::OnChanged(Parse(R"({"roulette": {"slots": {"2": {"item": 2, "qty": 777}}}})"));
    EXPECT_EQ(cell->rewardCount, 777);
    const std::int64_t now = UIShop::HellEventNowMs();
    UIShop::ApplyEvents(Parse(Format(R"({{"roulette": {{"round": 1, "end": {0}}}, "dice": {{"round": 1, "tab": "off"}},
                                        "bingo": {{"round": 1}}}})",
                                     now + 7'200'500)));
    player.Run(1.1f);
    EXPECT_EQ(countdown->Text(), "Time left: 01:59:59");

    // A new price is what the next play costs; the button shows it once the play has been paid.
    HellGameCost::OnChanged(Parse(R"({"roulette": {"cost1": 300, "cost5": 1200}})"));
    EXPECT_EQ(label("OneOpenBtn")->Text(), "x1,000") << "labels follow at the next showing";
    const auto coins = Account().DungeonCoin;
    // The charge is read from the price document at the click, so 300 is paid although the button
    // still said 1,000. Paying redraws both buttons, which is why the five-spin label is checked
    // after a single spin.
    Roulette().OnClickOne();
    EXPECT_EQ(Account().DungeonCoin, coins - 300);
    EXPECT_EQ(label("FiveOpenBtn")->Text(), "x1,200");
    // Long enough for the wheel to stop, after which its result may stand open over the market.
    player.Run(6);
    if (UIShop::Instance->rewardPanel->IsOpen()) UIShop::Instance->rewardPanel->ManagerClosePopup();

    // The dice tab, switched off meanwhile, shows its lock at the next opening.
    const auto diceLock = [] { return UIShop::Instance->SideTabList[1]->Parent()->Find("Lock"); };
    EXPECT_FALSE(diceLock() && diceLock()->ActiveSelf()) << "locks are drawn at an opening";
    CloseMarket();
    OpenTab(0);
    ASSERT_TRUE(diceLock());
    EXPECT_TRUE(diceLock()->ActiveSelf());
}

TEST_F(MarketTest, APlayOutsideItsWindowIsRefusedAndPaysNothing) {
    const std::int64_t now = UIShop::HellEventNowMs();
    // A window that opened two seconds ago and closed one second ago, so only its end can refuse
    // the play.
    const std::string window = Format(R"({{"start": {0}, "end": {1}}})", now - 2000, now - 1000);
    // Opened while the windows still run, so that the plays themselves are refused and not the
    // tabs.
    OpenTab(0);
    UIShop::ApplyEvents(
        Parse(R"({"roulette": )" + window + R"(, "dice": )" + window + R"(, "bingo": )" + window + "}"));
    const auto before = Account().DungeonCoin;
    Roulette().OnClickFive();
    Dice().OnColickFiveDice();
    Bingo().OnClickFiveOpenBingoSlot();
    EXPECT_EQ(Account().DungeonCoin, before);
    EXPECT_FALSE(Roulette().isSpinning);
    EXPECT_TRUE(Account().openBingoIndex.empty());
    EXPECT_NE(UISystem::Instance->MsgTxt->Text().find("This event is not currently running."), std::string::npos);
}

TEST_F(MarketTest, ASpinPaysAtOnceAndLeavingMidSpinPaysNothingTwice) {
    // Every draw lands on the costume box.
    Deliver(R"({"roulette": {"round": 1}})",
            R"({"roulette": {"slots": {"1": {"rate": 1}, "2": {"rate": 0}, "3": {"rate": 0}, "4": {"rate": 0},
                "5": {"rate": 0}, "6": {"rate": 0}, "7": {"rate": 0}, "8": {"rate": 0}, "9": {"rate": 0},
                "10": {"rate": 0}, "11": {"rate": 0}, "12": {"rate": 0}}}})");
    // With rate 1 on the first slot and 0 on the other eleven, the draw is certain, and each of
    // the five spins adds one to the costume box count.
    OpenTab(0);
    Roulette().OnClickFive();
    ASSERT_TRUE(Roulette().isSpinning);
    EXPECT_EQ(Account().DungeonCoin, 95000);
    EXPECT_EQ(Account().SpinRouletteCount, 5) << "granted with the payment, before the wheel stops";
    EXPECT_EQ(Roulette().selectedIndex, 0);
    // No time runs between the click and the kill, so what the reloaded account holds must have
    // been stored by the click itself.
    KillAndReload();
    EXPECT_EQ(Account().SpinRouletteCount, 5) << "a kill mid-spin keeps what was paid for";
    EXPECT_EQ(Account().rouletteTotalWins, 5);
}

TEST_F(MarketTest, TheBoxsCountTellsTheDrawOnlyOnceTheWheelStops) {
    // Every draw lands on the costume box.
    Deliver(R"({"roulette": {"round": 1}})",
            R"({"roulette": {"slots": {"1": {"rate": 1}, "2": {"rate": 0}, "3": {"rate": 0}, "4": {"rate": 0},
                "5": {"rate": 0}, "6": {"rate": 0}, "7": {"rate": 0}, "8": {"rate": 0}, "9": {"rate": 0},
                "10": {"rate": 0}, "11": {"rate": 0}, "12": {"rate": 0}}}})");
    OpenTab(0);
    Roulette().OnClickFive();
    player.Run(0.5f);
    ASSERT_TRUE(Roulette().isSpinning);
    EXPECT_EQ(Account().SpinRouletteCount, 5);
    // The account already holds 5, but the label keeps the count from before the spin. Redrawing
    // it from the account too early would give the result away while the wheel turns.
    EXPECT_EQ(Roulette().NeedGetCoustumeBoxCountTxt->Text(), "Progress: 0/5") << "the wheel still turns";
    EXPECT_EQ(Roulette().costumeBoxBtnLabel->Text(), "View Costume");
    player.Run(6);
    ASSERT_FALSE(Roulette().isSpinning);
    EXPECT_EQ(Roulette().NeedGetCoustumeBoxCountTxt->Text(), "Progress: 5/5");
    EXPECT_EQ(Roulette().costumeBoxBtnLabel->Text(), "Claim Costume");
}

TEST_F(MarketTest, HidingTheWheelMidSpinAndComingBackDoesNotPayAgain) {
    OpenTab(0);
    Roulette().OnClickOne();
    ASSERT_TRUE(Roulette().isSpinning);
    // Read after the click, so the prize is already included; any later change would be a second
    // payment.
    const auto diamondsAfter = Account().Dia;
    const auto goldAfter = Account().Gold;
    const int boxes = Account().SpinRouletteCount;
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[1]);
    EXPECT_TRUE(UIShop::Instance->gamePanels[0]->ActiveSelf()) << "the tabs wait for the wheel";
    CloseMarket();
    EXPECT_FALSE(Roulette().isSpinning);
    EXPECT_FALSE(UIShop::IsHellBusy());
    OpenTab(0);
    // As long as a whole spin takes, so that a timer left over from the hidden wheel would have
    // fired by now.
    player.Run(6);
    EXPECT_FALSE(UIShop::Instance->rewardPanel->IsOpen()) << "a spin cut short shows no result";
    EXPECT_EQ(Account().Dia, diamondsAfter);
    EXPECT_EQ(Account().Gold, goldAfter);
    EXPECT_EQ(Account().SpinRouletteCount, boxes);
}

TEST_F(MarketTest, ABoxNeedOrALapGoalBelowOneNeverPaysWithoutEnd) {
    for (const char* need : {"0", "-4"}) {
        // The roulette's need is sent as a quoted string and the dice's as a plain number, so both
        // forms are tried. Values below one fall back to the defaults of 5 and 3.
        UIShop::ApplyEvents(Parse(Format(R"({{"roulette": {{"boxNeed": "{0}"}}, "dice": {{"lapNeed": {0}}}}})", need)));
        EXPECT_EQ(UIRoultteGame::CostumeBoxNeed(), 5) << need;
        EXPECT_EQ(UIDiceGame::LapGoalValue(), 3) << need;
    }
    OpenTab(0);
    const auto diamonds = Account().Dia;
    // Nothing has been won yet. A need of 0 would be met by a count of 0 and would never use it
    // up, so every click would pay.
    Roulette().OnClickOpenCostumeBox();
    Roulette().OnClickOpenCostumeBox();
    EXPECT_EQ(Account().Dia, diamonds);
    EXPECT_EQ(Account().rouletteBoxClaimed, 0);
    Dice().OnClickLapReward();
    EXPECT_EQ(Account().diceGameLapCount, 0);
    EXPECT_EQ(Account().Dia, diamonds);
}

TEST_F(MarketTest, BoxClaimsGiveTheCostumesInTurnThenTheCompensation) {
    // The costumes are listed out of numerical order, so the loop below also proves that the
    // document's order is followed.
    Deliver(R"({"roulette": {"round": 1}})", R"({"roulette": {"box": {"seq": [810316, 810314, 810315]}}})");
    OpenTab(0);
    // Enough for three claims at the default need of 5, leaving exactly 0.
    Account().SpinRouletteCount = 15;
    for (const int costume : {810316, 810314, 810315}) {
        Roulette().OnClickOpenCostumeBox();
        EXPECT_TRUE(HellMarketRewards::OwnsCostume(costume)) << costume;
        UIShop::Instance->rewardPanel->ManagerClosePopup();
        Settle();
    }
    EXPECT_EQ(Account().SpinRouletteCount, 0);
    const auto diamonds = Account().Dia;
    // The sequence is used up by now, so a fourth full box pays 200000 diamonds and still spends
    // its 5.
    Account().SpinRouletteCount = 5;
    Roulette().OnClickOpenCostumeBox();
    EXPECT_EQ(Account().Dia, diamonds + 200000);
    EXPECT_EQ(Account().SpinRouletteCount, 0);
}

TEST_F(MarketTest, ARoundThatBeginsWhileThePlayerIsInTheGameIsTakenUpAtTheNextShowing) {
    OpenTab(0);
    Account().SpinRouletteCount = 3;
    Account().rouletteBoxClaimed = 1;
    UIShop::ApplyEvents(Parse(R"({"roulette": {"round": 2}})"));
    // The new round is taken up when the wheel is shown, so leaving its tab and coming back is
    // what resets the count and the claims.
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[1]);
    UIShop::Instance->OnclickSideTab(UIShop::Instance->SideTabList[0]);
    EXPECT_EQ(Account().rouletteRound, 2);
    EXPECT_EQ(Account().SpinRouletteCount, 0);
    EXPECT_EQ(Account().rouletteBoxClaimed, 0);
    EXPECT_EQ(Roulette().NeedGetCoustumeBoxCountTxt->Text(), "Progress: 0/5");
}

TEST_F(MarketTest, AThrowIsDecidedInItsFrameAndQuittingTheAnimationLosesNothing) {
    OpenTab(1);
    Dice().OnColickFiveDice();
    ASSERT_TRUE(Dice().isOpen);
    // Read before any frame has run, so these are the throw's final position and laps and not a
    // stage of the animation.
    const int position = Account().diceGameCurrentPostionIndex;
    const int laps = Account().diceGameLapCount;
    EXPECT_EQ(Account().DungeonCoin, 95000);
    EXPECT_EQ(Account().diceTotalLaps, laps);
    KillAndReload();
    EXPECT_EQ(Account().diceGameCurrentPostionIndex, position);
    EXPECT_EQ(Account().diceGameLapCount, laps);

    bool lap = false;
    // On a ring of 20 places, 18 + 2 comes to 20 and wraps to 0 with a lap; 18 + 1 stops at 19; 18
    // + 6 comes to 24 and wraps to 4. The middle call also shows that lap is set back to false and
    // not merely left alone.
    EXPECT_EQ(UIDiceGame::Land(18, 2, 20, lap), 0);
    EXPECT_TRUE(lap);
    EXPECT_EQ(UIDiceGame::Land(18, 1, 20, lap), 19);
    EXPECT_FALSE(lap);
    EXPECT_EQ(UIDiceGame::Land(18, 6, 20, lap), 4);
    EXPECT_TRUE(lap);
}

TEST_F(MarketTest, AKillAtAnyMomentKeepsAThrowOrALapClaimWithWhatItCostAndPaid) {
    OpenTab(1);
    // Holds both what a play costs and what it can pay, so a kill that kept one without the other
    // shows as a difference.
    const auto state = [] {
        const AccountManager& account = Account();
        return std::vector<std::int64_t>{account.DungeonCoin, account.Dia, static_cast<std::int64_t>(account.Gold),
                                         account.diceGameCurrentPostionIndex, account.diceGameLapCount};
    };
    // Restores whatever a throw or a claim uses up, so either can be repeated: coins for the throw
    // and three laps, the default goal, for the claim. A throw sets isOpen, and one broken off may
    // leave it set, so it is cleared by hand.
    const auto ready = [] {
        Account().DungeonCoin = 100000;
        Account().diceGameLapCount = 3;
        if (UIShop::Instance->rewardPanel->IsOpen()) UIShop::Instance->rewardPanel->ManagerClosePopup();
        Dice().isOpen = false;
        Dice().OnClickCloseCard();
    };
    SweepKills("a throw of five dice", ready, [] { Dice().OnColickFiveDice(); }, state);
    SweepKills("a lap's claim", ready, [] { Dice().OnClickLapReward(); }, state);
}

// The wheel and the bingo board pay as the dice do: a kill keeps a play with all that it cost and paid, or none of it.
TEST_F(MarketTest, AKillAtAnyMomentKeepsASpinABoxOrABingoClaimWithWhatItCostAndPaid) {
    const auto state = [] {
        const AccountManager& account = Account();
        // Summed over all stacks, as prizes may be paid in materials; a bingo line, for one, pays
        // books.
        std::int64_t materials = 0;
        for (const auto& stack : account.MaterialList) materials += stack->Count;
        return std::vector<std::int64_t>{account.DungeonCoin,
                                         account.Dia,
                                         static_cast<std::int64_t>(account.Gold),
                                         materials,
                                         account.SpinRouletteCount,
                                         account.rouletteTotalWins,
                                         account.rouletteBoxClaimed,
                                         account.completeBingoCount,
                                         account.WLineRewardList.at(2)};
    };
    OpenTab(0);
    const auto still = [this] {
        Account().DungeonCoin = 100000;
        if (UIShop::Instance->rewardPanel->IsOpen()) UIShop::Instance->rewardPanel->ManagerClosePopup();
        // Closing the market is the way to stop a turning wheel; otherwise the next spin would
        // meet the last one still running.
        if (Roulette().isSpinning) {
            CloseMarket();
            OpenTab(0);
        }
    };
    SweepKills("a spin", still, [] { Roulette().OnClickOne(); }, state);
    SweepKills(
        "a costume box",
        [&] {
            still();
            Account().SpinRouletteCount = UIRoultteGame::CostumeBoxNeed();
        },
        [] { Roulette().OnClickOpenCostumeBox(); }, state);

    CloseMarket();
    OpenTab(3);
    const auto lineDone = [] {
        if (UIShop::Instance->rewardPanel->IsOpen()) UIShop::Instance->rewardPanel->ManagerClosePopup();
        // With six cells to a row, cell / 6 is the row and cell % 6 the column: 12 to 17 are the
        // whole of row 2.
        for (const int cell : {12, 13, 14, 15, 16, 17}) Bingo().bingoSlotDic[cell / 6][cell % 6]->SetIsCheck(true);
        Account().WLineRewardList.at(2) = 0;
        // The claim is marked both in the account and on the reward's widget, so both are cleared
        // to make the line claimable again.
        Bingo().bingoWidthLineReward[2]->SetIsGet(false);
    };
    SweepKills("a bingo line", lineDone, [] { Bingo().bingoWidthLineReward[2]->OnClickBingoCompleteReward(); }, state);
    SweepKills(
        "a bingo goal",
        [&] {
            lineDone();
            // Set after lineDone, since checking the cells can itself raise the count. Five is one
            // above the first goal's 4.
            Account().completeBingoCount = 5;
        },
        [] { Bingo().completeBingoCountRewardSlots[0]->OnClickReward(); }, state);
}

TEST_F(MarketTest, ALapClaimSpendsItsGoalAndTheRestStays) {
    OpenTab(1);
    Account().diceGameLapCount = 7;
    const auto diamonds = Account().Dia;
    Dice().OnClickLapReward();
    // Seven laps pay twice at 3 each, 7 to 4 to 1, and the third claim finds too few.
    EXPECT_EQ(Account().diceGameLapCount, 4);
    EXPECT_EQ(Account().Dia, diamonds + 2000);
    UIShop::Instance->rewardPanel->ManagerClosePopup();
    Dice().OnClickLapReward();
    EXPECT_EQ(Account().diceGameLapCount, 1);
    Dice().OnClickLapReward();
    EXPECT_EQ(Account().diceGameLapCount, 1);
}

// The market makes its widgets when first opened; until then the account tells what its red dots would show, and the
// automated mode's readiness asks it.
TEST_F(MarketTest, AClosedMarketTellsTheRewardsThatWaitFromTheAccountWithoutMakingItsWidgets) {
    Settle();
    // Nothing above may open the market, or the checks below would no longer show that the account
    // alone gives the answer.
    ASSERT_FALSE(UIShop::Instance->IsBuilt());
    for (const int tab : {0, 1, 2, 3, 4}) EXPECT_FALSE(UIShop::RewardWaiting(tab)) << tab;
    EXPECT_FALSE(AiDailyMode::MarketPending());

    Account().SpinRouletteCount = UIRoultteGame::CostumeBoxNeed();
    EXPECT_TRUE(UIShop::RewardWaiting(0));
    EXPECT_TRUE(AiDailyMode::MarketPending());
    Account().SpinRouletteCount = 0;
    Account().diceGameLapCount = UIDiceGame::LapGoalValue();
    EXPECT_TRUE(UIShop::RewardWaiting(1));
    Account().diceGameLapCount = 0;
    Account().completeBingoCount = UIBingoGame::GoalLines(1);
    EXPECT_TRUE(UIShop::RewardWaiting(3)) << "enough lines for the first goal";
    Account().completeBingoCount = UIBingoGame::GoalLines(1) - 1;
    EXPECT_FALSE(UIShop::RewardWaiting(3));

    struct Line {
        std::vector<int> cells;
        // A pointer to the account's member, so one loop can serve the row, column and diagonal
        // lists; number is the line's place in that list.
        std::vector<int> AccountManager::* claims;
        int number;
    };
    // Steps of 1 make a row, of 6 a column, of 5 the diagonal from the top right and of 7 the one
    // from the top left. The goal count was left one short above, so only these lines can make the
    // tab wait.
    const Line lines[] = {{{12, 13, 14, 15, 16, 17}, &AccountManager::WLineRewardList, 2},
                          {{3, 9, 15, 21, 27, 33}, &AccountManager::HLineRewardList, 3},
                          {{5, 10, 15, 20, 25, 30}, &AccountManager::DLineRewardList, 0},
                          {{0, 7, 14, 21, 28, 35}, &AccountManager::DLineRewardList, 1}};
    for (const Line& line : lines) {
        Account().openBingoIndex = line.cells;
        EXPECT_TRUE(UIShop::RewardWaiting(3)) << line.cells.front();
        (Account().*line.claims).assign(6, 0);
        (Account().*line.claims)[static_cast<std::size_t>(line.number)] = 1;
        EXPECT_FALSE(UIShop::RewardWaiting(3)) << "claimed on this board: " << line.cells.front();
        (Account().*line.claims).clear();
        // The claims have just been emptied, and an empty list counts as unclaimed, so the missing
        // cell alone explains the refusal.
        Account().openBingoIndex.pop_back();
        EXPECT_FALSE(UIShop::RewardWaiting(3)) << "a cell short: " << line.cells.front();
    }
    EXPECT_FALSE(UIShop::Instance->IsBuilt()) << "nothing of that made the market's widgets";

    // Opened, the board shows the dot that the account told of.
    Account().openBingoIndex = lines[0].cells;
    OpenTab(3);
    ASSERT_TRUE(UIShop::Instance->IsBuilt());
    EXPECT_TRUE(UIShop::RewardWaiting(3));
    EXPECT_TRUE(AiDailyMode::Dot(Bingo().bingoWidthLineReward[2]->notiImage));
    // Row 1 has no open cells, which shows that the dot belongs to the finished line and not to
    // the whole board.
    EXPECT_FALSE(AiDailyMode::Dot(Bingo().bingoWidthLineReward[1]->notiImage));
}

TEST_F(MarketTest, BingoLinesPayOnceABoardGoalsRepeatAndARestartDoesNotCountAgain) {
    OpenTab(3);
    UIBingoGame& bingo = Bingo();
    // Row 2 and column 3 meet at cell 15: its opening completes two lines at once.
    for (const int cell : {12, 13, 14, 16, 17, 3, 9, 21, 27, 33})
        bingo.bingoSlotDic[cell / 6][cell % 6]->SetIsCheck(true);
    EXPECT_EQ(Account().completeBingoCount, 0);
    bingo.bingoSlotDic[2][3]->SetIsCheck(true);
    EXPECT_EQ(Account().completeBingoCount, 2);
    EXPECT_EQ(Account().bingoTotalLines, 2);

    // The main diagonal alone; cell 35 never touches the other.
    for (const int cell : {0, 7, 14, 21, 28, 35}) bingo.bingoSlotDic[cell / 6][cell % 6]->SetIsCheck(true);
    // Cells 14 and 21 were already open through row 2 and column 3. Checking them again counts
    // nothing, so the total rises only from 2 to 3.
    EXPECT_TRUE(bingo.bingoDiagonalLine[1]->ActiveSelf());
    EXPECT_FALSE(bingo.bingoDiagonalLine[0]->ActiveSelf());
    EXPECT_EQ(Account().completeBingoCount, 3);

    const auto books = [] {
        int count = 0;
        for (const auto& stack : Account().MaterialList) count += stack->MaterialKey == 2030 ? stack->Count : 0;
        return count;
    };
    const int before = books();
    BingoRewardSlot& row = *bingo.bingoWidthLineReward[2];
    row.OnClickBingoCompleteReward();
    row.OnClickBingoCompleteReward();
    EXPECT_EQ(Account().WLineRewardList[2], 1);
    EXPECT_EQ(books(), before + 25) << "a line pays once";
    bingo.bingoWidthLineReward[0]->OnClickBingoCompleteReward();
    EXPECT_EQ(Account().WLineRewardList[0], 0) << "an incomplete line pays nothing";

    // The saved board reopens with its markers and without counting its lines again.
    const int lines = Account().completeBingoCount;
    // The cells were checked on the widgets directly and not through a paid opening, so the market
    // is saved explicitly before the kill.
    Store().SaveHellMarket();
    KillAndReload();
    EXPECT_EQ(Account().completeBingoCount, lines);
    // The widgets outlive the reload in this test, so the board is blanked by hand and row 2
    // filled again the way a restore does it.
    for (const auto& [r, cells] : bingo.bingoSlotDic) {
        for (const auto& cell : cells) cell->SetIsCheck(false);
    }
    for (const auto& marker : bingo.bingoWidthLine) marker->SetActive(false);
    // While this is set, a completed line shows its marker but is not added to the count. It must
    // be cleared afterwards, or lines finished in play would not count either.
    bingo.restoringFromSave = true;
    for (const int cell : {12, 13, 14, 15, 16, 17}) bingo.bingoSlotDic[cell / 6][cell % 6]->SetIsCheck(true);
    bingo.restoringFromSave = false;
    EXPECT_TRUE(bingo.bingoWidthLine[2]->ActiveSelf());
    EXPECT_EQ(Account().completeBingoCount, lines);

    Account().completeBingoCount = 5;
    CompleteBingoCountRewardSlot& goal = *bingo.completeBingoCountRewardSlots[0];
    ASSERT_EQ(goal.achiveCount, 4);
    goal.OnClickReward();
    // The claim spends the goal's 4 out of 5 and keeps the rest, so the same goal can be reached
    // again.
    EXPECT_EQ(Account().completeBingoCount, 1);
    goal.OnClickReward();
    EXPECT_EQ(Account().completeBingoCount, 1) << "below its goal the claim does nothing";
}

TEST_F(MarketTest, AResetClearsTheBoardItsMarkersClaimsAndCountAndKeepsThemClearedAfterARestart) {
    OpenTab(3);
    UIBingoGame& bingo = Bingo();
    for (const int cell : {12, 13, 14, 15, 16, 17}) {
        bingo.bingoSlotDic[cell / 6][cell % 6]->SetIsCheck(true);
        // The widget and the account's list of open cells are filled separately here, so that the
        // reset has both to clear.
        Account().openBingoIndex.push_back(cell);
    }
    bingo.bingoWidthLineReward[2]->OnClickBingoCompleteReward();
    ASSERT_EQ(Account().completeBingoCount, 1);
    ASSERT_EQ(Account().WLineRewardList[2], 1);
    const int renewals = Account().totalOpenBingoSlotRenewalCnt;

    bingo.OnClickResetBingo();
    EXPECT_EQ(Account().totalOpenBingoSlotRenewalCnt, renewals + 1);
    EXPECT_TRUE(Account().openBingoIndex.empty());
    EXPECT_EQ(Account().completeBingoCount, 0);
    EXPECT_EQ(Account().WLineRewardList[2], 0);
    for (const auto& [row, cells] : bingo.bingoSlotDic) {
        for (const auto& cell : cells) EXPECT_FALSE(cell->IsCheck()) << "row " << row;
    }
    EXPECT_FALSE(bingo.bingoWidthLine[2]->ActiveSelf());
    // Fourteen is every line of the board: six rows, six columns and two diagonals.
    EXPECT_EQ(bingo.completeBingoCountText->Text(), "Bingo 0 / 14");

    // No save is asked for here, so the reset must have stored the cleared board itself.
    KillAndReload();
    EXPECT_TRUE(Account().openBingoIndex.empty());
    EXPECT_EQ(Account().completeBingoCount, 0);
}

TEST_F(MarketTest, OpeningCellsChargesPerCellButNeedsTheWholeTierInHand) {
    OpenTab(3);
    for (int cell = 0; cell < 33; ++cell) Account().openBingoIndex.push_back(cell);
    // Three of the 36 cells are left, which would cost 3000, but the play asks for the full 5000
    // in hand and so 4999 is refused.
    Account().DungeonCoin = 4999;
    Bingo().OnClickFiveOpenBingoSlot();
    EXPECT_EQ(Account().openBingoIndex.size(), 33u);
    EXPECT_EQ(Account().DungeonCoin, 4999);
    Account().DungeonCoin = 5000;
    // The board shows the saved cells once its panel is built again; here it is told directly.
    for (int cell = 0; cell < 33; ++cell) Bingo().bingoSlotDic[cell / 6][cell % 6]->ischeck = true;
    Bingo().OnClickFiveOpenBingoSlot();
    EXPECT_EQ(Account().openBingoIndex.size(), 36u);
    // Only the three cells opened are charged: 5000 less 3 x 1000.
    EXPECT_EQ(Account().DungeonCoin, 2000);
    Bingo().OnClickOneOpenBingoSlot();
    EXPECT_EQ(Account().DungeonCoin, 2000) << "a full board charges nothing";
}

}  // namespace
}  // namespace vorlane
