/*
 * Drives recovery orders from the operator's node to the player's account: a test posts a sequence
 * number with a map of orders, runs frames until the applied sequence catches up, then compares
 * goods, tickets, debts and the saved state. Other tests write the state, the journal or the debts
 * straight into the preferences, to check crash recovery, restoring and display without the cloud.
 * Both ways meet in the guest's uid, which names the node and marks the saved state as that
 * account's. Steps within a test build on what earlier ones left in the preferences, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "base/JsonMapping.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerContext.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/DebtClearedNotice.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class OpsOrderTest : public GameTest {
protected:
    // Signing in comes first because Post builds the node's path from the uid.
    void SetUp() override {
        uid = SignInAsGuest();
        Ready();
    }

    // Orders wait for the game data: the upload test clears gameDataReady and the posted order
    // stays pending until it is set again. A test that reloads the game calls this once more
    // before it expects orders to run.
    static void Ready() {
        NetworkManager::Instance()->offlineLoginCompleted = true;
        NetworkManager::Instance()->gameDataReady = true;
        CloudSyncManager::Instance();
    }

    /// Writes the operator's node, as the operators' tool does.
    void Post(int seq, Json orders) {
        // The sequence is given apart from the orders' own numbers, so a test can announce more
        // than it lists. Post(4) with orders 2, 3 and 4 leaves number 1 as a gap, which is then
        // logged as missing.
        Cloud::Client().OperatorSet("recovery/" + uid, Json::Object({{"seq", seq}, {"orders", std::move(orders)}}));
    }

    // Items map a key such as g2 or t3001 to a count. With an empty incident text the order still
    // gets an incident of its own, named from its number, as q2 is for order 2.
    static Json Order(int q, const char* type, Json items, const char* inc = "inc1") {
        return Json::Object({{"q", q}, {"t", type}, {"inc", inc}, {"ko", "정정"}, {"en", "Fix"}, {"items", items}});
    }

    /// Plays until every posted order is applied.
    void Settle(int seq) {
        // A fatal failure here leaves just this helper, so the calling test goes on to its own
        // checks.
        ASSERT_TRUE(RunUntil([seq] { return OpsOrder::AppliedSeq() >= seq; }, 60))
            << "applied " << OpsOrder::AppliedSeq();
        RunFrames(2);
    }

    std::shared_ptr<TicketData> Ticket(int key) { return OpsOrder::FindTicket(key, true); }

    std::string uid;
};

// Order 1 asks for 500 g2 while 200 are held: 200 are taken and 300 become a debt. The 4 g8 are
// covered by the 10 held, so they leave 6 and no debt.
TEST_F(OpsOrderTest, ADeductionTakesWhatIsHeldAndLeavesADebtThatGainsRepay) {
    Account().Dia = 200;
    Account().Mileage = 10;
    Post(2, Json::Object({{"a", Order(1, "deduct", Json::Object({{"g2", 500}, {"g8", 4}}))},
                          {"b", Order(2, "GRANT", Json::Object({{"g3", 40}}), "")}}));
    // Read before Settle, since the grant lands while frames run; read later, the baseline would
    // already hold the 40.
    const std::int64_t stones = Account().PurifiedStone;
    Settle(2);

    EXPECT_EQ(Account().Dia, 0);
    EXPECT_EQ(Account().Mileage, 6);
    EXPECT_EQ(Account().PurifiedStone, stones + 40) << "the type is read in any case";
    EXPECT_EQ(ClawbackDebt::Get("g2"), 300);

    const auto state = OpsOrder::LoadState(uid);
    ASSERT_EQ(state->log.size(), 2U);
    // The log keeps the split of the 500 asked for: 200 taken at once and 300 owed.
    EXPECT_EQ(state->log[0].took.ValueOr("g2"), 200);
    EXPECT_EQ(state->log[0].owe.ValueOr("g2"), 300);
    ASSERT_EQ(state->inc.size(), 2U);
    EXPECT_EQ(state->inc[1].id, "q2");
    EXPECT_EQ(state->toast, 2);

    // The whole gain goes to the debt, 300 - 250 = 50 still owed, so nothing reaches the balance.
    AsSetup([&] { Account().AddGoods(2, 250); });
    EXPECT_EQ(Account().Dia, 0);
    // The last 50 owed are paid out of the 70, and the remaining 20 are kept.
    AsSetup([&] { Account().AddGoods(2, 70); });
    EXPECT_EQ(Account().Dia, 20);

    const auto views = OpsOrder::Incidents();
    ASSERT_EQ(views.size(), 2U);
    EXPECT_EQ(views[0].id, "inc1");
    EXPECT_EQ(views[0].repaid.ValueOr("g2"), 300);
    EXPECT_TRUE(views[0].Cleared());
}

// The applied sequence outlives the kill, so order 1, still in the node, is known as done: the
// balance stays at 900 and doesn't fall to 800.
TEST_F(OpsOrderTest, AnOrderAppliesOnceAcrossAKillAndAgainNeverAfterTheSequenceFalls) {
    Account().Dia = 1000;
    Post(1, Json::Object({{"a", Order(1, "deduct", Json::Object({{"g2", 100}}))}}));
    Settle(1);
    EXPECT_EQ(Account().Dia, 900);

    KillAndReload();
    Ready();
    RunSeconds(3);
    EXPECT_EQ(Account().Dia, 900);
    EXPECT_EQ(OpsOrder::AppliedSeq(), 1);

    Post(0, Json::Object());
    // This call may come within 20 seconds of the last read and then ask nothing. The 25 seconds
    // that follow make sure that the second call reads the node again.
    OpsOrder::OnUploadFailed(CloudSyncManager::UploadFailReason::WriteFailed);
    RunSeconds(25);
    OpsOrder::OnUploadFailed(CloudSyncManager::UploadFailReason::WriteFailed);
    RunSeconds(2);
    // The server's sequence follows the node down to 0 while the applied one stays at 1. If it
    // fell too, order 1 could be taken for a new one when posted again.
    EXPECT_EQ(OpsOrder::ServerSeq(), 0);
    EXPECT_EQ(OpsOrder::AppliedSeq(), 1);
    EXPECT_EQ(Account().Dia, 900);
}

// Each number up to the posted sequence gets one log entry, whether or not its order did anything.
// Otherwise one unusable order would hold back those after it.
TEST_F(OpsOrderTest, SkippedOrdersAdvanceTheSequenceAndSayWhy) {
    Json cancelled = Order(2, "deduct", Json::Object({{"g2", 5}}));
    // Spelled with a capital letter and still recognised as cancelled.
    cancelled.Set("st", "Cancelled");
    // In order 4 each item is refused by itself, and with none left nothing is granted. Other
    // tests use t3001 as a valid ticket, so here it is the count that rules it out.
    Post(4, Json::Object({{"b", cancelled},
                          {"c", Order(3, "refund", Json::Object({{"g2", 5}}))},
                          {"d", Order(4, "grant", Json::Object({{"t3301", 1}, {"t3001", 100'000'001}, {"g5", 3}}))}}));
    const std::int64_t dia = Account().Dia;
    Settle(4);

    const auto state = OpsOrder::LoadState(uid);
    ASSERT_EQ(state->log.size(), 4U);
    EXPECT_EQ(state->log[0].t, "missing");
    EXPECT_EQ(state->log[0].skip, std::vector<std::string>{"missing"});
    EXPECT_EQ(state->log[1].skip, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(state->log[2].skip, std::vector<std::string>{"type:refund"});
    // The database gives a map's members in key order.
    EXPECT_EQ(state->log[3].skip, (std::vector<std::string>{"g5", "t3001", "t3301"}));
    EXPECT_EQ(state->toast, 0);
    EXPECT_EQ(Account().Dia, dia);
}

// The orders run by number, and the result depends on it: with 0 held, the deduction owes
// 1,000,000 g2, forgiving 999,950 leaves 50, and the grant of 100 pays those 50 and leaves 50 to
// keep.
TEST_F(OpsOrderTest, TicketsAreDeductedWithoutCountingAsSpendingAndForgivenDebtsGo) {
    // Without a counting window, the zero checked at the end would prove nothing about spending.
    OpsEventService::SetCountWindows({{.id = "spend", .start = 1, .end = 0}});
    const auto ticket = Ticket(3002);
    ticket->TicketCount = 5;
    ticket->FreeCount = 4;
    Post(3, Json::Object({{"a", Order(1, "deduct", Json::Object({{"t3002", 2}, {"g2", 1'000'000}}))},
                          {"b", Order(2, "forgive", Json::Object({{"g2", 999'950}}))},
                          {"c", Order(3, "grant", Json::Object({{"g2", 100}, {"t3003", 2}}))}}));
    // Emptied before the orders run, so that the whole deduction of g2 turns into debt.
    Account().Dia = 0;
    const std::int64_t held = OpsOrder::TicketHave("t3003");
    Settle(3);

    EXPECT_EQ(ticket->TicketCount, 3);
    // The free count falls along with the total: 5 and 4 become 3 and 2 after two tickets are
    // taken.
    EXPECT_EQ(ticket->FreeCount, 2);
    const std::string keys[] = {"t3002"};
    // Two tickets left the account, yet the counter shows none, because a deduction is not the
    // player's spending.
    EXPECT_EQ(UsageCounter::Get("spend", keys), 0);
    EXPECT_EQ(ClawbackDebt::Get("g2"), 0);
    EXPECT_EQ(Account().Dia, 50);
    EXPECT_EQ(OpsOrder::TicketHave("t3003"), held + 2);
    EXPECT_FALSE(Preferences::HasKey(OpsOrder::JOURNAL_KEY));
}

// Recovery compares the tickets held with the journal's two counts. Holding 7, as in tAfter, means
// that the tickets were saved, so goods, debts and state are completed; holding 2, as in tBefore,
// means that nothing was saved yet, and the journal goes without effect.
TEST_F(OpsOrderTest, AJournalLeftAfterTheTicketSaveIsFinishedAndOneLeftBeforeItIsDropped) {
    const auto ticket = Ticket(3001);
    ticket->TicketCount = 2;
    const OpsOrder::State before{.u = uid};
    OpsOrder::State after = before;
    after.s = 1;
    for (const bool ticketsChanged : {true, false}) {
        // The first pass leaves an applied sequence of 1, which would hide that the second pass
        // applies nothing.
        Preferences::DeleteKey(OpsOrder::STATE_KEY);
        ticket->TicketCount = ticketsChanged ? 7 : 2;
        const std::int64_t dia = Account().Dia;
        // Goods are stored as a change to add, here 9 g2, while tickets, debts and state are
        // stored as the values to end up with.
        const OpsOrder::Journal journal{.u = uid,
                                        .b = 0,
                                        .q = 1,
                                        .tBefore = OrderedMap<std::string, int>{{"t3001", 2}},
                                        .tAfter = OrderedMap<std::string, int>{{"t3001", 7}},
                                        .gDelta = {{"g2", 9}},
                                        .debtAfter = {{"g3", 4}},
                                        .stateAfter = OpsOrder::SerializeState(after)};
        Preferences::SetString(OpsOrder::JOURNAL_KEY, ToJsonText(journal));

        EXPECT_TRUE(OpsOrder::RecoverJournal(uid));
        EXPECT_FALSE(Preferences::HasKey(OpsOrder::JOURNAL_KEY));
        EXPECT_EQ(OpsOrder::AppliedSeq(uid), ticketsChanged ? 1 : 0);
        EXPECT_EQ(Account().Dia, dia + (ticketsChanged ? 9 : 0));
        EXPECT_EQ(ClawbackDebt::Get("g3"), ticketsChanged ? 4 : 0);
        EXPECT_EQ(ticket->TicketCount, ticketsChanged ? 7 : 2) << "the tickets are never changed twice";
        // The first pass leaves a debt of 4 g3, and the second expects none.
        ClawbackDebt::SetAll({});
    }
}

TEST_F(OpsOrderTest, UploadsWaitForPendingOrdersAndCarryTheAppliedSequence) {
    EXPECT_TRUE(OpsOrder::UploadAllowed(false)) << "an account without orders uploads at once";
    Json node = Json::Object();
    // A snapshot without a saved order state gives no sequence to report, so the node stays as it
    // was.
    OpsOrder::AddRcheck(node, CloudSnapshot{}, 5);
    EXPECT_FALSE(node.Has("rcheck"));

    // Keeps the order from being applied once it is read, which gives the pending state that must
    // hold uploads back.
    NetworkManager::Instance()->gameDataReady = false;
    Post(2, Json::Object({{"x", Order(1, "grant", Json::Object({{"g2", 1}}))}}));
    // A failed upload reads the orders again, once the last read is 20 seconds old.
    RunSeconds(21);
    OpsOrder::OnUploadFailed(CloudSyncManager::UploadFailReason::StaleSkipped);
    ASSERT_TRUE(RunUntil([] { return OpsOrder::ServerSeq() == 2; }, 40));
    // Refused with true passed as well, so the argument doesn't override a pending order.
    EXPECT_FALSE(OpsOrder::UploadAllowed(true));
    NetworkManager::Instance()->gameDataReady = true;
    Settle(2);
    EXPECT_TRUE(OpsOrder::UploadAllowed(false));

    CloudSnapshot snapshot;
    // The sequence is taken from the state inside the snapshot, so the report matches the data
    // uploaded with it. It is 2 although the node lists just order 1, because a missing number
    // counts as passed.
    snapshot.strPrefs[OpsOrder::STATE_KEY] = Preferences::GetString(OpsOrder::STATE_KEY);
    OpsOrder::AddRcheck(node, snapshot, 1234);
    EXPECT_EQ(node["rcheck"], Json::Object({{"seq", 2}, {"ts", 1234}}));
}

TEST_F(OpsOrderTest, ARestoreKeepsNoDebtWithoutItsOrderStateAndDropsTheJournal) {
    Preferences::SetString(OpsOrder::JOURNAL_KEY, "{}");
    Preferences::SetString(ClawbackDebt::PREF_KEY, R"({"g2":5})");
    Preferences::SetString(UsageCounter::PREF_KEY, "{}");
    // Read once before the restore, to show that the stored text was in effect and that the later
    // 0 comes from the restore.
    EXPECT_EQ(ClawbackDebt::Get("g2"), 5);
    // The snapshot brings a debt of 9 but no order state to explain it, so neither the 9 nor the
    // local 5 is kept.
    OpsOrder::OnSnapshotApplied({{ClawbackDebt::PREF_KEY, R"({"g2":9})"}});
    EXPECT_EQ(ClawbackDebt::Get("g2"), 0);
    EXPECT_FALSE(Preferences::HasKey(ClawbackDebt::PREF_KEY));
    EXPECT_FALSE(Preferences::HasKey(OpsOrder::JOURNAL_KEY));
    EXPECT_FALSE(Preferences::HasKey(UsageCounter::PREF_KEY));

    const OpsOrder::State restored{.u = uid, .s = 3};
    const std::string text = OpsOrder::SerializeState(restored);
    Preferences::SetString(OpsOrder::STATE_KEY, text);
    // The debt preference was removed above, so the 9 can come from the snapshot alone, accepted
    // now that the order state is with it.
    OpsOrder::OnSnapshotApplied({{OpsOrder::STATE_KEY, text}, {ClawbackDebt::PREF_KEY, R"({"g2":9})"}});
    EXPECT_EQ(ClawbackDebt::Get("g2"), 9);
    EXPECT_EQ(OpsOrder::AppliedSeq(uid), 3);
}

// What is still owed is one total per item, shared out from the newest incident backwards. Of 60,
// the new one takes its full 50 and the old one the other 10, so 90 of its 100 count as repaid:
// gains pay off the oldest first.
TEST_F(OpsOrderTest, IncidentsOweTheNewestFirst) {
    OpsOrder::State state{.u = uid, .s = 2};
    state.inc.push_back({.id = "old", .at = 1, .owe = {{"g2", 100}}});
    state.inc.push_back({.id = "new", .at = 2, .owe = {{"g2", 50}}});
    Preferences::SetString(OpsOrder::STATE_KEY, OpsOrder::SerializeState(state));
    ClawbackDebt::SetAll({{"g2", 60}});

    const auto views = OpsOrder::Incidents();
    ASSERT_EQ(views.size(), 2U);
    EXPECT_EQ(views[0].id, "old");
    EXPECT_EQ(views[0].remain.ValueOr("g2"), 10);
    EXPECT_EQ(views[0].repaid.ValueOr("g2"), 90);
    EXPECT_EQ(views[1].remain.ValueOr("g2"), 50);
    EXPECT_EQ(views[1].repaid.ValueOr("g2"), 0);
}

TEST_F(OpsOrderTest, TheStatusMailListsWhatIsOwedThenTheRecoveryForThreeDays) {
    EXPECT_EQ(OpsOrder::StatusMail(), nullptr);
    // With nothing held, both items of the order become debt in full, which gives the 300 and the
    // 2 in the title.
    Account().Dia = 0;
    Ticket(3001)->TicketCount = 0;
    Post(1, Json::Object({{"a", Order(1, "deduct", Json::Object({{"g2", 300}, {"t3001", 2}}))}}));
    Settle(1);
    auto mail = OpsOrder::StatusMail();
    ASSERT_TRUE(mail);
    EXPECT_TRUE(OpsOrder::IsStatusMail(*mail));
    EXPECT_EQ(mail->content.list[1].title,
              "[Recovery] Remaining " + OpsOrder::ItemName("g2") + " 300 · " + OpsOrder::ItemName("t3001") + " 2");
    EXPECT_FALSE(OpsOrder::DismissDoneStatus()) << "a running recovery stays";

    // Stands in for repayment. The incident stays in the saved state, so the mail turns from the
    // amounts owed to the finished text.
    ClawbackDebt::SetAll({});
    mail = OpsOrder::StatusMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->content.list[0].title, "[회수 현황] 회수 완료") << "nothing was ever taken";
    EXPECT_TRUE(OpsOrder::DismissDoneStatus());
    EXPECT_EQ(OpsOrder::StatusMail(), nullptr);
    EXPECT_FALSE(OpsOrder::DismissDoneStatus());

    // Takes back the dismissal, so that time alone can end the mail: 73 hours is one more than
    // three days.
    Preferences::DeleteKey(OpsOrder::KEY_STATUS_DISMISS);
    ASSERT_TRUE(OpsOrder::StatusMail());
    PassTime(TimeSpan::FromHours(73));
    EXPECT_EQ(OpsOrder::StatusMail(), nullptr);
}

TEST_F(OpsOrderTest, TheBriefingNamesFourKindsDiamondsFirstAndTheWatchRemembersOpenIncidents) {
    OpsOrder::IncidentView view{.id = "inc", .owe = {{"g2", 1}}};
    // Diamonds move to the front and the rest keep this order, so the four named are g2, t3002, g8
    // and t3001, while g3 and t3003 make up the two more.
    view.remain = {{"t3002", 1}, {"g8", 2}, {"t3001", 3}, {"g3", 4}, {"g2", 1500}, {"t3003", 5}};
    const std::string text = DebtClearedNotice::RemainText(view);
    EXPECT_TRUE(text.starts_with(OpsOrder::ItemName("g2") + " [ff5a5a]1,500[-], ")) << text;
    EXPECT_TRUE(text.ends_with(OpsOrder::ItemName("t3001") + " [ff5a5a]3[-] and 2 more")) << text;

    Utility::nowScene = SCENE::INGAME;
    Account().Dia = 0;
    Post(1, Json::Object({{"a", Order(1, "deduct", Json::Object({{"g2", 50}}))}}));
    Settle(1);
    const std::string key = DebtClearedNotice::OpenKey(Account().UserID);
    // This check has to come while the 50 are still owed, as it is what puts the incident on the
    // stored list. The gain of 60 then clears the debt, and the next check finds a listed incident
    // to take off.
    DebtClearedNotice::Check();
    EXPECT_EQ(Preferences::GetString(key), "inc1");
    AsSetup([&] { Account().AddGoods(2, 60); });
    DebtClearedNotice::Check();
    EXPECT_EQ(Preferences::GetString(key), "") << "the cleared incident leaves the list, once";
}

}  // namespace
}  // namespace vorlane
