/*
 * Checks when a mail counts as expired, given as a mail record, as a server document or as part of
 * an account's whole list. The first two checks are handed the current time, so their edges can be
 * tested to the second or millisecond. Purge is handed only the account, so its mails are dated
 * around the server time read beforehand.
 */
#include <gmock/gmock.h>

#include "game/content/missions/MailExpiry.h"
#include "game/foundation/records/MailInfo.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class MailExpiryTest : public GameTest {
protected:
    // Sets just the id and the date, the two things that the expiry rule depends on.
    static std::shared_ptr<MailInfo> Mail(std::string id, DateTime expireAt) {
        auto mail = std::make_shared<MailInfo>();
        mail->_id = std::move(id);
        mail->expireAt = expireAt;
        return mail;
    }
};

TEST_F(MailExpiryTest, OnlyARankMailPastItsDateHasExpired) {
    const DateTime now(2025, 1, 15, 12, 0, 0, DateTimeKind::Local);
    // The id must begin with the rank prefix, so the one with an x in front does not expire. A
    // date equal to now is already late, and an unset date never expires.
    const struct {
        std::string id;
        DateTime expireAt;
        bool expired;
    } cases[] = {
        {"rankweekly_1", now, true},
        {"rankweekly_1", now.AddSeconds(-1), true},
        {"rankweekly_1", now.AddSeconds(1), false},
        {"rankweekly_1", DateTime(), false},
        {"local_1", now.AddDays(-1), false},
        {"xrankweekly_1", now.AddDays(-1), false},
        {"", now.AddDays(-1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MailExpiry::IsExpired(Mail(c.id, c.expireAt).get(), now), c.expired) << c.id;
    }
    EXPECT_FALSE(MailExpiry::IsExpired(nullptr, now));
    // The zone marking is not looked at: a UTC date of the same ticks is as late.
    EXPECT_TRUE(MailExpiry::IsExpired(Mail("rankweekly_2", now.WithKind(DateTimeKind::Utc)).get(), now));
}

TEST_F(MailExpiryTest, AServerDocumentExpiresByItsUnixMilliseconds) {
    const DateTime now = DateTime(2025, 1, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime();
    const std::int64_t nowMs = now.ToUnixMs();
    // Takes any JSON value, so that a number, digits in a string, null and a plain word all go
    // through the same check. The last two give no date, and the mail is kept.
    const auto doc = [](Json expireAt) {
        Json data = Json::Object();
        data.Set("expireAt", std::move(expireAt));
        return data;
    };
    EXPECT_TRUE(MailExpiry::IsExpiredDoc("rankweekly_a", doc(nowMs - 1000), now));
    EXPECT_TRUE(MailExpiry::IsExpiredDoc("rankweekly_a", doc(std::to_string(nowMs)), now));
    EXPECT_FALSE(MailExpiry::IsExpiredDoc("rankweekly_a", doc(nowMs + 60'000), now));
    EXPECT_FALSE(MailExpiry::IsExpiredDoc("rankweekly_a", doc(nullptr), now));
    EXPECT_FALSE(MailExpiry::IsExpiredDoc("rankweekly_a", doc("soon"), now));
    EXPECT_FALSE(MailExpiry::IsExpiredDoc("rankweekly_a", Json::Object(), now));
    EXPECT_FALSE(MailExpiry::IsExpiredDoc("arena_a", doc(nowMs - 1000), now));
}

TEST_F(MailExpiryTest, PurgeDropsExpiredRankMailsAndSavesTheRest) {
    const DateTime now = Account().ServerTime();
    // The mail dated exactly now is already due when Purge runs, so two of the four go. The old
    // local mail stays, as its prefix is not the rank one.
    Account().MailList = {Mail("rankweekly_old", now.AddDays(-1)), Mail("local_old", now.AddDays(-1)),
                          Mail("rankweekly_new", now.AddDays(1)), Mail("rankweekly_old2", now)};
    EXPECT_EQ(MailExpiry::Purge(&Account()), 2);
    // Emptied and loaded again, so the two mails checked below come from storage and not from the
    // list in memory.
    Account().MailList.clear();
    Account().LoadMailList();
    ASSERT_EQ(Account().MailList.size(), 2u);
    EXPECT_EQ(Account().MailList[0]->_id, "local_old");
    EXPECT_EQ(Account().MailList[1]->_id, "rankweekly_new");
    EXPECT_EQ(MailExpiry::Purge(&Account()), 0);
    EXPECT_EQ(MailExpiry::Purge(nullptr), 0);
}

}  // namespace
}  // namespace vorlane
