/*
 * Places documents in the test cloud as an operator, runs the mail sync, and compares the
 * account's mail list and the server's documents with what is expected. Personal mails lie under
 * the user's mailbox and global ones in a shared collection; a claim on either kind is written as
 * a status into the user's mailbox. SetUp has to sign in before a test may send or look up
 * personal mails, since their paths contain the uid. Claims go out after the call returns, so
 * tests run a few frames before they look at the server.
 */
#include "base/Clock.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/services/FirebaseManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/CloudTestbed.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

/// The server's mailbox and the global mails, pulled into the device's mailbox.
class ServerMailTest : public GameTest {
protected:
    void SetUp() override {
        uid = SignInAsGuest();
        FirebaseManager::InitializeRanking();
        ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
        // The start-up's own run is over.
        RunFrames(4);
    }

    static RankingManager& Rankings() { return *RankingManager::Instance; }

    void Send(const std::string& id, const std::string& fields) {
        Cloud::Client().OperatorSetDocument("mailbox/" + uid + "/mails/" + id, Json::Parse(fields).value());
    }
    static void SendGlobal(const std::string& id, const std::string& fields) {
        Cloud::Client().OperatorSetDocument("global_mails/" + id, Json::Parse(fields).value());
    }
    Json OnServer(const std::string& id) {
        return Cloud::Client().OperatorGetDocument("mailbox/" + uid + "/mails/" + id);
    }

    // SyncServerMail reports through a callback, so frames are run until it has fired. The local
    // list is then up to date, though deletes on the server may still be under way.
    static void Sync() {
        bool done = false;
        Rankings().SyncServerMail([&done] { done = true; });
        ASSERT_TRUE(RunUntil([&done] { return done; }));
    }
    static std::shared_ptr<MailInfo> Local(const std::string& id) {
        return FindRecord(Account().MailList, &MailInfo::_id, id);
    }
    static std::string LocalIds() {
        std::string ids;
        for (const auto& mail : Account().MailList) ids += mail->_id + " ";
        return ids;
    }
    static std::string Later() { return std::to_string(Clock::UnixMs() + kDayMs); }

    std::string uid;
};

TEST_F(ServerMailTest, MailboxDocumentsBecomeMailsAndAnUnreadableOneIsSkipped) {
    Send("a_info", R"({"info": true, "title": "Notice"})");
    Send("b_noinfo", R"({"info": false, "title": "Nothing"})");
    Send("c_items", R"({"title": 7, "titleLoc": {"en": "Gift", "ko": "선물", "fr": ""},
        "items": [{"key": 2, "count": "500"}, {"key": 3, "count": 0}, {"count": 4}, "x"],
        "entitlements": ["p1", null, "", "p1", 42]})");
    // A count given as text is fine when it holds a number, like the "500" above; "many" does not,
    // and that costs the whole mail, not just the item.
    Send("d_bad", R"({"items": [{"key": 2, "count": "many"}]})");
    const std::string later = Later();
    Send("e_after", R"({"items": [{"key": 2, "count": 1}], "expireAt": )" + later + "}");
    Sync();

    EXPECT_EQ(LocalIds(), "e_after c_items a_info ") << "newest first; the unreadable one leaves the rest alone";
    // Of the four items two remain: a zero count and a bare string are skipped, while an item
    // without a key gets "0". The empty French title is dropped and the number 7 becomes text. The
    // entitlements lose null, the empty text and the second p1, and 42 becomes "42".
    const auto gift = Local("c_items");
    EXPECT_EQ(gift->title, "7");
    ASSERT_EQ(gift->content.list.size(), 2u);
    EXPECT_EQ(gift->content.list[1].lang, "ko");
    ASSERT_EQ(gift->items.list.size(), 2u);
    EXPECT_EQ(gift->items.list[0].key, "2");
    EXPECT_EQ(gift->items.list[0].count, 500);
    EXPECT_EQ(gift->items.list[1].key, "0");
    EXPECT_EQ(gift->entitlements, (std::vector<std::string>{"p1", "42"}));
    EXPECT_EQ(Local("a_info")->content.list.at(0).lang, "ALL");
    EXPECT_EQ(Local("e_after")->expireAt, DateTime::FromUnixMs(std::stoll(later)).ToLocalTime());

    Sync();
    EXPECT_EQ(LocalIds(), "e_after c_items a_info ") << "nothing arrives twice";
}

