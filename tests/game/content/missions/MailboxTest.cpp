/*
 * Runs the mailbox window on mails that were first saved to storage, and checks paging, claims,
 * expiry and deletion. A test stores its mails, opens the mailbox and waits for it to finish
 * loading, then acts through its rows or buttons. Results are read from the diamond balance and
 * from the mail list loaded afresh. Several tests also kill and reload the game, to show that what
 * was paid and what was marked agree.
 */
#include <gmock/gmock.h>

#include "base/Format.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/missions/MailSlot.h"
#include "game/content/missions/UIMail.h"
#include "game/foundation/records/MailInfo.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Serves both as the item key inside a mail and as the key of the balance, so Diamonds() shows
// what a claim paid.
constexpr int kDiamond = 2;

class MailboxTest : public BattleTest {
protected:
    static UIMail& Mailbox() { return *UIMail::Instance; }

    static std::shared_ptr<MailInfo> Mail(std::string id, std::vector<std::pair<int, std::int64_t>> items) {
        auto mail = std::make_shared<MailInfo>();
        mail->_id = std::move(id);
        mail->type = "reward";
        mail->title = "UI_MAIL";
        mail->content.list.push_back({.lang = "en", .title = "Gift " + mail->_id});
        mail->createdAt = Account().ServerTime();
        mail->expireAt = mail->createdAt.AddDays(30);
        for (const auto& [key, count] : items) mail->items.list.push_back({std::to_string(key), count});
        return mail;
    }

    /// Stores the mails as the list's preference holds them, so that opening the mailbox reads them.
    static void Store(std::vector<std::shared_ptr<MailInfo>> mails) {
        Account().MailList = std::move(mails);
        Account().SaveMailList();
    }

    static void OpenMailbox() {
        Open(UIMail::Instance);
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(RunUntil([] { return !Mailbox().isNetworking; }));
    }

    static std::int64_t Diamonds() { return static_cast<std::int64_t>(Account().GoodsBalance(kDiamond)); }

    // Loads the stored list over the one in memory, so the answer shows what was saved. Changes
    // that were made only in memory are lost by this call. Gives null when no mail has the id.
    static std::shared_ptr<MailInfo> Stored(const std::string& id) {
        Account().LoadMailList();
        for (const auto& mail : Account().MailList) {
            if (mail->_id == id) return mail;
        }
        return nullptr;
    }

