// The bridge between the server's mailboxes and the mailbox on the device.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/LinkReward.h"
#include "game/content/missions/MailExpiry.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/Debug.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

using Callback = std::function<void()>;

constexpr const char* kLocalPrefix = "local_";
constexpr const char* kGlobalPrefix = "g_";
constexpr const char* kPurchaseFixPrefix = "iapfix_";
constexpr const char* kGlobalMails = "global_mails";
constexpr const char* kDefaultTitle = "Arena Reward";
constexpr int kMailLifeDays = 30;
constexpr int kClaimed = 1;
/// What the server gives a purchase fix that it may reopen.
constexpr int kClosed = 2;

void Run(const Callback& callback) {
    if (callback) callback();
}

std::string MailsOf(const std::string& mailboxKey) {
    return "mailbox/" + mailboxKey + "/mails";
}

/// A whole number from an integer, a whole real or decimal text; none for anything else.
std::optional<std::int64_t> WholeOf(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) {
        const double real = value.AsDouble();
        if (!std::isfinite(real)) return std::nullopt;
        return TruncToInt64(real);
    }
    if (value.IsText()) {
        if (const auto whole = ParseInt64(Trim(value.AsText()))) return whole;
        if (const auto real = ParseDouble(Trim(value.AsText())); real && std::isfinite(*real)) {
            return TruncToInt64(*real);
        }
    }
    return std::nullopt;
}

/// A mail id names one document of the mailbox, never a path.
bool IsMailId(const std::string& id) {
    return !id.empty() && id.find('/') == std::string::npos && id != "." && id != "..";
}

/// A document that cannot be read is left out of a run, and the run goes on with the next.
struct UnreadableMail {};

std::int64_t WholeOrThrow(const Json& value) {
    const auto whole = WholeOf(value);
    if (!whole) throw UnreadableMail{};
    return *whole;
}

int StatusOf(const Json& fields) {
    const Json& status = fields["status"];
    return status.IsNull() ? 0 : SaturatingCast<int>(WholeOrThrow(status));
}

/// A moment as the store's time or as Unix milliseconds.
std::optional<std::int64_t> UnixMsOf(const Json& value) {
    if (const auto time = DocumentTime::ToUnixMs(value)) return time;
    return WholeOf(value);
}

std::int64_t UnixMsOrThrow(const Json& value) {
    const auto ms = UnixMsOf(value);
    if (!ms) throw UnreadableMail{};
    return *ms;
}

DateTime LocalTimeOfMs(std::int64_t unixMs) {
    return DateTime::FromUnixMs(unixMs).ToLocalTime();
}

/// The server's reward mails keep their lines as the device's mails do, under "list".
const Json& LinesOf(const Json& items) {
    return items.IsObject() ? items["list"] : items;
}

std::vector<MailInfo::MailItem::MailItemInfo> ItemLines(const Json& items) {
    std::vector<MailInfo::MailItem::MailItemInfo> lines;
    if (!LinesOf(items).IsArray()) return lines;
    for (const Json& line : LinesOf(items).Items()) {
        if (!line.IsObject() || !line.Has("count")) continue;
        const std::int64_t count = WholeOrThrow(line["count"]);
        if (count < 1) continue;
        const Json& key = line["key"];
        lines.push_back({.key = key.IsNull() ? "0" : key.ToText(), .count = count});
    }
    return lines;
}

void AddEntitlements(std::vector<std::string>& into, const Json& entitlements, bool* changed = nullptr) {
    if (!entitlements.IsArray()) return;
    for (const Json& word : entitlements.Items()) {
        if (word.IsNull()) continue;
        std::string text = word.ToText();
        if (text.empty() || std::ranges::find(into, text) != into.end()) continue;
        into.push_back(std::move(text));
        if (changed) *changed = true;
    }
}

/// Mail ids kept per mailbox in one preference, as a JSON object of arrays. The newest `cap` ids of a mailbox stay.
class MailboxIds {
public:
    constexpr MailboxIds(const char* key, std::size_t cap) : key(key), cap(cap) {}

