/*
 * Drives the season pass popup through its own click handlers and checks the account's claim
 * counts, diamonds, row flags and badges. The fixture writes progress and counts into the account,
 * then opens the popup; results are read back from the account and from Records(track, tab). Track
 * 0 is the free one and track 1 the premium one, and the tab picks the entry in the account's
 * three pass lists. A claim count is also the index of the next row to claim. A test that edits
 * progress under a living popup calls DataUpdate so that flags and badges follow.
 */
#include <gtest/gtest.h>

#include "game/content/shop/BMManager.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/store/StandInStore.h"
#include "support/UiTest.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

constexpr int kAttendance = 0;
constexpr int kMonster = 2;

/// The shipped pass: check-in goals of 1, 2, 3, 5 ... days and monster goals of 1,000, 3,000, 6,000 ..., each free row
/// worth 200 diamonds and each premium one 1,500.
class SeasonPassPopupTest : public UiTest {
protected:
    SeasonPassPopupTest() {
        BMManager::Instance = Spawn<BMManager>();
        // Three check-in days reach the goals 1, 2 and 3, and a monster value of 6,000 reaches
        // 1,000, 3,000 and 6,000, so both tabs begin with exactly three free rows to claim.
        Account().SeasonPassData = {3, 0, 6000, 0, 0};
        Account().SeasonPassCount = {0, 0, 0, 0, 0};
        // -1 stands for a premium track that is not bought. 0 means bought with nothing claimed
        // yet, which already makes its reached rows claimable.
        Account().SeasonPassPremiumCount = {-1, -1, -1, -1, -1};
        Open(UIPassTickey::Instance);
    }

    static UIPassTickey& Pass() { return *UIPassTickey::Instance; }
    // Looks a row up by the index its slot reports, because a recycling grid's cells need not
    // stand in row order. The result is null when no active cell shows the row.
    static Ref<PassTicketSlot> Cell(int track, int index) {
        Pass().grids[static_cast<std::size_t>(track)]->Refresh();
        for (const Ref<RecyclingCell>& cell : Pass().grids[static_cast<std::size_t>(track)]->Cells()) {
            const Ref<PassTicketSlot> slot = cell->node->Get<PassTicketSlot>();
            if (slot && slot->node->ActiveSelf() && slot->Index() == index) return slot;
        }
        return nullptr;
    }
    static bool ResultOpen() { return UIItemResultPopup::Instance->IsOpen(); }
};

TEST_F(SeasonPassPopupTest, RowsAreClaimedInOrderAndClaimAllTakesEveryReachedRowOfEveryTabAtOnce) {
    const std::int64_t diamonds = Account().Dia;
    ASSERT_TRUE(Pass().CanClickAllRewardButton());
    ASSERT_TRUE(Cell(0, 1));
    // Row 1 is reached but row 0 is still unclaimed, so this click must change nothing: a count
    // can only say "the first n rows", not "row 1 alone".
    Cell(0, 1)->OnClickSlot();
    EXPECT_EQ(Account().SeasonPassCount.at(kAttendance), 0) << "the first row is not claimed yet";
    Cell(1, 0)->OnClickSlot();
    EXPECT_EQ(Account().SeasonPassPremiumCount.at(kAttendance), -1) << "the premium pass is not bought";

    Cell(0, 0)->OnClickSlot();
    EXPECT_EQ(Account().SeasonPassCount.at(kAttendance), 1);
    EXPECT_EQ(Account().Dia, diamonds + 200);
    // Closes the single claim's result, so that ResultOpen below can be true only through claiming
    // all.
    Ui().ClosePopup(UIItemResultPopup::Instance);
    Settle();

    Pass().OnClickAllRewardButton();
    EXPECT_TRUE(ResultOpen());
    EXPECT_EQ(Account().Dia, diamonds + 200 + 2 * 200 + 3 * 200) << "two check-in rows and three monster rows";
    EXPECT_EQ(Account().SeasonPassCount.at(kAttendance), 3);
    EXPECT_EQ(Account().SeasonPassCount.at(kMonster), 3);
    EXPECT_FALSE(Pass().CanClickAllRewardButton());
    EXPECT_FALSE(Ui().PassTicketNewObj->ActiveSelf()) << "nothing is left to claim";
}

TEST_F(SeasonPassPopupTest, AKillAtAnyMomentKeepsClaimedRowsWithTheirDiamonds) {
    // Diamonds and counts form one snapshot, because a count saved without its diamonds would lose
    // a reward, and diamonds saved without the count could be claimed twice.
    const auto state = [] {
        return std::vector<std::int64_t>{Account().Dia, Account().SeasonPassCount.at(kAttendance),
                                         Account().SeasonPassCount.at(kMonster)};
    };
    // Puts both claim counts back to 0 before the popup opens, so it is built from unclaimed rows.
    // The diamonds are not put back and carry over from one run to the next.
    const auto unclaimed = [] {
        Account().SeasonPassCount = {0, 0, 0, 0, 0};
        Pass().isNetworking = false;
        Ui().CloseAllPopup();
        Open(UIPassTickey::Instance);
        Settle();
    };
    SweepKills("a row's claim", unclaimed, [] { Cell(0, 0)->OnClickSlot(); }, state);
    SweepKills("claiming all", unclaimed, [] { Pass().OnClickAllRewardButton(); }, state);
}

