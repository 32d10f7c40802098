#pragma once

#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/Json.h"

namespace vorlane {

class AccountManager;
struct MailInfo;

/// Weekly rank mails expire; every other mail keeps its expiry date without effect in the mailbox.
class MailExpiry {
public:
    static constexpr std::string_view PREFIX = "rankweekly_";

    static bool IsRankMail(std::string_view id);
    /// Dates are compared as they stand, without regard to their zone.
    static bool IsExpired(const MailInfo* m, DateTime serverTimeLocal);
    /// The same for a server mailbox document; its "expireAt" is Unix milliseconds. False on any conversion error.
    static bool IsExpiredDoc(std::string_view id, const Json& data, DateTime serverTimeLocal);
    /// Drops the expired rank mails from the local list and the server mailbox, and tells how many.
    static int Purge(AccountManager* am);
};

}  // namespace vorlane
