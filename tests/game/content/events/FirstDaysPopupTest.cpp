/*
 * Follows the first days' gift page as the player sees it, from the countdown to the claimed
 * chest, and the rule for when it opens by itself. The fixture's tick starts the chest, and
 * PassTime moves the clock to the moment a stage is due. OpenPopup shows the page on request,
 * while TryIntro holds back during the guide and shows it once a day. The tests finish with the
 * line breaking of the page's status texts.
 */
#include <gtest/gtest.h>

#include "game/content/events/FirstDays.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// A new player in battle, with the chest started.
class FirstDaysPopupTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        FirstDays::Tick();
    }

    void Later(double seconds) { PassTime(TimeSpan::FromSeconds(seconds)); }
};

TEST_F(FirstDaysPopupTest, TheGiftPageTellsTheChestAndTheGoalAndClaimsWhenOneIsDue) {
    ASSERT_TRUE(FirstDays::D().chestStart > 0);
    FirstDays::OpenPopup();
    player.Run(0.5);
    EXPECT_TRUE(UiPlayer::Sees("Rookie Adventurer Gifts"));
    EXPECT_TRUE(UiPlayer::Sees("Adventure Day 1"));
    EXPECT_TRUE(UiPlayer::Sees("Today's Goal"));
    // The first stage takes two hours, and a second may or may not have gone by since the tick, so
    // both readings are right.
    EXPECT_TRUE(UiPlayer::Sees("Opens in 01:59:59") || UiPlayer::Sees("Opens in 02:00:00"));
    EXPECT_FALSE(UiPlayer::CanTap("Right"));
    Shot("firstdays-wait");
    player.Tap("OK");
    player.Run(0.5);

    Later(2 * 3600);
    const std::int64_t dia = Account().Dia;
    FirstDays::OpenPopup();
    player.Run(0.5);
    EXPECT_TRUE(UiPlayer::Sees("Ready to open!"));
    Shot("firstdays-ready");
    // Screen shape and language change while the page is open, which shows that it lays itself out
    // and translates its text again without being reopened.
    Resize(720, 1600);
    SpeakKorean();
    player.Run(1);
    EXPECT_TRUE(UiPlayer::Sees("지금 열 수 있어요!"));
    Shot("firstdays-ready-upright-ko");
    // The button is found by its label, which is Korean by now.
    player.Tap("받기");
    player.Run(0.5);
    EXPECT_GE(Account().Dia, dia + 5000) << "the battle goes on beside";
    EXPECT_EQ(FirstDays::D().chestStage, 1);
}

TEST_F(FirstDaysPopupTest, TheGiftsIntroduceThemselvesOnlyOnceTheGuidesFirstQuestsAreDone) {
    player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
    UiManager::Instance->CloseAllPopup();
    player.Run(0.5);
    ASSERT_TRUE(NewbieQuiet::Active());
    EXPECT_FALSE(FirstDays::TryIntro()) << "the guide leads the first quests undisturbed";
    // A refused attempt must not use up the day, or the intro could not follow once the guide is
    // done.
    EXPECT_EQ(FirstDays::D().introDay, 0);

    PassGuide();
    player.Run(0.5);
    // Popups left open after the guide are closed, so the page seen below is the one TryIntro
    // opened.
    UiManager::Instance->CloseAllPopup();
    player.Run(0.5);
    ASSERT_FALSE(NewbieQuiet::Active());
    EXPECT_TRUE(FirstDays::TryIntro());
    player.Run(0.5);
    EXPECT_TRUE(UiPlayer::Sees("Rookie Adventurer Gifts"));
    EXPECT_FALSE(FirstDays::TryIntro()) << "once a day";
}

TEST_F(FirstDaysPopupTest, StatusLinesBreakOnceAtTheirFirstSeparator) {
    // What becomes of the separator depends on its kind: " · " is replaced by the break, "! "
    // keeps its mark, and " (" keeps its bracket. A comma is no separator, so the last text stays
    // on one line.
    EXPECT_EQ(UIFirstDaysPopup::Wrap2("A · B · C"), "A\nB · C");
    EXPECT_EQ(UIFirstDaysPopup::Wrap2("Done! Claim 20,000 Diamonds"), "Done!\nClaim 20,000 Diamonds");
    EXPECT_EQ(UIFirstDaysPopup::Wrap2("Finish (bonus)"), "Finish\n(bonus)");
    EXPECT_EQ(UIFirstDaysPopup::Wrap2("Finish today for 20,000 Diamonds, or tomorrow for 30,000"),
              "Finish today for 20,000 Diamonds, or tomorrow for 30,000");
}

}  // namespace
}  // namespace vorlane