    // Counts only the active rows, because the list also keeps rows that the current page does not
    // use.
    static int ShownRows() {
        int shown = 0;
        for (const auto& row : Mailbox().MailSlotList) shown += row->node->ActiveSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(MailboxTest, TwentyOneMailsFillTwoPagesThatWrapBothWays) {
    std::vector<std::shared_ptr<MailInfo>> mails;
    // With 20 mails to a page, the 21st needs a second page, which then shows a single row.
    for (int i = 0; i < 21; ++i) mails.push_back(Mail(Format("local_{0}", i), {{kDiamond, 1}}));
    Store(mails);
    OpenMailbox();
    EXPECT_EQ(Mailbox().MaxPage, 2);
    EXPECT_EQ(ShownRows(), 20);
    EXPECT_TRUE(player.Sees("1 / 2"));
    Shot("mailbox");
    Resize(720, 1600);
    Shot("mailbox-upright");
    Resize(1280, 720);

    // CurrentPage counts from 0 while the text counts from 1, so index 1 reads "2 / 2".
    player.Tap("Pages/Next");
    EXPECT_EQ(Mailbox().CurrentPage, 1);
    EXPECT_EQ(ShownRows(), 1);
    EXPECT_TRUE(player.Sees("2 / 2"));
    player.Tap("Pages/Next");
    EXPECT_EQ(Mailbox().CurrentPage, 0);
    player.Tap("Pages/Prev");
    EXPECT_EQ(Mailbox().CurrentPage, 1);
}

TEST_F(MailboxTest, AnEmptyMailboxSaysSoAndHasNothingToClaim) {
    Store({});
    OpenMailbox();
    EXPECT_EQ(Mailbox().MaxPage, 0);
    EXPECT_FALSE(Mailbox().MailPageObj->ActiveSelf());
    EXPECT_TRUE(Mailbox().notiEmptyMailObj->ActiveSelf());
    // Paging an empty view divides by nothing.
    Mailbox().OnClickNextPageBtn();
    Mailbox().OnClickPrevPageBtn();
    const std::int64_t before = Diamonds();
    // With nothing to claim, the button must not leave the window marked as busy, or the mailbox
    // would stay blocked.
    Mailbox().OnClickGetAllReward();
    RunFrames(3);
    EXPECT_FALSE(Mailbox().isNetworking);
    EXPECT_EQ(Diamonds(), before);
}

TEST_F(MailboxTest, AClaimPaysTheTotalsOfItsLinesOnceInPiecesThatFit) {
    Store({Mail("local_big", {{kDiamond, 3'000'000'000}, {kDiamond, 5}})});
    OpenMailbox();
    const Ref<MailSlot> row = Mailbox().MailSlotList.front();
    EXPECT_EQ(row->BuildRewardKeys(), (std::vector<int>{kDiamond, kDiamond}));
    // The two lines add up to 3000000005, more than an int holds. The total is cut into
    // 2147483647, the largest int, and the remaining 852516358.
    EXPECT_EQ(row->BuildRewardCounts(), (std::vector<int>{2147483647, 852516358}));
    // The slot shows its own line's amount, neither the total nor the pieces.
    EXPECT_EQ(row->RewardItemSlot.front()->CountTxt->Text(), "x 3000000000");

    const std::int64_t before = Diamonds();
    row->OnClickReward();
    // The second press comes in the same frame and must add nothing to the balance.
    row->OnClickReward();
    EXPECT_EQ(Diamonds(), before + 3'000'000'005);
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen());
    EXPECT_EQ(Stored("local_big")->status, 1);

    // Reopened, the mail shows as claimed and pays nothing more.
    KillAndReload();
    EXPECT_EQ(Diamonds(), before + 3'000'000'005);
}

TEST_F(MailboxTest, AnExpiredRankMailIsRefusedAndGoneAtTheNextOpening) {
    auto rank = Mail("rankweekly_1", {{kDiamond, 50}});
    // The rank mail has an hour left when it is stored, so that it is still in the list after the
    // opening. It is made to expire only once the window is open.
    rank->expireAt = Account().ServerTime().AddHours(1);
    auto old = Mail("local_old", {{kDiamond, 7}});
    old->expireAt = Account().ServerTime().AddDays(-3);
    Store({rank, old});
    OpenMailbox();
    // Opening reads the mails from storage, so the record in use has to be fetched again; changing
    // the one built above would not reach it.
    rank = Account().MailList.front();
    rank->expireAt = Account().ServerTime().AddSeconds(-1);

    const std::int64_t before = Diamonds();
    Mailbox().MailSlotList.front()->OnClickReward();
    EXPECT_TRUE(player.Sees("This mail has expired."));
    // Claim-all leaves it out too, and pays the other, whose own date is not read.
    Mailbox().OnClickGetAllReward();
    ASSERT_TRUE(RunUntil([] { return !Mailbox().isNetworking; }));
    EXPECT_EQ(Diamonds(), before + 7);

    Mailbox().ManagerClosePopup();
    Settle();
    OpenMailbox();
    EXPECT_EQ(Stored("rankweekly_1"), nullptr);
    EXPECT_EQ(Stored("local_old")->status, 1);
}

TEST_F(MailboxTest, ClaimAllKeepsWhatEachMailPaidWhenTheGameIsKilledMidway) {
    // The amounts differ, so a sum tells which mails were paid: 120 can only be the first two.
    Store({Mail("local_a", {{kDiamond, 100}}), Mail("local_b", {{kDiamond, 20}}), Mail("local_c", {{kDiamond, 3}})});
    OpenMailbox();
    const std::int64_t before = Diamonds();
    Mailbox().OnClickGetAllReward();
    // One mail a frame: after the first frames, the first mail is paid and marked, the last not yet.
    ASSERT_TRUE(RunUntil([] { return Stored("local_a")->status == 1; }, 2));
    ASSERT_EQ(Stored("local_c")->status, 0);

    KillAndReload();
    std::int64_t paid = 0;
    // Adds up the mails that storage marks as claimed. How many were reached before the kill is
    // left open; the balance just has to match them, and the first mail must be among them.
    for (const auto& [id, amount] : {std::pair{"local_a", 100}, {"local_b", 20}, {"local_c", 3}}) {
        if (Stored(id)->status == 1) paid += amount;
    }
    EXPECT_GE(paid, 100);
    EXPECT_EQ(Diamonds(), before + paid);
}

TEST_F(MailboxTest, ClaimedMailsAreDeletedForGood) {
    Store({Mail("local_a", {{kDiamond, 1}}), Mail("local_b", {{kDiamond, 1}})});
    OpenMailbox();
    Mailbox().MailSlotList.front()->OnClickReward();
    // The claim may itself have marked local data as changed, so the mark is cleared here. Only
    // the deletion can then set it again.
    CloudSyncManager::ClearLocalDirty();
    Mailbox().AllDeleteReadMail();
    EXPECT_TRUE(player.Sees("Claimed mail has been deleted."));
    // The next upload carries the deletion to the player's other device.
    EXPECT_TRUE(CloudSyncManager::HasUnsyncedLocal());
    EXPECT_EQ(Stored("local_a"), nullptr);
    EXPECT_NE(Stored("local_b"), nullptr);

    // Nothing claimed: nothing is said.
    Mailbox().AllDeleteReadMail();
    // The test does not save before the kill, so the deletion has to be in storage already.
    KillAndReload();
    Account().LoadMailList();
    ASSERT_EQ(Account().MailList.size(), 1u);
    EXPECT_EQ(Account().MailList.front()->_id, "local_b");
}

}  // namespace
}  // namespace vorlane
