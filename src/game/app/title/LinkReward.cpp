/*
 * Mails the diamonds for linking an account as a local mail, with a preference as the mark that it
 * was done. LinkReward::Grant passes server 2 on to S2LinkReward, and both end in MailOnce with a
 * flag of their own. The reward text comes back only if that very call added the mail, so an empty
 * string means nothing new was sent.
 */
#include "game/app/title/LinkReward.h"

#include "base/Format.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

/// Mails the present character its reward, unless the preference `flag` says that this was done.
bool MailOnce(const std::string& flag) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !AuthHelper::IsLoggedIn() || Preferences::GetInt(flag) == 1) return false;

    const std::string mailId = "linkreward_" + ServerContext::Cid();
    account->AddLocalRewardMail(mailId, "UiMsg_Link_Reward_Title", {ToInt(GOODS_TYPE::DIA)}, {LinkReward::DIA});
    // The list is read back to see that the mail is really there. If it is not, the flag stays
    // unset and a later call can try again.
    if (std::ranges::none_of(account->MailList, [&](const auto& mail) { return mail->_id == mailId; })) return false;

    Preferences::SetInt(flag, 1);
    Preferences::Flush();
    return true;
}

std::string RewardText() {
    return Format(UiText::Get("UiMsg_Link_Reward", "연동 보상으로 다이아 {0:N0}개를 우편으로 보냈습니다.",
                              "{0:N0} Diamonds have been sent to your mailbox as a linking reward."),
                  LinkReward::DIA);
}

}  // namespace

std::string LinkReward::Grant() {
    if (ServerContext::IsS2()) return S2LinkReward::GrantFromLink();
    // The user id is part of the flag, so a second user on this device is not held back by the
    // first one's reward.
    return MailOnce("LinkReward_" + AuthHelper::CurrentUserId()) ? RewardText() : "";
}

bool S2LinkReward::GrantOnce() {
    if (!ServerContext::IsS2() || !MailOnce(FLAG)) return false;
    CloudSyncManager::MarkLocalDirty();
    if (const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing()) cloud->MarkMeaningfulProgress();
    return true;
}

bool S2LinkReward::GrantIfNeeded() {
    return AuthHelper::IsSocialLinked() && GrantOnce();
}

std::string S2LinkReward::GrantFromLink() {
    return GrantOnce() ? RewardText() : "";
}

}  // namespace vorlane
