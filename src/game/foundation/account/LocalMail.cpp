#include <algorithm>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveSync.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr const char* kMailListKey = "Local_MailList";
constexpr int kMailLifeDays = 30;

/// The clock may be too coarse to tell two mails apart, so the id moves on until it is free.
std::string NewLocalMailId(const RecordList<MailInfo>& mails) {
    for (std::int64_t ticks = Clock::Now().Ticks();; ++ticks) {
        std::string id = Concat("local_", ticks);
        if (!FindRecord(mails, &MailInfo::_id, id)) return id;
    }
}

}  // namespace

void AccountManager::LoadMailList() {
    auto stored = FromJsonText<RecordList<MailInfo>>(Preferences::GetString(kMailListKey));
    if (!stored) return;
    MailList = std::move(*stored);
    std::erase(MailList, nullptr);
}

void AccountManager::SaveMailList() {
    if (!SaveGate::IsOpen()) return;

    Preferences::SetString(kMailListKey, ToJsonText(MailList));
    // The list travels in the cloud save: a claimed or deleted mail must reach the player's other device too.
    SaveSync::MarkLocalDirty();
    Preferences::Flush();
}

void AccountManager::AddLocalRewardMail(const std::string& id, const std::string& title,
                                        const std::vector<int>& itemKeys, const std::vector<int>& counts) {
    if (!id.empty() && FindRecord(MailList, &MailInfo::_id, id)) return;

    const auto mail = std::make_shared<MailInfo>();
    mail->_id = id.empty() ? NewLocalMailId(MailList) : id;
    mail->type = "reward";
    mail->title = title;
    mail->content.list.push_back({.lang = "ALL", .title = title, .content = title});
    mail->createdAt = ServerTime();
    mail->expireAt = mail->createdAt.AddDays(kMailLifeDays);
    for (std::size_t i = 0; i < std::min(itemKeys.size(), counts.size()); ++i) {
        mail->items.list.push_back({.key = std::to_string(itemKeys[i]), .count = counts[i]});
    }

    MailList.insert(MailList.begin(), mail);
    SaveMailList();
}

}  // namespace vorlane