TEST_F(ServerMailTest, TheServersStatusSettlesTheLocalOneAndAPurchaseFixReopens) {
    Send("paid", R"({"items": [{"key": 2, "count": 1}]})");
    Send("kept", R"({"items": [{"key": 2, "count": 1}]})");
    Send("iapfix_1", R"({"items": [{"key": 2, "count": 1}]})");
    Send("rankweekly_old", R"({"items": [{"key": 2, "count": 1}]})");
    Sync();
    // Both now differ from the server, which has no status for kept and will reopen iapfix_1: one
    // local claim must survive the sync, the other give way.
    Local("kept")->status = 1;
    Local("iapfix_1")->status = 2;

    Send("paid", R"({"status": 1, "items": [{"key": 2, "count": 1}]})");
    // An explicit 0 under this id takes the local 2 back to 0, and items and entitlements are
    // replaced with it, so the new content can be claimed.
    Send("iapfix_1", R"({"status": 0, "items": [{"key": 5, "count": 9}], "entitlements": ["p7"]})");
    Send("rankweekly_old", R"({"expireAt": 1000, "items": [{"key": 2, "count": 1}]})");
    Sync();
    EXPECT_EQ(Local("paid")->status, 1);
    EXPECT_EQ(Local("kept")->status, 1) << "a claim on the device is never undone";
    EXPECT_EQ(Local("iapfix_1")->status, 0);
    EXPECT_EQ(Local("iapfix_1")->items.list.at(0).count, 9);
    EXPECT_EQ(Local("iapfix_1")->entitlements, (std::vector<std::string>{"p7"}));
    EXPECT_FALSE(Local("rankweekly_old"));
    RunFrames(4);
    EXPECT_TRUE(OnServer("rankweekly_old").IsNull()) << "and gone from the server in the same run";

    // Of these ids, paid alone names a document sent here; the others must not keep it from being
    // deleted.
    Rankings().DeleteServerMails({"local_1", "g_1", "paid", "../x"});
    RunFrames(4);
    EXPECT_TRUE(OnServer("paid").IsNull());
}

TEST_F(ServerMailTest, AGlobalMailArrivesOnceAndItsClaimOutlivesTheDevicesList) {
    const std::string later = Later();
    SendGlobal("g_gift", R"({"expireAt": )" + later + R"(, "items": [{"key": 2, "count": 100}]})");
    SendGlobal("g_noexpiry", R"({"items": [{"key": 2, "count": 100}]})");
    const std::string muchLater = std::to_string(Clock::UnixMs() + 10 * kDayMs);
    // Begins in one day and ends in ten: absent from the first sync, present once a day and a half
    // has passed.
    SendGlobal("g_soon",
               R"({"expireAt": )" + muchLater + R"(, "startAt": )" + later + R"(, "items": [{"key": 2, "count": 1}]})");
    SendGlobal("g_bad", R"({"expireAt": "never", "items": [{"key": 2, "count": 1}]})");
    SendGlobal("g_empty", R"({"expireAt": )" + later + "}");
    // Complete in its fields, but the id lacks the g_ prefix, so it is not taken for a global
    // mail.
    SendGlobal("plain", R"({"expireAt": )" + later + R"(, "items": [{"key": 2, "count": 1}]})");
    Sync();
    EXPECT_EQ(LocalIds(), "g_gift ");

    // Claiming a global mail creates a document of that id in the user's own mailbox. The next
    // sync goes by that record, which is why emptying the local list does not bring the mail back.
    Rankings().MarkServerMailClaimed("g_gift");
    RunFrames(4);
    EXPECT_EQ(OnServer("g_gift")["status"], Json(1));
    Account().MailList.clear();
    Sync();
    EXPECT_EQ(LocalIds(), "") << "the claim on the server keeps it away";

    PassTime(TimeSpan::FromDays(1.5));
    Sync();
    EXPECT_EQ(LocalIds(), "g_soon ") << "a mail that has begun arrives";
}

TEST_F(ServerMailTest, AGlobalMailThatNamesAServerReachesThatServersCharactersAlone) {
    const std::string mail = R"("expireAt": )" + Later() + R"(, "items": [{"key": 2, "count": 10}])";
    SendGlobal("g_both", "{" + mail + "}");
    SendGlobal("g_one", R"({"server": 1, )" + mail + "}");
    SendGlobal("g_two", R"({"server": 2, )" + mail + "}");
    SendGlobal("g_twotext", R"({"server": "2", )" + mail + "}");
    SendGlobal("g_three", R"({"server": 3, )" + mail + "}");
    Sync();
    EXPECT_EQ(LocalIds(), "g_one g_both ");

    Account().MailList.clear();
    // The list was emptied first, so what stands in it afterwards came from the run after the
    // switch. A mail that names no server arrives on both sides, and the text "2" counts like the
    // number.
    ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    ASSERT_EQ(S2Guard::ProfileKey(uid), uid + ServerContext::S2_SUFFIX);
    Sync();
    EXPECT_EQ(LocalIds(), "g_twotext g_two g_both ");
}

