// Mail, notices and the goods-change log.

#include "game/actions/ActionSupport.h"
#include "game/social/arena/RankingManager.h"

namespace vorlane {

using namespace actions;

namespace {

// Only the record in memory changes, so the caller has to save the list afterwards. An id that is
// not in the list changes nothing.
void MarkClaimed(const std::string& mailId) {
    if (const auto mail = FindRecord(Account().MailList, &MailInfo::_id, mailId)) mail->status = kClaimed;
}

// Without a RankingManager this does nothing, and the claim then stands in the account's own list
// alone.
void MarkClaimedOnServer(const std::string& mailId) {
    if (RankingManager::Instance) RankingManager::Instance->MarkServerMailClaimed(mailId);
}

}  // namespace

// The account's own list is loaded first. When RankingManager is ready, the reply waits for its
// sync. Otherwise it comes at once, with the mail loaded here.
void NetworkManager::MailReadAll(const Callback& success) {
    Account().LoadMailList();
    if (RankingManager::Instance && RankingManager::Instance->IsReady()) {
        RankingManager::Instance->SyncServerMail([success] { Reply(success); });
    } else {
        Reply(success);
    }
}

void NetworkManager::MailReadUpdated(DateTime /*startTime*/, const Callback& success) {
    Reply(success);
}

void NetworkManager::MailsDelete(const std::vector<std::string>& /*mailIds*/, const Callback& success) {
    Reply(success);
}

// The mailbox grants the rewards in the callback, which land with the claim: never one without the other.

void NetworkManager::MailProcess(const std::string& mailId, bool /*isAll*/, const Callback& success) {
    // This has to stay a named local: it then lives until the function returns, after Reply, so
    // what the callback saves before it returns still falls inside the scope.
    const auto whole = SaveTransaction::Scope();
    MarkClaimed(mailId);
    Account().SaveMailList();
    // Ids that start with "local_" are marked in the account's list only. So "local_7" stops here,
    // while "abc" is reported too.
    if (!mailId.empty() && !mailId.starts_with("local_")) MarkClaimedOnServer(mailId);
    Reply(success);
}

void NetworkManager::GetRewardBoxReward(const std::string& rewardBoxId, bool /*isAll*/, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    MarkClaimed(rewardBoxId);
    // The sort is stable, so mails of equal status keep their order: claimed A, unclaimed B and C,
    // claimed D become B, C, A, D. It has to come before the save for the new order to be stored.
    std::ranges::stable_sort(Account().MailList, {}, &MailInfo::status);
    Account().SaveMailList();
    if (rewardBoxId.starts_with("arena_")) MarkClaimedOnServer(rewardBoxId);
    Reply(success);
}

void NetworkManager::GetNotice(const Answer<const List<Notice>&, const std::vector<std::string>&>& success) {
    Reply(success, List<Notice>(), std::vector<std::string>());
}

void NetworkManager::GetNoticeReward(const std::string& /*noticeId*/,
                                     const Answer<const std::vector<std::string>&>& success) {
    Reply(success, std::vector<std::string>());
}

void NetworkManager::SaveLog(const std::string& /*type*/, const std::string& /*key1*/, const std::string& /*key2*/,
                             const std::string& /*log*/, const Callback& success, const std::vector<int>& /*keyList*/,
                             const std::vector<int>& /*countList*/) {
    Reply(success);
}

}  // namespace vorlane
