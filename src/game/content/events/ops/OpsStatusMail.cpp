// The recovery status mail: built from the order state and the debts whenever the mailbox lists its mails, never
// stored.

#include <algorithm>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/OpsOrder.h"
#include "game/foundation/records/MailInfo.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

// Builds a status mail on demand from the order state and the debt table. While debts remain,
// StatusMail lists them; once the table is empty it reports completion for a limited time, unless
// DismissDoneStatus has stored a matching mark. The mark joins the user and the time of the last
// order, so a later order makes the old mark stop matching and the completion mail can appear
// again.
std::string DismissMark(const std::string& uid, std::int64_t lastAt) {
    return uid + "|" + std::to_string(lastAt);
}

}  // namespace

// Sorting by length before text puts "t9" ahead of "t10". Amounts below 1 are dropped, so the
// result can be empty even when the map is not; StatusMail then leaves out the item part.
std::string OpsOrder::FmtItems(const Amounts& amounts) {
    std::vector<std::string> kinds;
    for (const auto& [kind, amount] : amounts) {
        if (amount >= 1) kinds.push_back(kind);
    }
    std::ranges::stable_sort(kinds, [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<std::string> parts;
    for (const std::string& kind : kinds) parts.push_back(ItemName(kind) + " " + Format("{0:#,0}", amounts.at(kind)));
    return Join(parts, " · ");
}

// Keeps the raw kinds and zero amounts, as in "t3001:5,t3002:0", and shows an empty map as "-".
std::string OpsOrder::Fmt(const Amounts& amounts) {
    if (amounts.empty()) return "-";
    std::vector<std::string> parts;
    for (const auto& [kind, amount] : amounts) parts.push_back(kind + ":" + std::to_string(amount));
    return Join(parts, ",");
}

// Null means there is no mail to list: the user is not eligible, no incident exists, the
// completion notice has expired or been dismissed, or something threw.
std::shared_ptr<MailInfo> OpsOrder::StatusMail() {
    try {
        std::string uid;
        if (!Eligible(uid)) return nullptr;
        const std::shared_ptr<const State> state = LoadState(uid);
        if (state->inc.empty()) return nullptr;

        const ClawbackDebt::Table debts = ClawbackDebt::All();
        std::string korean;
        std::string english;
        if (debts.empty()) {
            if (NowMs() - state->lastAt > STATUS_DONE_SHOW_MS) return nullptr;
            if (Preferences::GetString(KEY_STATUS_DISMISS) == DismissMark(uid, state->lastAt)) return nullptr;
            Amounts taken;
            // Sums what was taken directly across the incidents; amounts that first became debt
            // are not part of this total.
            for (const Incident& incident : state->inc) Merge(taken, incident.took);
            const std::string items = FmtItems(taken);
            korean = "[회수 현황] 회수 완료" + (items.empty() ? "" : " — 회수: " + items);
            english = "[Recovery] Complete" + (items.empty() ? "" : " — recovered: " + items);
        } else {
            const std::string items = FmtItems(debts);
            korean = "[회수 현황] 남은 회수(마이너스) " + items;
            english = "[Recovery] Remaining " + items;
        }

        auto mail = std::make_shared<MailInfo>();
        mail->_id = STATUS_MAIL_TYPE;
        mail->type = STATUS_MAIL_TYPE;
        mail->title = korean;
        mail->status = 1;
        mail->read = true;
        mail->content.list = {{.lang = "ko", .title = korean}, {.lang = "en", .title = english}};
        // Without a recorded order time, the mail is dated now instead of at the Unix epoch.
        mail->createdAt = (state->lastAt >= 1 ? DateTime::FromUnixMs(state->lastAt) : Clock::UtcNow()).ToLocalTime();
        return mail;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool OpsOrder::IsStatusMail(const MailInfo& mail) {
    return mail.type == STATUS_MAIL_TYPE;
}

// Only the completion notice can be dismissed; while a debt remains this returns false and stores
// nothing. True means a new mark was set, so a second call for the same last order returns false.
bool OpsOrder::DismissDoneStatus() {
    try {
        std::string uid;
        if (!Eligible(uid)) return false;
        const std::shared_ptr<const State> state = LoadState(uid);
        if (state->inc.empty() || !ClawbackDebt::All().empty()) return false;
        const std::string mark = DismissMark(uid, state->lastAt);
        if (Preferences::GetString(KEY_STATUS_DISMISS) == mark) return false;
        Preferences::SetString(KEY_STATUS_DISMISS, mark);
        Preferences::Flush();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vorlane