TEST_F(ServerMailTest, AClaimThatDidNotReachTheServerIsSentAgainAndKeepsTheMailAway) {
    const std::string later = Later();
    SendGlobal("g_gift", R"({"expireAt": )" + later + R"(, "items": [{"key": 2, "count": 100}]})");
    Send("arena_1", R"({"items": [{"key": 2, "count": 5}]})");
    Sync();
    ASSERT_EQ(LocalIds(), "g_gift arena_1 ");

    // Claimed and thrown away while the network is gone: the usual order of the mailbox.
    Cloud::Client().SetOffline(true);
    // Offline, the claim can only be remembered on the device; the later sync has to combine it
    // with server documents that still say unclaimed.
    Rankings().MarkServerMailClaimed("g_gift");
    Rankings().MarkServerMailClaimed("arena_1");
    RunFrames(4);
    Account().MailList.clear();
    Cloud::Client().SetOffline(false);
    RunSeconds(2);

    Sync();
    EXPECT_EQ(LocalIds(), "arena_1 ") << "the mailbox's mail comes back claimed, the global one not at all";
    EXPECT_EQ(Local("arena_1")->status, 1);
    RunFrames(4);
    EXPECT_EQ(OnServer("g_gift")["status"], Json(1));
    EXPECT_EQ(OnServer("arena_1")["status"], Json(1));
    EXPECT_EQ(OnServer("arena_1")["items"].Size(), 1u) << "only the status is the device's to write";
}

TEST_F(ServerMailTest, AClaimReachesTheServerOnlyOnceItsActionHasLanded) {
    Send("arena_1", R"({"items": [{"key": 2, "count": 5}]})");
    Sync();
    {
        // While this scope is open the claim is held back; leaving the block ends the action, and
        // then the status may be written. Sent earlier, a kill in between could leave a mail
        // marked claimed whose reward was never saved.
        const auto whole = SaveTransaction::Scope();
        Rankings().MarkServerMailClaimed("arena_1");
        RunFrames(4);
        EXPECT_EQ(OnServer("arena_1")["status"], Json()) << "nothing of the action is on the disk yet";
    }
    RunFrames(4);
    EXPECT_EQ(OnServer("arena_1")["status"], Json(1));
}

TEST_F(ServerMailTest, AGrantThatTheKeptSaveLacksIsOfferedOnceAndAnotherDevicesClaimStands) {
    const std::string later = Later();
    SendGlobal("g_gift", R"({"expireAt": )" + later + R"(, "items": [{"key": 2, "count": 100}]})");
    Send("arena_1", R"({"items": [{"key": 2, "count": 5}]})");
    Send("theirs", R"({"items": [{"key": 2, "count": 7}]})");
    Sync();
    for (const char* id : {"g_gift", "arena_1"}) {
        Local(id)->status = 1;
        Rankings().MarkServerMailClaimed(id);
    }
    RunFrames(4);
    // Another device claimed this one.
    Send("theirs", R"({"status": 1, "items": [{"key": 2, "count": 7}]})");

    // A copy of the save from before the claims replaces this one: it has the mails unclaimed, or not at all.
    Preferences::DeleteKey(RankingManager::kAppliedGrantsKey);
    // The global mail stands first in the list, so this removes g_gift; arena_1 stays and is
    // merely set back to unclaimed.
    Account().MailList.erase(Account().MailList.begin());
    Local("arena_1")->status = 0;
    Sync();
    EXPECT_EQ(LocalIds(), "g_gift theirs arena_1 ");
    EXPECT_EQ(Local("g_gift")->status, 0) << "the global mail comes back to be claimed";
    EXPECT_EQ(Local("arena_1")->status, 0) << "this device's claim is not in the kept save";
    EXPECT_EQ(Local("theirs")->status, 1) << "the other device was paid";

    // Claimed again, they are in the save, and the next run settles them as before.
    for (const char* id : {"g_gift", "arena_1"}) {
        Local(id)->status = 1;
        Rankings().MarkServerMailClaimed(id);
    }
    RunFrames(4);
    Account().MailList.clear();
    Sync();
    EXPECT_EQ(LocalIds(), "theirs arena_1 ");
    EXPECT_EQ(Local("arena_1")->status, 1);
}

}  // namespace
}  // namespace vorlane