    std::vector<std::string> Of(const std::string& mailboxKey) const {
        std::vector<std::string> ids;
        const Json all = All();
        for (const Json& id : all[mailboxKey].Items()) ids.push_back(id.ToText());
        return ids;
    }
    bool Holds(const std::string& mailboxKey, const std::string& id) const {
        const std::vector<std::string> ids = Of(mailboxKey);
        return std::ranges::find(ids, id) != ids.end();
    }
    void Add(const std::string& mailboxKey, const std::string& id) const {
        if (Holds(mailboxKey, id)) return;
        Json all = All();
        Json& ids = all.Slot(mailboxKey);
        if (!ids.IsArray()) ids = Json::Array();
        ids.Push(id);
        if (ids.Size() > cap) {
            Json kept = Json::Array();
            std::size_t index = 0;
            for (const Json& held : ids.Items()) {
                if (index++ >= ids.Size() - cap) kept.Push(held);
            }
            ids = std::move(kept);
        }
        Store(all);
    }
    void Drop(const std::string& mailboxKey, const std::string& id) const {
        Json all = All();
        Json* ids = all.Find(mailboxKey);
        if (!ids || !ids->IsArray()) return;
        Json kept = Json::Array();
        for (const Json& held : ids->Items()) {
            if (held.ToText() != id) kept.Push(held);
        }
        if (kept.Size() == ids->Size()) return;
        if (kept.Size() == 0) {
            all.Erase(mailboxKey);
        } else {
            *ids = std::move(kept);
        }
        Store(all);
    }

private:
    Json All() const {
        Json all = Json::Parse(Preferences::GetString(key)).value_or(Json());
        return all.IsObject() ? all : Json::Object();
    }
    void Store(const Json& all) const {
        if (all.Size() == 0) {
            Preferences::DeleteKey(key);
        } else {
            Preferences::SetString(key, all.Dump());
        }
        // Inside an action the flush waits for its end, and the ids land with the claim.
        Preferences::Flush();
    }

    const char* key;
    std::size_t cap;
};

/// A mailbox keeps a mail for some weeks: far fewer than this many are claimed in that time.
constexpr std::size_t kKeptIds = 500;

/// The claims whose write has not reached the server yet, per mailbox. They stay on this device alone: a claim that
/// is lost would let the next run bring the claimed mail back, and pay it twice.
constexpr MailboxIds UnsentClaims{"ServerMail_UnsentClaims", kKeptIds};
/// The claims that this device made and reported, per mailbox; on this device alone, so that a copy of the save that
/// replaces this one cannot take them away.
constexpr MailboxIds ReportedClaims{"ServerMail_ReportedClaims", kKeptIds};
/// The server mails whose rewards the save holds, per mailbox. It travels with the save.
constexpr MailboxIds AppliedGrants{RankingManager::kAppliedGrantsKey, kKeptIds};

/// A mail that this device claimed, in a save that lacks its rewards: a copy from before the claim, or from a device
/// that never claimed it, replaced the save. The server's claimed mark then stands for a grant that was lost, and the
/// mail is offered again, once. A mail that this device never claimed is another device's, and stays claimed.
bool IsLostGrant(const std::string& mailboxKey, const std::string& id) {
    return ReportedClaims.Holds(mailboxKey, id) && !AppliedGrants.Holds(mailboxKey, id);
}

}  // namespace

std::shared_ptr<MailInfo> RankingManager::BuildServerMail(const std::string& id, const Json& fields,
                                                          const AccountManager& account, int status) {
    auto mail = std::make_shared<MailInfo>();
    mail->_id = id;
    mail->type = "reward";
    mail->status = status;
    mail->title = fields["title"].IsNull() ? kDefaultTitle : fields["title"].ToText();

    const auto created = DocumentTime::ToUnixMs(fields["createdAt"]);
    mail->createdAt = created ? LocalTimeOfMs(*created) : account.ServerTime();
    const auto expires = UnixMsOf(fields["expireAt"]);
    mail->expireAt = expires ? LocalTimeOfMs(*expires) : account.ServerTime().AddDays(kMailLifeDays);

    if (const Json& titles = fields["titleLoc"]; titles.IsObject()) {
        for (const auto& [language, text] : titles.Members()) {
            const std::string title = text.ToText();
            if (language.empty() || title.empty()) continue;
            mail->content.list.push_back({.lang = language, .title = title, .content = title});
        }
    }
    if (mail->content.list.empty()) {
        mail->content.list.push_back({.lang = "ALL", .title = mail->title, .content = mail->title});
    }
    mail->items.list = ItemLines(fields["items"]);
    AddEntitlements(mail->entitlements, fields["entitlements"]);
    return mail;
}

void RankingManager::SyncServerMail(const Callback& onDone) {
    // A server-2 character cannot link the account itself; one linked on server 1 is rewarded here instead.
    S2LinkReward::GrantIfNeeded();
    if (!isReady || currentUid.empty()) return Run(onDone);
    MergeServerMailbox(S2Guard::ProfileKey(currentUid), onDone);
}

void RankingManager::ResendUnsentClaims(const std::string& mailboxKey) {
    // A claim whose rewards are not all on the disk yet waits, as its first write does.
    if (!SaveTransaction::IsAllOnDisk()) return;
    for (const std::string& id : UnsentClaims.Of(mailboxKey)) WriteClaim(mailboxKey, id);
}

