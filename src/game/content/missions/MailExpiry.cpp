/*
 * Decides whether a rank mail is past its date, and removes such mails. IsExpired reads the local
 * record and IsExpiredDoc the server's document; both let through whatever lacks the rank prefix
 * or a date. Purge applies the local test to the account's list, saves it, then passes the removed
 * ids to the server side.
 */
#include "game/content/missions/MailExpiry.h"

#include <cmath>
#include <optional>

#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/MailInfo.h"
#include "game/social/arena/RankingManager.h"

namespace vorlane {
namespace {

/// Unix milliseconds from a whole number, a whole real or decimal text.
std::optional<std::int64_t> UnixMsOf(const Json& value) {
    if (value.GetKind() == Json::Kind::Int) return value.AsInt64();
    if (value.IsDouble()) {
        const double real = value.AsDouble();
        // The bound lies just below the largest 64-bit integer, about 9.22e18, so the conversion
        // below cannot overflow; fractions, infinities and NaN give no value.
        if (!std::isfinite(real) || std::trunc(real) != real || std::fabs(real) > 9.2e18) return std::nullopt;
        return TruncToInt64(real);
    }
    if (value.IsText()) return ParseInt64(value.AsText());
    return std::nullopt;
}

}  // namespace

bool MailExpiry::IsRankMail(std::string_view id) {
    return !id.empty() && id.starts_with(PREFIX);
}

bool MailExpiry::IsExpired(const MailInfo* m, DateTime serverTimeLocal) {
    // A default date means no expiry. A mail whose date equals the current time is already
    // expired.
    return m && IsRankMail(m->_id) && m->expireAt != DateTime() && m->expireAt <= serverTimeLocal;
}

bool MailExpiry::IsExpiredDoc(std::string_view id, const Json& data, DateTime serverTimeLocal) {
    if (!IsRankMail(id) || !data.IsObject()) return false;
    const Json& expireAt = data["expireAt"];
    if (expireAt.IsNull()) return false;
    const std::optional<std::int64_t> ms = UnixMsOf(expireAt);
    if (!ms) return false;
    return DateTime::FromUnixMs(*ms).ToLocalTime() <= serverTimeLocal;
}

int MailExpiry::Purge(AccountManager* am) {
    if (!am) return 0;

    const DateTime now = am->ServerTime();
    std::vector<std::string> removed;
    RecordList<MailInfo>& mails = am->MailList;
    // Walked from the end, so that an erase shifts only entries already looked at.
    for (std::size_t i = mails.size(); i-- > 0;) {
        if (!IsExpired(mails[i].get(), now)) continue;
        // The id is copied out first, since the erase may free the record.
        removed.push_back(mails[i]->_id);
        mails.erase(mails.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (removed.empty()) return 0;

    am->SaveMailList();
    if (RankingManager::Instance) RankingManager::Instance->DeleteServerMails(removed);
    return static_cast<int>(removed.size());
}

}  // namespace vorlane