TEST_F(SeasonPassPopupTest, ACheckInCycleThatStartsOverShowsItsRowsUnclaimedAgain) {
    Pass().OnClickAllRewardButton();
    ASSERT_TRUE(Pass().Records(0, kAttendance).at(0)->isGetItem);

    // What the check-in does when a cycle ends: the counts go back to the start, and today is its first day.
    Account().SeasonPassCount.at(kAttendance) = 0;
    // With one day reached, row 0 (goal 1) is achieved and row 1 (goal 2) is not, though both were
    // claimed a moment ago. The update therefore has to clear flags as well as set them.
    Account().SeasonPassData.at(kAttendance) = 1;
    Pass().DataUpdate(PassTicketTab::Attendance);
    const auto& rows = Pass().Records(0, kAttendance);
    EXPECT_FALSE(rows.at(0)->isGetItem);
    EXPECT_TRUE(rows.at(0)->isAchieveGoal);
    EXPECT_FALSE(rows.at(1)->isGetItem);
    EXPECT_FALSE(rows.at(1)->isAchieveGoal);
    EXPECT_TRUE(Pass().CanClickAllRewardButton()) << "the new cycle's first day can be claimed";
    EXPECT_TRUE(Pass().notiImage.at(kAttendance)->ActiveSelf());
}

// A kill's progress marks the rows that it reaches on both tracks, and the tab's badge and the HUD's show whatever
// either track holds to claim, the popup open or closed.
TEST_F(SeasonPassPopupTest, ProgressMarksBothTracksAndTheBadgesShowWhatEitherHoldsToClaim) {
    struct Case {
        const char* what;
        int freeClaimed;
        int premiumClaimed;  ///< -1: not bought
        int progress;
        bool open;
        bool badge;
    };
    // The badge is on when a track has more reached rows than claimed ones. At 6,000 three rows
    // are reached, so 3 and 3 claimed give no badge, 3 and 0 give one through the premium track,
    // and 3 and -1 give none because an unbought track does not count.
    for (const Case& c : {
             Case{"a new free goal", 3, -1, 10000, true, true},
             Case{"a new free goal, closed", 3, -1, 10000, false, true},
             Case{"every reached row claimed", 3, 3, 6000, false, false},
             Case{"the premium track alone", 3, 0, 6000, false, true},
             Case{"the premium track alone, open", 3, 0, 6000, true, true},
             Case{"a goal on both tracks", 3, 3, 10000, false, true},
             Case{"not bought and claimed", 3, -1, 6000, true, false},
         }) {
        Ui().CloseAllPopup();
        Settle();
        // The check-in tab has all three of its reached rows claimed, so the HUD's badge, which
        // covers every tab, depends on the monster tab alone.
        Account().SeasonPassCount = {3, 0, c.freeClaimed, 0, 0};
        Account().SeasonPassPremiumCount = {-1, -1, c.premiumClaimed, -1, -1};
        Account().SeasonPassData = {3, 0, 6000, 0, 0};
        // The records are built at 6,000 first and the progress is raised afterwards, so in the
        // 10,000 cases with the popup closed the new marks have to come from DataUpdate.
        Pass().RefreshRoundData();
        Account().SeasonPassData.at(kMonster) = c.progress;
        if (c.open) Open(UIPassTickey::Instance);
        Pass().DataUpdate(PassTicketTab::Monster);

        for (int track = 0; track < 2; ++track) {
            if (track == 1 && c.premiumClaimed < 0) continue;
            const int claimed = track == 0 ? c.freeClaimed : c.premiumClaimed;
            const auto& rows = Pass().Records(track, kMonster);
            // Starts at the first unclaimed row; the flags of claimed rows are not part of this
            // check.
            for (int i = std::max(claimed, 0); i < std::ssize(rows); ++i)
                EXPECT_EQ(rows.at(i)->isAchieveGoal, c.progress >= rows.at(i)->needValue)
                    << c.what << ", track " << track << ", row " << i;
        }
        EXPECT_EQ(Pass().notiImage.at(kMonster)->ActiveSelf(), c.badge) << c.what;
        EXPECT_EQ(Ui().PassTicketNewObj->ActiveSelf(), c.badge) << c.what;
    }
}

TEST_F(SeasonPassPopupTest, ThePremiumPassUnlocksItsTrackAFrameAfterThePurchase) {
    StandInStore::SetOutcome(StoreOutcome::Succeed);
    EXPECT_EQ(Pass().BuyPremiumPassKey, UIPassTickey::ATTENDANCE_BM) << "no discount window is open";
    Pass().OnClickBuyPremiumPass();
    ASSERT_TRUE(RunUntil([] { return Account().SeasonPassPremiumCount.at(kAttendance) == 0; }, 10));
    // The count changes first and the rows follow later, so each gets its own wait. Row 2 has the
    // goal of 3 days, the last one reached.
    ASSERT_TRUE(RunUntil([] { return Pass().Records(1, kAttendance).at(2)->isAchieveGoal; }, 3));
    EXPECT_FALSE(Pass().Records(1, kAttendance).at(3)->isAchieveGoal) << "day 5 is not reached";
    Ui().CloseAllPopup();
    Settle();
    Open(UIPassTickey::Instance);
    // Read after the purchase, so that the sum below holds only what claiming all pays.
    const std::int64_t diamonds = Account().Dia;
    Pass().OnClickAllRewardButton();
    EXPECT_EQ(Account().SeasonPassPremiumCount.at(kAttendance), 3);
    // Three free check-in rows give 600, three premium ones 4,500 and three free monster rows 600,
    // which makes 5,700. The monster tab's premium track is still unbought and adds nothing.
    EXPECT_EQ(Account().Dia, diamonds + 3 * 200 + 3 * 1500 + 3 * 200);
}

}  // namespace
}  // namespace vorlane