void RankingManager::MergeServerMailbox(const std::string& mailboxKey, const Callback& onDone) {
    ResendUnsentClaims(mailboxKey);
    Cloud::Documents().Find(
        {.collection = MailsOf(mailboxKey)}, Bind([this, mailboxKey, onDone](const CloudResult& found) {
            if (!found.Ok() || !found.value.IsArray()) return Run(onDone);
            if (S2Guard::ProfileKey(currentUid) != mailboxKey) return Run(onDone);
            const Ref<AccountManager> account = AccountManager::Existing();
            if (!account) return Run(onDone);

            ServerStatus serverStatus;
            std::vector<std::string> expired;
            bool changed = false;
            for (const Json& document : found.value.Items()) {
                const std::string id = document["id"].ToText();
                try {
                    changed |=
                        MergeMailboxDocument(*account, mailboxKey, id, document["fields"], serverStatus, expired);
                } catch (const UnreadableMail&) {
                    Debug::LogWarning("[Mail] skipped an unreadable server mail " + id);
                }
            }
            if (!expired.empty()) DeleteServerMails(expired);
            SyncGlobalMails(serverStatus, changed, onDone, mailboxKey);
        }));
}

bool RankingManager::MergeMailboxDocument(AccountManager& account, const std::string& mailboxKey, const std::string& id,
                                          const Json& fields, ServerStatus& serverStatus,
                                          std::vector<std::string>& expired) {
    const int status = StatusOf(fields);
    serverStatus[id] = status;
    // The server has the claim now, or settled it otherwise.
    if (status != 0) UnsentClaims.Drop(mailboxKey, id);
    const bool lost = status == kClaimed && IsLostGrant(mailboxKey, id);

    RecordList<MailInfo>& mails = account.MailList;
    const std::shared_ptr<MailInfo> local = FindRecord(mails, &MailInfo::_id, id);
    if (MailExpiry::IsExpiredDoc(id, fields, account.ServerTime())) {
        expired.push_back(id);
        if (!local) return false;
        std::erase(mails, local);
        return true;
    }
    if (!local) {
        if (UnsentClaims.Holds(mailboxKey, id) && !lost) return false;
        const auto mail = BuildServerMail(id, fields, account, lost ? 0 : status);
        const Json& info = fields["info"];
        if (mail->items.list.empty() && !(info.IsBool() && info.AsBool())) return false;
        mails.insert(mails.begin(), mail);
        return true;
    }
    if (status != 0) {
        if (local->status != 0 || lost) return false;
        local->status = status;
        return true;
    }
    if (local->status == 0) {
        if (!local->entitlements.empty()) return false;
        bool added = false;
        AddEntitlements(local->entitlements, fields["entitlements"], &added);
        return added;
    }
    if (local->status == kClosed && id.starts_with(kPurchaseFixPrefix)) {
        local->status = 0;
        if (LinesOf(fields["items"]).IsArray()) local->items.list = ItemLines(fields["items"]);
        if (fields["entitlements"].IsArray()) {
            local->entitlements.clear();
            AddEntitlements(local->entitlements, fields["entitlements"]);
        }
        return true;
    }
    return false;
}

void RankingManager::SyncGlobalMails(const ServerStatus& serverStatus, bool changed, const Callback& onDone,
                                     const std::string& mailKey) {
    const auto finish = [onDone](bool save) {
        if (save) {
            if (const Ref<AccountManager> account = AccountManager::Existing()) account->SaveMailList();
        }
        Run(onDone);
    };
    Cloud::Documents().Find(
        {.collection = kGlobalMails},
        Bind([this, serverStatus, changed, finish, onDone, mailKey](const CloudResult& found) mutable {
            // The account or server changed meanwhile: this run's findings belong to the other one.
            if (S2Guard::ProfileKey(currentUid) != mailKey) return Run(onDone);
            const Ref<AccountManager> account = AccountManager::Existing();
            if (!found.Ok() || !found.value.IsArray() || !account) return finish(changed);

            for (const Json& document : found.value.Items()) {
                const std::string id = document["id"].ToText();
                try {
                    changed |= AddGlobalMail(*account, mailKey, id, document["fields"], serverStatus);
                } catch (const UnreadableMail&) {
                    Debug::LogWarning("[Mail] skipped an unreadable global mail " + id);
                }
            }
            finish(changed);
        }));
}

