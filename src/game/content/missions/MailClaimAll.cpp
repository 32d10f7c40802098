// The mailbox's claim of every unclaimed mail, one mail a frame.

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/MailExpiry.h"
#include "game/content/missions/MailSlot.h"
#include "game/content/missions/UIMail.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

constexpr float kProcessingLimitSeconds = 120;

/// The mail as the list holds it now, when it may still be paid: a claim or a purge since the press leaves it out.
std::shared_ptr<MailInfo> StillClaimable(const MailInfo& collected) {
    AccountManager& account = *AccountManager::Instance();
    // Looked up again by id, because the list can change in the frames between two mails and the
    // collected pointer would not show a removal.
    std::shared_ptr<MailInfo> current = FindRecord(account.MailList, &MailInfo::_id, collected._id);
    if (!current || current->status != 0 || MailExpiry::IsExpired(current.get(), account.ServerTime())) return nullptr;
    return current;
}

std::string LogOf(const MailInfo& mail) {
    std::string log;
    // A line with key "3" and count 50 is logged as "3_50, ".
    for (const auto& line : mail.items.list) log += Concat(line.key, "_", line.count, ", ");
    return log;
}

}  // namespace

// The mails come by value, so the coroutine keeps its own list and its records alive across the
// waits, whatever happens to the caller's. Each mail is checked, granted, marked as claimed and
// waited for before the next one; the popup, the read update and the refill of the page follow
// once for the whole batch.
Routine UIMail::GetAllReward(std::vector<std::shared_ptr<MailInfo>> mails) {
    isNetworking = true;
    if (UISystem::Instance) UISystem::Instance->ShowProcessing(kProcessingLimitSeconds);
    co_await NextFrame();

    OrderedMap<int, std::int64_t> totals;
    std::vector<std::string> claimed;
    // Shared between the coroutine and the callbacks, so the counter outlives whichever of them
    // ends first.
    auto finished = std::make_shared<int>(0);
    for (const std::shared_ptr<MailInfo>& collected : mails) {
        const std::shared_ptr<MailInfo> mail = StillClaimable(*collected);
        if (!mail) continue;

        std::vector<int> keys, counts;
        for (const auto& line : mail->items.list) {
            const int key = ParseInt(line.key).value_or(0);
            // Summed across the mails, so the result popup shows one entry for a key: 100 in one
            // mail and 50 in another give 150. The sum stops at the 64-bit limit instead of
            // wrapping.
            totals[key] = SaturatingAdd(totals[key], line.count);
            MailSlot::SplitPieces(key, line.count, keys, counts);
        }

        // The log text is built here and stored in the callback, which therefore needs nothing
        // from the mail when it runs.
        const auto completed = [finished, log = LogOf(*mail)] {
            FirebaseManager::LogEvent("Mail", "result", Json(log));
            ++*finished;
        };
        {
            // The goods of this mail land with its claimed mark: a kill between two mails loses neither.
            const auto whole = SaveTransaction::Scope();
            if (!keys.empty()) {
                // Set just before the grant and cleared just after, so that the reason with this
                // mail's id does not stay for a later one.
                MileageLogger::NextReason = "mail_" + mail->_id;
                {
                    const auto route = ImmortalStats::Route("mail");
                    GameManager::GetRewardNoSendServer(keys, counts, false);
                }
                MileageLogger::NextReason.clear();
                NetworkManager::Instance()->RenewalGoods({});
            }
            MailSlot::GrantEntitlementsIfAny(*mail);
            // A mail found in RewardList is claimed as a reward box, any other as plain mail; both
            // report through the same callback.
            if (FindRecord(AccountManager::Instance()->RewardList, &MailInfo::_id, mail->_id)) {
                NetworkManager::Instance()->GetRewardBoxReward(mail->_id, true, completed);
            } else {
                NetworkManager::Instance()->MailProcess(mail->_id, true, completed);
            }
        }
        claimed.push_back(mail->_id);
        // The count to wait for is that of the mails sent so far: 1 after the first, 2 after the
        // second. Skipped mails are not in it, as they send nothing and would leave the wait
        // without an end. A callback that has already run lets the wait pass at once.
        const int expected = static_cast<int>(claimed.size());
        co_await Until([finished, expected] { return *finished >= expected; });
        co_await NextFrame();
    }

    if (UISystem::Instance) UISystem::Instance->HideProcessing();
    if (UIItemResultPopup::Instance) {
        UIItemResultPopup::Instance->SetText(UiManager::GetText("UI_MAIL"), "", "");
        for (const auto& [key, total] : totals) UIItemResultPopup::Instance->AddItem(key, total);
        // A batch in which no mail was still claimable, or whose mails held no items, opens no
        // popup.
        if (!totals.empty() && UiManager::Instance) UiManager::Instance->OpenPopup(UIItemResultPopup::Instance);
    }
    GameManager::FlushRewardSideEffects();
    for (const std::string& id : claimed) NetworkManager::Instance()->StampIapFixPurchaseIfNeeded(id);

    const int expected = static_cast<int>(claimed.size());
    co_await Until([finished, expected] { return *finished >= expected; });
    const auto updated = std::make_shared<bool>(false);
    NetworkManager::Instance()->MailReadUpdated(CheckMailTime, [updated] { *updated = true; });
    // The page is refilled after the update has reported back, and isNetworking stays up until
    // then.
    co_await Until([updated] { return *updated; });
    SetMailSlot();
    isNetworking = false;
    TakeCheckMailTime();
}

}  // namespace vorlane