bool RankingManager::AddGlobalMail(AccountManager& account, const std::string& mailKey, const std::string& id,
                                   const Json& fields, const ServerStatus& serverStatus) {
    if (id.empty() || !id.starts_with(kGlobalPrefix)) return false;
    const bool lost = IsLostGrant(mailKey, id);
    if (const auto status = serverStatus.find(id); status != serverStatus.end() && status->second != 0) {
        if (status->second != kClaimed || !lost) return false;
    }
    if (UnsentClaims.Holds(mailKey, id) && !lost) return false;
    if (FindRecord(account.MailList, &MailInfo::_id, id)) return false;

    // A mail for one server names it; one that names none is for both.
    if (const Json& server = fields["server"]; !server.IsNull()) {
        const int here = mailKey.ends_with(ServerContext::S2_SUFFIX) ? ServerContext::S2 : ServerContext::S1;
        if (WholeOf(server) != here) return false;
    }
    const Json& expireAt = fields["expireAt"];
    if (expireAt.IsNull()) return false;
    const DateTime now = account.ServerTime();
    if (LocalTimeOfMs(UnixMsOrThrow(expireAt)) <= now) return false;
    if (const Json& startAt = fields["startAt"]; !startAt.IsNull() && LocalTimeOfMs(UnixMsOrThrow(startAt)) > now) {
        return false;
    }

    const auto mail = BuildServerMail(id, fields, account, 0);
    if (mail->items.list.empty()) return false;
    account.MailList.insert(account.MailList.begin(), mail);
    return true;
}

void RankingManager::MarkServerMailClaimed(const std::string& mailId) {
    if (!IsMailId(mailId) || mailId.starts_with(kLocalPrefix) || currentUid.empty()) return;
    const std::string mailboxKey = S2Guard::ProfileKey(currentUid);
    // Kept until the server has it, so that neither a later run nor a second device pays it again. These land with the
    // claim's own action, the rewards included.
    UnsentClaims.Add(mailboxKey, mailId);
    ReportedClaims.Add(mailboxKey, mailId);
    AppliedGrants.Add(mailboxKey, mailId);
    // The server hears of the claim only once the claim and its rewards are on the disk: a kill between the two would
    // keep the mark on the server and lose the rewards. Until then, and after a kill, the unsent claims send it.
    SaveTransaction::AfterLanding(Bind([this, mailboxKey, mailId] {
        if (isReady && SaveTransaction::IsAllOnDisk()) WriteClaim(mailboxKey, mailId);
    }));
}

std::vector<std::string> RankingManager::AppliedGrantIds(const std::string& stored) {
    std::vector<std::string> ids;
    const Json all = Json::Parse(stored).value_or(Json());
    if (!all.IsObject()) return ids;
    for (const auto& [mailbox, held] : all.Members()) {
        for (const Json& id : held.Items()) ids.push_back(id.ToText());
    }
    return ids;
}

void RankingManager::WriteClaim(const std::string& mailboxKey, const std::string& mailId) {
    Cloud::Documents().Merge(MailsOf(mailboxKey) + "/" + mailId,
                             Json::Object({{"status", kClaimed}, {"claimedAt", ServerTimestamp()}}),
                             [mailboxKey, mailId](const CloudResult& written) {
                                 if (written.Ok()) UnsentClaims.Drop(mailboxKey, mailId);
                             });
}

void RankingManager::DeleteServerMails(const std::vector<std::string>& mailIds) {
    if (!isReady || currentUid.empty()) return;
    const std::string mailboxKey = S2Guard::ProfileKey(currentUid);
    for (const std::string& id : mailIds) {
        if (!IsMailId(id) || id.starts_with(kLocalPrefix) || id.starts_with(kGlobalPrefix)) continue;
        Cloud::Documents().Delete(MailsOf(mailboxKey) + "/" + id);
    }
}

// ---- Stage milestones ----

void RankingManager::RecordStageMilestone(int stageKey) {
    constexpr int kStagesPerWorld = 1'000'000;
    const int world = stageKey / kStagesPerWorld;
    const auto milestone = StageMilestones().find(world);
    if (milestone == StageMilestones().end() || milestone->second != stageKey) return;
    if (!isReady || currentUid.empty()) return;
    const std::string profileKey = S2Guard::ProfileKey(currentUid);
    const std::string flag = "Local_StageMilestone_w" + std::to_string(world) + "_" + profileKey;
    if (Preferences::GetInt(flag) == 1) return;

    const Json fields =
        Json::Object({{"w" + std::to_string(world), Json::Object({{"stage", stageKey}, {"at", ServerTimestamp()}})}});
    Cloud::Documents().Merge("stage_milestones/" + profileKey, fields, [flag](const CloudResult& written) {
        // A refusal means that the milestone is already on record.
        if (!written.Ok() && !written.Refused()) return;
        Preferences::SetInt(flag, 1);
        Preferences::Flush();
    });
}

}  // namespace vorlane
